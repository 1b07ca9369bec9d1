#!/usr/bin/env bash
# Times `rowquill-cli save` of a generated 100,000-row link page against `cp` of the same file,
# run side by side (alternating), and reports the medians, their ratio and the CLI's peak memory
# against the file size.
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

now_ns() { date +%s%N; }
median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

cp_times=()
cli_times=()
for ((i = 0; i < runs; i++)); do
    rm -f "$work/copy.html"
    cp "$page" "$work/save.html"
    t0=$(now_ns)
    cp "$page" "$work/copy.html"
    t1=$(now_ns)
    "$cli" save "$work/save.html"
    t2=$(now_ns)
    cp_times+=($(((t1 - t0) / 1000)))
    cli_times+=($(((t2 - t1) / 1000)))
done
cmp -s "$page" "$work/save.html" || { echo "save changed a page in the writer's layout" >&2; exit 1; }

cp_us=$(printf '%s\n' "${cp_times[@]}" | median)
cli_us=$(printf '%s\n' "${cli_times[@]}" | median)
peak_kb=$(/usr/bin/time -v "$cli" save "$work/save.html" 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')
cp_peak_kb=$(/usr/bin/time -v cp "$page" "$work/copy.html" 2>&1 >/dev/null |
    awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}')

echo "page: $rows rows, $size bytes; $runs runs each, medians"
echo "cp:                 $((cp_us / 1000)).$(printf '%03d' $((cp_us % 1000))) ms"
echo "rowquill-cli save:  $((cli_us / 1000)).$(printf '%03d' $((cli_us % 1000))) ms"
awk -v a="$cli_us" -v b="$cp_us" 'BEGIN {printf "save / cp:          %.2f (budget 8)\n", a / b}'
awk -v p="$peak_kb" -v s="$size" -v c="$cp_peak_kb" 'BEGIN {
    printf "peak memory:        %.1f MB = %.2f x file size (budget 8); cp: %.1f MB\n",
           p / 1024, p * 1024 / s, c / 1024 }'
