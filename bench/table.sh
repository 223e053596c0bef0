#!/usr/bin/env bash
# The game's speed and memory budgets remeasured in one run on the release
# build, each beside its floor where it has one, with a verdict per row:
#   cut, 800 markers freed into balls     slicing_bench BM_Cut frame:0, median        <= 0.3 ms
#   cut, 3,200 markers                    the same at 3,200, as a multiple of 800     about 4 x
#   falling frame, 800 balls              balls_bench FallingFrame median / BareFall  <= 1.3 x
#                                         and its 90th percentile (release included)  <= 2.5 ms
#   bot under the virtual clock           600 game seconds of --autoplay on one core  >= 200 x
#   window CPU and peak memory            window_bench medians against the empty one  <= 2 x, <= 1.3 x
# Usage: bench/table.sh [window seconds=15]   (needs xvfb-run for the window rows)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-15}"
build=build/release
bench="$build/bench"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# median NAME_PATTERN FILE: the real_time column of the first CSV row whose name matches.
median() { awk -F, -v pat="$1" 'index($1, pat) { printf "%.3g", $3; exit }' "$2"; }
# column NAME_PATTERN FILE N: the Nth column of that row.
column() { awk -F, -v pat="$1" -v n="$3" 'index($1, pat) { printf "%.3g", $n; exit }' "$2"; }
verdict() { awk -v v="$1" -v goal="$2" -v op="$3" 'BEGIN {
  ok = (op == "<=") ? v <= goal : v >= goal; print ok ? "holds" : "fails" }'; }
row() { printf '| %-38s | %-14s | %-28s | %-6s |\n' "$@"; }

"$bench/slicing_bench" --benchmark_filter='BM_Cut' --benchmark_format=csv 2>/dev/null >"$scratch/cut.csv"
cut200=$(median 'markers:200/frame:0/iterations:50/repeats:5_median' "$scratch/cut.csv")
cut800=$(median 'markers:800/frame:0/iterations:50/repeats:5_median' "$scratch/cut.csv")
cut3200=$(median 'markers:3200/frame:0/iterations:50/repeats:5_median' "$scratch/cut.csv")
frame800=$(median 'markers:800/frame:1/iterations:50/repeats:5_median' "$scratch/cut.csv")
growth=$(awk -v a="$cut3200" -v b="$cut800" 'BEGIN { printf "%.2f", a / b }')

"$bench/balls_bench" --benchmark_filter='Fall.*balls:800' --benchmark_format=csv 2>/dev/null >"$scratch/balls.csv"
fall=$(median 'BM_FallingFrame/balls:800/physics:0' "$scratch/balls.csv")
bare=$(median 'BM_BareFall/balls:800' "$scratch/balls.csv")
p90=$(column 'BM_FallingFrame/balls:800/physics:0' "$scratch/balls.csv" 13)
release=$(column 'BM_FallingFrame/balls:800/physics:0' "$scratch/balls.csv" 14)
fallx=$(awk -v a="$fall" -v b="$bare" 'BEGIN { printf "%.2f", a / b }')

# The budget is for one core: the game and all its threads are kept on the last one, which
# also spares the figure the moves between cores that a loaded machine makes.
one_core=()
if command -v taskset >/dev/null 2>&1; then one_core=(taskset -c "$(($(nproc) - 1))"); fi
start=$(date +%s.%N)
"${one_core[@]}" "$build/app/drainfall" --headless --autoplay --seconds 600 --data-dir "$scratch/bot" >"$scratch/bot.txt" 2>&1
wall=$(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.2f", e - s }')
botx=$(awk -v w="$wall" 'BEGIN { printf "%.0f", 600 / w }')
levels=$(grep -c '^level ' "$scratch/bot.txt" || true)
wins=$(grep -c '^level .* Win ' "$scratch/bot.txt" || true)

echo "| work | goal | measured | verdict |"
echo "| --- | --- | --- | --- |"
row "cut, 800 markers freed into balls" "<= 0.3 ms" "${cut800} us (200: ${cut200} us; with its frame ${frame800} us)" "$(verdict "$cut800" 300 '<=')"
row "cut, 3,200 markers" "about 4 x 800" "${cut3200} us (${growth} x)" "$(verdict "$growth" 4.5 '<=')"
row "falling frame, 800 balls" "<= 1.3 x bare" "${fall} ms vs bare ${bare} ms (${fallx} x)" "$(verdict "$fallx" 1.3 '<=')"
row "falling frame p90, release included" "<= 2.5 ms" "p90 ${p90} ms, release ${release} ms" "$(verdict "$p90" 2.5 '<=')"
row "bot under the virtual clock" ">= 200 x" "600 s in ${wall} s${one_core:+ on one core} (${botx} x; ${levels} levels, ${wins} won)" "$(verdict "$botx" 200 '>=')"

if command -v xvfb-run >/dev/null 2>&1; then
    unset SDL_VIDEODRIVER SDL_AUDIODRIVER
    xvfb-run -a -s "-screen 0 1080x1920x24" "$bench/window_bench" "$seconds" >"$scratch/window.txt" 2>/dev/null
    # rows: name cpu cpu_x memory memory_x
    read -r _ idle_cpu idle_cpux _ idle_memx < <(grep '^idle' "$scratch/window.txt")
    read -r _ bot_cpu bot_cpux _ bot_memx < <(grep '^bot' "$scratch/window.txt")
    read -r _ empty_cpu _ empty_mem _ < <(grep '^empty' "$scratch/window.txt")
    worst_cpux=$(awk -v a="$idle_cpux" -v b="$bot_cpux" 'BEGIN { print (a > b) ? a : b }')
    worst_memx=$(awk -v a="$idle_memx" -v b="$bot_memx" 'BEGIN { print (a > b) ? a : b }')
    row "window CPU at 60 fps" "<= 2 x empty" "idle ${idle_cpux} x, bot ${bot_cpux} x (empty ${empty_cpu} %)" "$(verdict "$worst_cpux" 2 '<=')"
    row "window peak memory" "<= 1.3 x empty" "idle ${idle_memx} x, bot ${bot_memx} x (empty ${empty_mem} MB)" "$(verdict "$worst_memx" 1.3 '<=')"
else
    echo "(no xvfb-run: the window rows are left out)"
fi
