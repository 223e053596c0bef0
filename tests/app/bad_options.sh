#!/usr/bin/env bash
# Every bad option is refused with one plain line and exit status 2, before the game starts.
# Usage: bad_options.sh <drainfall> <scratch folder>
set -uo pipefail
game="$1"
scratch="$2"
mkdir -p "$scratch/folder" && : >"$scratch/file"
# option and value | what the one line must say
cases=(
  "--touches $scratch/folder|--touches: File is actually a directory"
  "--touches $scratch/missing.txt|--touches: File does not exist"
  "--level 0|--level: Value 0 not in range 1 to 1000000"
  "--level -3|not in range 1 to 1000000"
  "--level 1000001|not in range 1 to 1000000"
  "--level 99999999999999999999|not in range 1 to 1000000"
  "--level seven|not in range 1 to 1000000"
  "--frames -5|--frames: Value -5 not in range"
  "--seconds nan|--seconds: expected a number of seconds"
  "--seconds -1|--seconds: expected a number of seconds"
  "--width 0|--width: Value 0 not in range 1 to 16384"
  "--height 99999|--height: Value 99999 not in range 1 to 16384"
  "--font $scratch/folder|--font: File is actually a directory"
  "--data-dir $scratch/file|is a file, not a folder"
  "--screenshot $scratch/missing/shot.png|does not exist"
  "--no-such-option|not expected: --no-such-option"
)
status=0
for entry in "${cases[@]}"; do
  args="${entry%%|*}"
  expected="${entry#*|}"
  # shellcheck disable=SC2086
  output="$("$game" --headless --frames 1 --data-dir "$scratch/data" $args 2>&1)"
  code=$?
  lines="$(printf '%s\n' "$output" | grep -c .)"
  if [ "$code" -ne 2 ] || [ "$lines" -ne 1 ] || [ "${#output}" -gt 200 ] ||
    [[ "$output" != *"$expected"* ]]; then
    echo "$args: exit $code, $lines lines: ${output:0:300}"
    status=1
  fi
done
exit "$status"
