#!/usr/bin/env bash
# CPU time the real program spends on a long paste into the wage box, and on
# one keystroke after it, on a bare X server of this script's own with
# openbox. The text comes from another client's clipboard (xclip), as a
# user's paste would. Each figure is the program's user+system CPU time from
# the key until it has been idle for a second.
#
#   bash bench/paste_xvfb.sh [BUILD_DIR] [LENGTH...]
#
# BUILD_DIR defaults to build/bench (configured and built here, Release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
shift || true
lengths=("$@")
[ ${#lengths[@]} -gt 0 ] || lengths=(10000 100000 1000000 10000000)

if [ ! -x "$build/calculator/quorvel" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target quorvel >/dev/null
quorvel=$PWD/$build/calculator/quorvel

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work
openbox --sm-disable 2>"$work/openbox.log" &
pids+=($!)
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do sleep 0.1; done

# Nanoseconds on a CPU, all the process's threads together.
cpu_ns() { cat /proc/"$1"/task/*/schedstat | awk '{ sum += $1 } END { printf "%d\n", sum }'; }

# Milliseconds used since START_NS until the process has used less than
# 10 ms in half a second (a caret blink costs a few at most).
ms_until_idle() {
  local pid=$1 start=$2 last now
  last=$start
  sleep 0.5
  while now=$(cpu_ns "$pid"); [ $((now - last)) -ge 10000000 ]; do
    last=$now
    sleep 0.5
  done
  echo $(((now - start) / 1000000))
}

# The key (xdotool's argument) and the CPU time until the program is idle.
timed_key() {
  local pid=$1 start
  start=$(cpu_ns "$pid")
  xdotool key "$2"
  ms_until_idle "$pid" "$start"
}

# Digits with a letter now and then, as bench/paste_bench.cpp pastes.
long_text() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) printf "%s", (i % 7 == 6 ? "x" : i % 10) }'
}

printf '%-10s %14s %18s %14s\n' length paste_cpu_ms keystroke_cpu_ms chars_copied
for n in "${lengths[@]}"; do
  "$quorvel" 2>"$work/quorvel.log" &
  app=$!
  pids+=("$app")
  window=
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name '^Quorvel$' 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  xdotool windowactivate --sync "$window"
  ms_until_idle "$app" "$(cpu_ns "$app")" >/dev/null
  long_text "$n" >"$work/text"
  xclip -selection clipboard -i "$work/text"
  # The wage box stands at (143, 99) inside the group box at (24, 24).
  xdotool mousemove --window "$window" 200 139 click 1
  timed_key "$app" ctrl+a >/dev/null
  paste=$(timed_key "$app" ctrl+v)
  key=$(timed_key "$app" 5)
  # The whole text and the digit, copied back out of the box.
  timed_key "$app" ctrl+a >/dev/null
  timed_key "$app" ctrl+c >/dev/null
  copied=$(xclip -selection clipboard -o | wc -c)
  printf '%-10s %14s %18s %14s\n' "$n" "$paste" "$key" "$copied"
  kill "$app"
  wait "$app" 2>/dev/null || true
done
