#!/usr/bin/env bash
# Ctrl-C and `kill` (SIGINT, SIGTERM) end a headless run cleanly: the game leaves its loop,
# saves and exits with status 0, in a run with no frame limit.
# Usage: stop_on_signal.sh <drainfall> <scratch folder>
set -uo pipefail
game="$1"
scratch="$2"
status=0
for signal in INT TERM; do
  rm -rf "$scratch/$signal" && mkdir -p "$scratch/$signal"
  log="$scratch/$signal/log.txt"
  "$game" --headless --autoplay --frames 1000000000 --data-dir "$scratch/$signal/data" \
    >"$log" 2>&1 &
  pid=$!
  # Wait (up to a minute) until the first level has been won, then signal.
  for _ in $(seq 600); do
    grep -q " Win" "$log" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "-$signal" "$pid"
  # The game must be gone well before this gives up.
  for _ in $(seq 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "SIG$signal: still running; killing it"
    kill -9 "$pid"
    status=1
    continue
  fi
  wait "$pid"
  code=$?
  if [ "$code" -ne 0 ]; then
    echo "SIG$signal: exit status $code"
    status=1
  fi
  if ! grep -q "stopped by SIG$signal" "$log"; then
    echo "SIG$signal: no line says the run was stopped"
    status=1
  fi
  if [ ! -s "$scratch/$signal/data/settings.db" ]; then
    echo "SIG$signal: no saved progress"
    status=1
  fi
  [ "$status" -eq 0 ] || tail -5 "$log"
done
exit "$status"
