#!/usr/bin/env python3
"""The fit in the software extended type beside the x87 unit: extended_bench_soft / extended_bench.

    bench/extended_ratio.py [--build build/default] [--runs 15] [--filter ComputeFit]
    bench/extended_ratio.py --instructions [--build build/default]

Builds nothing; build the targets extended_bench and extended_bench_soft first (x86 only, where
the x87 unit is there to compare with). Runs the two alternately, so that both meet the same load
of the machine, each run a short Google Benchmark run of the benchmarks the filter selects, and
prints for each benchmark the median CPU time of the two and their ratio, with the ratio's range
over the runs, each run's software time divided by the x87 time of the run before or after it.

Times mean something only on an idle machine. --instructions counts instead, under valgrind's
callgrind, the instructions one ComputeFit call executes in each, which no load changes.
"""
import argparse
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def run(binary, pattern):
    output = subprocess.run(
        [binary, f"--benchmark_filter={pattern}", "--benchmark_format=json", "--benchmark_min_time=0.2"],
        check=True, capture_output=True, text=True).stdout
    return {b["name"]: b["cpu_time"] for b in json.loads(output)["benchmarks"] if b.get("run_type") != "aggregate"}


def instructions(binary, arg):
    """Instructions per ComputeFit call of BM_ComputeFit/arg, counted by callgrind."""
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", "--toggle-collect=ComputeFit*",
                        binary, f"--benchmark_filter=BM_ComputeFit/{arg}$", "--benchmark_min_time=0.001"],
                       check=True, capture_output=True)
        text = open(out).read()
    total = int(re.search(r"^summary: (\d+)", text, re.M).group(1))
    fit = re.search(r"^c?fn=\((\d+)\) ComputeFit\(", text, re.M).group(1)
    calls = sum(int(n) for n in re.findall(rf"^cfn=\({fit}\).*\ncalls=(\d+)", text, re.M))
    return total // calls


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(root, "build", "default"))
    parser.add_argument("--runs", type=int, default=15)
    parser.add_argument("--filter", default="ComputeFit")
    parser.add_argument("--native", help="the x87 executable (default: BUILD/bench/extended_bench)")
    parser.add_argument("--soft", help="the software executable (default: BUILD/bench/extended_bench_soft)")
    parser.add_argument("--instructions", action="store_true", help="count instructions instead of timing")
    args = parser.parse_args()
    native = args.native or os.path.join(args.build, "bench", "extended_bench")
    soft = args.soft or os.path.join(args.build, "bench", "extended_bench_soft")
    for binary in (native, soft):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{binary} is missing: build extended_bench and extended_bench_soft first")

    if args.instructions:
        print(f"{'benchmark':<24} {'x87':>10} {'software':>12} {'ratio':>7}   instructions per call")
        for arg in (0, 1):
            hard, sw = instructions(native, arg), instructions(soft, arg)
            print(f"{'BM_ComputeFit/' + str(arg):<24} {hard:>10} {sw:>12} {sw / hard:>7.2f}")
        return

    times = {"x87": [], "software": []}
    # x87, software, x87, software, …, x87: every software run sits between two x87 runs.
    times["x87"].append(run(native, args.filter))
    for _ in range(args.runs):
        times["software"].append(run(soft, args.filter))
        times["x87"].append(run(native, args.filter))

    print(f"{'benchmark':<24} {'x87 µs':>10} {'software µs':>12} {'ratio':>7}   range over runs")
    for name in times["x87"][0]:
        hard = [t[name] / 1000 for t in times["x87"]]
        sw = [t[name] / 1000 for t in times["software"]]
        ratios = [s / min(hard[i], hard[i + 1]) for i, s in enumerate(sw)]
        ratios += [s / max(hard[i], hard[i + 1]) for i, s in enumerate(sw)]
        median_hard, median_soft = statistics.median(hard), statistics.median(sw)
        print(f"{name:<24} {median_hard:>10.1f} {median_soft:>12.1f} {median_soft / median_hard:>7.2f}"
              f"   {min(ratios):.2f}–{max(ratios):.2f}")


if __name__ == "__main__":
    main()
