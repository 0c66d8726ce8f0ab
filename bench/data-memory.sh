#!/usr/bin/env bash
# Peak memory of `regrese --fit` reading the worst shapes of a legal 4 MiB data file, above the
# same command on a file of one item: the reader must stay within ten times the file's size.
#
#   bench/data-memory.sh [REGRESE]   (default build/ci/app/regrese)
set -euo pipefail

program=${1:-build/ci/app/regrese}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
size=$((4 << 20))

peak_kib() { # file → the command's peak resident size in KiB
    /usr/bin/time -f '%M' -o "$work/peak" "$program" --fit "$1" >/dev/null 2>&1 || true
    tail -n1 "$work/peak"
}

printf '1;2\n' >"$work/idle.csv"
idle=$(peak_kib "$work/idle.csv")
echo "idle (one item): $idle KiB"

python3 - "$work" "$size" <<'PY'
import sys
work, size = sys.argv[1], int(sys.argv[2])
row = b"1,5;-2,25\r\n"
shapes = {
    "separators": b"1;2\n" + b";" * (size - 4),
    "blank-lines": b"1;2" + b"\n" * (size - 3),
    "lone-crs": b"1;2" + b"\r" * (size - 3),
    "rows": row * (size // len(row)),
    "long-value": b"1;" + b"7" * (size - 2),
    "quoted-fields": b"1;2\n" + b'"";' * ((size - 4) // 3),
}
for name, data in shapes.items():
    open(f"{work}/{name}.csv", "wb").write(data)
PY
worst=0
for shape in separators blank-lines lone-crs rows long-value quoted-fields; do
    file=$work/$shape.csv
    bytes=$(stat -c %s "$file")
    peak=$(peak_kib "$file")
    above=$((peak - idle))
    ratio=$(awk -v a="$above" -v b="$bytes" 'BEGIN { printf "%.2f", a * 1024 / b }')
    echo "$shape: $bytes bytes, peak $peak KiB, $above KiB above idle = ${ratio}x the file"
    (( above * 1024 > worst )) && worst=$((above * 1024))
    (( above * 1024 <= 10 * bytes )) || { echo "FAIL: $shape peaks above ten times its size"; exit 1; }
done
echo "worst: $((worst >> 10)) KiB above idle"
