#!/usr/bin/env bash
# Times `rowquill-cli save` and `set` of a generated 100,000-row link page against the floors of
# the same bytes, run side by side (alternating), and reports the medians, their ratios and the
# CLI's peak memory against the file size:
#   save (no edit) / cp            save (no edit) / reading the file (goal 2)
#   set (one row, durable save) / a durable copy: read, write, fsync, rename (goal 1.5)
# `set` and the durable copy each replace a copy of the page, made and written to the disk before
# they are timed, as a page that was saved earlier stands: bytes of the copies still on their way
# to the disk would otherwise be waited for by the timed fsync of whichever command replaces them.
# Usage: bench/cli_vs_cp.sh [build-dir] [runs] [rows]   (build-dir configured with -DROWQUILL_BENCH=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-bench}
runs=${2:-9}
rows=${3:-100000}
bench="$build/bench/rowquill-bench"
cli="$build/cli/rowquill-cli"
for exe in "$bench" "$cli" /usr/bin/time; do
    [ -x "$exe" ] || { echo "missing $exe" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rowquill-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
page="$work/page.html"
"$bench" --write-page "$rows" "$page"
size=$(stat -c %s "$page")
row=$((rows / 2))

now_ns() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Runs a command and prints how long it took in microseconds.
timed() {
    local t0 t1
    t0=$(now_ns)
    "$@"
    t1=$(now_ns)
    echo $(((t1 - t0) / 1000))
}

cp_times=()
read_times=()
durable_times=()
save_times=()
set_times=()
for ((i = 0; i < runs; i++)); do
    rm -f "$work/copy.html"
    cp "$page" "$work/save.html"
    cp "$page" "$work/set.html"
    cp "$page" "$work/durable.html"
    sync "$work/save.html" "$work/set.html" "$work/durable.html"
    cp_times+=($(timed cp "$page" "$work/copy.html"))
    read_times+=($(timed "$bench" --read "$page"))
    durable_times+=($(timed "$bench" --durable-copy "$page" "$work/durable.html"))
    save_times+=($(timed "$cli" save "$work/save.html"))
    set_times+=($(timed "$cli" set "$work/set.html" "$row" --title "changed $i"))
done
cmp -s "$page" "$work/save.html" || { echo "save changed a page in the writer's layout" >&2; exit 1; }
cmp -s "$page" "$work/set.html" && { echo "set did not change the page" >&2; exit 1; }

ms() { awk -v u="$1" 'BEGIN {printf "%8.3f ms", u / 1000}'; }
cp_us=$(printf '%s\n' "${cp_times[@]}" | median)
read_us=$(printf '%s\n' "${read_times[@]}" | median)
durable_us=$(printf '%s\n' "${durable_times[@]}" | median)
save_us=$(printf '%s\n' "${save_times[@]}" | median)
set_us=$(printf '%s\n' "${set_times[@]}" | median)
peak_kb=$(/usr/bin/time -v "$cli" save "$work/save.html" 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
cp_peak_kb=$(/usr/bin/time -v cp "$page" "$work/copy.html" 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')

echo "page: $rows rows, $size bytes; $runs runs each, alternating, medians"
echo "cp:                        $(ms "$cp_us")"
echo "read the file:             $(ms "$read_us")"
echo "durable copy:              $(ms "$durable_us")"
echo "rowquill-cli save:         $(ms "$save_us")"
echo "rowquill-cli set (1 row):  $(ms "$set_us")"
awk -v a="$save_us" -v b="$cp_us" 'BEGIN {printf "save / cp:                 %.2f (budget 8)\n", a / b}'
awk -v a="$save_us" -v b="$read_us" 'BEGIN {printf "save / read:               %.2f (goal 2)\n", a / b}'
awk -v a="$set_us" -v b="$durable_us" 'BEGIN {printf "set / durable copy:        %.2f (goal 1.5)\n", a / b}'
awk -v a="$set_us" -v b="$cp_us" 'BEGIN {printf "set / cp:                  %.2f\n", a / b}'
awk -v p="$peak_kb" -v s="$size" -v c="$cp_peak_kb" 'BEGIN {
    printf "peak memory:               %.1f MB = %.2f x file size (budget 8); cp: %.1f MB\n",
           p / 1024, p * 1024 / s, c / 1024 }'
