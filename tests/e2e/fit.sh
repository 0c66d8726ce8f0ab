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
# A terminal's title sequence in a value reaches standard error written out, never raw.
printf '1\t2\n3\t\033]0;owned\007\n' >"$work/escape.csv"
run 2 "" "Soubor \"$work/escape.csv\" nelze načíst. Řádek 2: „\\x1b]0;owned\\x07“ není reálné číslo." --fit escape.csv
# A name that is not UTF-8 is read by its bytes and shown readably.
printf '1;2\n3;x\n' >"$work/bad"$'\xff'".csv"
run 2 "" "Soubor \"$work/bad\\xff.csv\" nelze načíst. Řádek 2: „x“ není reálné číslo." --fit "bad"$'\xff'".csv"
# A result that cannot be written is a failure with its message.
rc=0
(cd "$work" && exec "$program" --fit example.csv) >/dev/full 2>"$work/err" || rc=$?
echo "regrese --fit example.csv >/dev/full: exit code $rc"
(( rc == 1 )) || fail "exit code $rc after a failed write"
[[ $(cat "$work/err") == "regrese: výsledek nelze zapsat na standardní výstup." ]] || fail "standard error: $(cat "$work/err")"
# Out of memory while reading: the message naming the file and exit code 2, never an abort. The
# limit leaves room for the program and the file's bytes, not for the decoded text.
printf '1;2' >"$work/crs.csv"
head -c $(( (4 << 20) - 3 )) /dev/zero | tr '\0' '\r' >>"$work/crs.csv"
# The least address space in which the program starts at all, found from below.
base=30000
until (ulimit -v $base && exec "$program" --version) >/dev/null 2>&1; do
    base=$((base + 2000))
    (( base < 400000 )) || fail "the program does not start under ulimit -v"
done
short=0
for limit in $base $((base + 4000)) $((base + 8000)) $((base + 16000)) $((base + 32000)); do
    rc=0
    (ulimit -v $limit && cd "$work" && exec "$program" --fit crs.csv) >"$work/out" 2>"$work/err" || rc=$?
    echo "ulimit -v $limit: exit code $rc: $(cat "$work/err")"
    (( rc == 0 || rc == 2 )) || fail "exit code $rc with ulimit -v $limit"
    (( rc == 0 )) && continue
    [[ $(cat "$work/err") =~ ^Soubor\ \"$work/crs.csv\"\ nelze\ (otevřít|načíst)\.\ Nedostatek\ paměti$ ]] ||
        fail "standard error: $(cat "$work/err")"
    short=$((short + 1))
done
(( short > 0 )) || fail "memory never ran out"
# --chart: nothing on standard error but the program's own messages, also without XDG_RUNTIME_DIR
# (Qt warns of it); every failure exits with 1, the old picture left whole.
(
    unset XDG_RUNTIME_DIR
    run 0 "" "" --chart example.csv graf.svg
    run 0 "" "" --chart example.csv graf.png --size 320x200
)
grep -q '<text[^>]*>X</text>' "$work/graf.svg" || fail "the SVG has no X title as text"
[[ $(file -b "$work/graf.png") == "PNG image data, 320 x 200,"* ]] || fail "graf.png: $(file -b "$work/graf.png")"
cp "$work/example.csv" "$work/data.svg"
run 1 "" "Soubor \"$work/data.svg\" nelze uložit. Je to tentýž soubor jako soubor s položkami" --chart data.svg data.svg
cmp -s "$work/example.csv" "$work/data.svg" || fail "data.svg was overwritten"
mkfifo "$work/fifo.png"
run 1 "" "Soubor \"$work/fifo.png\" nelze uložit. Je to pojmenovaná roura, ne obyčejný soubor" --chart example.csv fifo.png
ln -s /dev/full "$work/full.pdf"
run 1 "" "Soubor \"$work/full.pdf\" nelze uložit. Je to zařízení, ne obyčejný soubor" --chart example.csv full.pdf
# Names keep their bytes: three names, three pictures.
for name in $'gr\xe1f.png' $'\xff.png' $'\xfe.png'; do run 0 "" "" --chart example.csv "$name"; done
[[ -f "$work/"$'gr\xe1f.png' && -f "$work/"$'\xff.png' && -f "$work/"$'\xfe.png' ]] || fail "a name lost its bytes: $(ls "$work")"
run 2 "" "regrese: \xff.gif: the picture must be .png, .svg or .pdf" --chart example.csv $'\xff.gif'
rm -f "$work"/*.png "$work"/*.svg "$work"/*.pdf
run 0 "regrese 1.0.0" "" --version
run 0 "$("$program" --help)" "" --help
[[ $("$program" --help) == Usage:* ]] || fail "--help shows no usage"
run 1 "" "regrese: no display; start it in a desktop session"
# A display that is named but not there: the same line, not Qt's abort.
DISPLAY=:65000 run 1 "" "regrese: no display; start it in a desktop session"
[[ -z $(ls "$work" | grep -v -e '\.csv$' -e '^out$' -e '^err$' -e '^runtime$' -e '^config$' -e '^cache$') ]] ||
    fail "left behind: $(ls "$work")"
echo PASS
