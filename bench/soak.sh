#!/usr/bin/env bash
# Soak: the player bot plays 10,000 levels headless in one process, and the resident memory is
# printed after every 1,000. A game that keeps something per level (a record of sounds, a log,
# a cache) grows here; a sound one stays flat. Ends the game with SIGTERM, as `timeout` would.
# Usage: bench/soak.sh [drainfall] [levels] [allowed growth in MB]
# Prints "levels  rss_MB" rows, then the growth after the first 1,000 levels; exits 1 when that
# growth is more than allowed (default 4 MB).
set -euo pipefail
cd "$(dirname "$0")/.."
game="${1:-build/release/app/drainfall}"
levels="${2:-10000}"
allowed="${3:-4}"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status"; }

coproc GAME { exec "$game" --headless --autoplay --frames 2000000000 --data-dir "$data" 2>&1; }
pid=$GAME_PID
played=0
first=""
peak=0
printf '%8s  %8s\n' levels rss_MB
while IFS= read -r line <&"${GAME[0]}"; do
  [[ "$line" == "level "* ]] || continue
  played=$((played + 1))
  if ((played % 1000 == 0)); then
    rss="$(rss_mb "$pid")"
    printf '%8d  %8s\n' "$played" "$rss"
    if [ -z "$first" ]; then
      first="$rss"
    elif awk -v a="$rss" -v b="$peak" 'BEGIN { exit !(a > b) }'; then
      peak="$rss"
    fi
  fi
  ((played >= levels)) && break
done
kill -TERM "$pid" 2>/dev/null || true
wait "$pid" || true
if [ -z "$first" ]; then
  echo "the game ended after $played levels"
  exit 1
fi
growth="$(awk -v a="$peak" -v b="$first" 'BEGIN { g = a - b; printf "%.1f", g < 0 ? 0 : g }')"
echo "growth after the first 1,000 levels: $growth MB (allowed $allowed MB)"
awk -v g="$growth" -v a="$allowed" 'BEGIN { exit !(g <= a) }'
