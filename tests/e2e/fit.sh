#!/usr/bin/env bash
# The command line without a display: `regrese --fit` on the worked example in both modes, on a
# value whose square overflows and on a bad file; help, version; the window without a display and
# with a display that cannot be reached.
#
#   fit.sh REGRESE
set -euo pipefail

program=$1
source "$(dirname "$0")/lib.sh"
start_work
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# run EXPECTED_CODE EXPECTED_STDOUT EXPECTED_STDERR ARG...
run() {
    local code=$1 out=$2 err=$3 rc=0
    shift 3
    (cd "$work" && exec "$program" "$@") >"$work/out" 2>"$work/err" || rc=$?
    echo "regrese $*: exit code $rc"
    (( rc == code )) || fail "exit code $rc, not $code: $(cat "$work/err")"
    [[ $(cat "$work/out") == "$out" ]] || fail "standard output: $(cat "$work/out")"
    [[ $(cat "$work/err") == "$err" ]] || fail "standard error: $(cat "$work/err")"
}

printf 'X;Y\r\n1;2\r\n2;3\r\n3;5\r\n' >"$work/example.csv"
printf '1,2\n1e200,3\n' >"$work/huge.csv"
printf '1;2\n3;abc\n' >"$work/bad.csv"

run 0 $'a = 1.5\nb = 0.333333333333333\nR2 = 0.964285714285714' "" --fit example.csv
run 0 $'a = 1.64285714285714\nb = 0\nR2 = 0.954081632653061' "" --fit example.csv --origin
run 1 "" "Floating point overflow" --fit huge.csv
run 2 "" "Soubor \"$work/bad.csv\" nelze načíst. Řádek 2: „abc“ není reálné číslo." --fit bad.csv
run 0 "regrese 1.0.0" "" --version
run 0 "$("$program" --help)" "" --help
[[ $("$program" --help) == Usage:* ]] || fail "--help shows no usage"
run 1 "" "regrese: no display; start it in a desktop session"
# A display that is named but not there: the same line, not Qt's abort.
DISPLAY=:65000 run 1 "" "regrese: no display; start it in a desktop session"
[[ -z $(ls "$work" | grep -v -e '\.csv$' -e '^out$' -e '^err$' -e '^runtime$' -e '^config$' -e '^cache$') ]] ||
    fail "left behind: $(ls "$work")"
echo PASS
