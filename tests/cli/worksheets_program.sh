#!/bin/sh
# The program itself: --worksheets writes the files and prints the codes, each code's data fitted
# give its row of klic.csv, and a bad N, code or folder exits with 2.
set -u
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
"$program" --worksheets 3 "$dir/listy" --seed 5 > "$dir/codes" || fail "--worksheets exited with $?"
[ "$(wc -l < "$dir/codes")" -eq 3 ] || fail "three codes expected"
for f in list-01.pdf list-02.pdf list-03.pdf klic.pdf klic.csv; do
    [ -s "$dir/listy/$f" ] || fail "$f missing"
done
while read -r code; do
    "$program" --variant "$code" > "$dir/d.csv" || fail "--variant $code"
    fit=$("$program" --fit "$dir/d.csv" | sed 's/^.* = //' | tr '.\n' ',;' | sed 's/;$//')
    row=$(grep "^$code;" "$dir/listy/klic.csv" | tr -d '\r' | cut -d';' -f3-)
    [ "$fit" = "$row" ] || fail "$code: --fit gives $fit, klic.csv $row"
done < "$dir/codes"
for args in "--worksheets 0 $dir/x" "--worksheets 201 $dir/x" "--variant 0K2-Q9M" "--worksheets 3 $dir/listy/klic.csv" \
    "--worksheets 3 $dir/missing/x"; do
    # shellcheck disable=SC2086
    "$program" $args > "$dir/out" 2> "$dir/err"
    code=$?
    [ "$code" -eq 2 ] || fail "$args exited with $code"
    [ -s "$dir/err" ] || fail "$args said nothing"
    [ ! -s "$dir/out" ] || fail "$args printed"
done
echo ok
