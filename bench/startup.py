#!/usr/bin/env python3
"""Start-up to the first painted frame and peak memory: regrese beside a minimal Qt Widgets window.

    bench/startup.py [--build build/default] [--runs 20] [--platform offscreen|xcb] [--no-reset]

Builds nothing; build the targets startup_regrese and startup_minimal first. Runs the two probes
alternately (after one warm-up run each), regrese in texts/ as the program runs, and prints the
median time to the first painted frame and the median peak resident memory of each, and the ratios.
With --platform xcb it starts its own Xvfb. REGRESE_BENCH_VERBOSE=1 keeps the probes' stderr.
Xvfb resets itself when its last client leaves, some milliseconds of work that each probe's
connection then waits for; --no-reset keeps it from resetting, so that the times are the probes'
own.
"""
import argparse
import os
import socket
import statistics
import subprocess
import sys
import tempfile
import time

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def measure(probe, cwd, env):
    env = dict(env)
    read_fd, write_fd = os.pipe()
    env["REGRESE_BENCH_T0"] = str(time.time_ns())
    pid = os.fork()
    if pid == 0:
        os.chdir(cwd)
        os.dup2(write_fd, 1)
        devnull = os.open(os.devnull, os.O_WRONLY)
        if not os.environ.get("REGRESE_BENCH_VERBOSE"):
            os.dup2(devnull, 2)
        os.close(read_fd)
        os.execve(probe, [probe], env)
    os.close(write_fd)
    output = b""
    while chunk := os.read(read_fd, 4096):
        output += chunk
    os.close(read_fd)
    _, status, usage = os.wait4(pid, 0)
    if status != 0 or not output.strip():
        sys.exit(f"{probe} failed (status {status})")
    return float(output.split()[0]), usage.ru_maxrss / 1024.0


def wait_for_display(number):
    # Xvfb listens on the abstract socket, and on the file one when it may create it.
    paths = [f"\0/tmp/.X11-unix/X{number}", f"/tmp/.X11-unix/X{number}"]
    for _ in range(200):
        for path in paths:
            try:
                with socket.socket(socket.AF_UNIX) as probe:
                    probe.connect(path)
                    return
            except OSError:
                pass
        time.sleep(0.025)
    sys.exit(f"Xvfb :{number} did not come up")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(root, "build", "default"))
    parser.add_argument("--runs", type=int, default=20)
    parser.add_argument("--platform", default="offscreen", choices=["offscreen", "xcb"])
    parser.add_argument("--no-reset", action="store_true", help="keep Xvfb from resetting between the runs")
    args = parser.parse_args()
    args.build = os.path.abspath(args.build)

    probes = {
        "regrese": (os.path.join(args.build, "bench", "startup", "startup_regrese"), os.path.join(root, "texts")),
        "minimal": (os.path.join(args.build, "bench", "startup", "startup_minimal"), root),
    }
    env = dict(os.environ, QT_QPA_PLATFORM=args.platform)
    env.setdefault("XDG_RUNTIME_DIR", tempfile.mkdtemp())
    xvfb = None
    if args.platform == "xcb":
        read_fd, write_fd = os.pipe()
        command = ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", "1024x768x24", "-nolisten", "tcp"]
        xvfb = subprocess.Popen(command + (["-noreset"] if args.no_reset else []), pass_fds=(write_fd,),
                                stderr=subprocess.DEVNULL)
        os.close(write_fd)
        # Xvfb writes the number and the line end separately, and stops if the pipe closes between.
        number = b""
        while not number.endswith(b"\n") and (chunk := os.read(read_fd, 64)):
            number += chunk
        os.close(read_fd)
        number = number.decode().strip()
        env["DISPLAY"] = ":" + number
        wait_for_display(number)
    try:
        results = {name: ([], []) for name in probes}
        for name, (probe, cwd) in probes.items():
            measure(probe, cwd, env)  # warm the caches
        for _ in range(args.runs):
            for name, (probe, cwd) in probes.items():
                ms, mb = measure(probe, cwd, env)
                results[name][0].append(ms)
                results[name][1].append(mb)
    finally:
        if xvfb:
            xvfb.terminate()
            xvfb.wait()

    print(f"platform {args.platform}, {args.runs} runs each, medians")
    median = {name: (statistics.median(t), statistics.median(m)) for name, (t, m) in results.items()}
    for name, (ms, mb) in median.items():
        t, m = results[name]
        print(f"  {name:8} first frame {ms:7.1f} ms (min {min(t):.1f}, max {max(t):.1f})   peak memory {mb:6.1f} MB")
    print(f"  ratio    time {median['regrese'][0] / median['minimal'][0]:.2f}x   "
          f"memory {median['regrese'][1] / median['minimal'][1]:.2f}x   (goals: time within 1.1x, memory within 1.3x)")


if __name__ == "__main__":
    main()
