#!/usr/bin/env bash
# Start-up time and peak memory of the calculator beside a minimal Qt Widgets
# window with one Chinese label, measured the same way in the same run: each
# is started by startup_probe on a bare X server of this script's own, timed
# until its window is on screen and painted, then ended.
#
#   bash bench/startup_compare.sh [BUILD_DIR] [RUNS]
#
# BUILD_DIR defaults to build/bench (configured and built here, Release).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/bench}
runs=${2:-40}

if [ ! -x "$build/bench/startup_probe" ] || [ ! -x "$build/calculator/quorvel" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" --target quorvel minimal_window startup_probe >/dev/null

probe=$PWD/$build/bench/startup_probe
quorvel=$PWD/$build/calculator/quorvel
minimal=$PWD/$build/bench/minimal_window

work=$(mktemp -d)
Xvfb -displayfd 3 -br -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work

echo "== start-up time (hyperfine, $runs runs each) =="
hyperfine -N --warmup 5 --runs "$runs" --export-json "$work/times.json" \
  -n quorvel "$probe $quorvel" -n minimal_window "$probe $minimal"

# The probe's own figure leaves out its fork/kill/wait overhead: the time from
# before the process exists until the window is painted. The two programs take
# turns, run after run, so that any drift of the machine during the loops
# falls on both alike.
for _ in $(seq "$runs"); do
  echo "quorvel $("$probe" "$quorvel")"
  echo "minimal $("$probe" "$minimal")"
done >"$work/probe.txt"
# Peak memory as GNU time sees it: the largest resident size of the probe and
# the program it waited for.
for _ in $(seq 10); do
  echo "quorvel peak_rss_kib=$(/usr/bin/time -f '%M' "$probe" "$quorvel" 2>&1 >/dev/null | tail -1)"
  echo "minimal peak_rss_kib=$(/usr/bin/time -f '%M' "$probe" "$minimal" 2>&1 >/dev/null | tail -1)"
done >"$work/time.txt"

median() {
  local file=$1 program=$2 field=$3
  sed -n "s/^$program .*$field\([0-9.]*\).*/\1/p" "$file" |
    sort -g | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}

q_ms=$(median "$work/probe.txt" quorvel startup_ms=)
m_ms=$(median "$work/probe.txt" minimal startup_ms=)
q_rss=$(median "$work/probe.txt" quorvel peak_rss_kib=)
m_rss=$(median "$work/probe.txt" minimal peak_rss_kib=)
q_cpu=$(median "$work/probe.txt" quorvel cpu_ms=)
m_cpu=$(median "$work/probe.txt" minimal cpu_ms=)
q_time=$(median "$work/time.txt" quorvel peak_rss_kib=)
m_time=$(median "$work/time.txt" minimal peak_rss_kib=)

echo "== medians =="
awk -v qm="$q_ms" -v mm="$m_ms" -v qr="$q_rss" -v mr="$m_rss" -v qt="$q_time" -v mt="$m_time" \
    -v qc="$q_cpu" -v mc="$m_cpu" 'BEGIN {
  printf "start-up until painted: quorvel %.1f ms, minimal %.1f ms, ratio %.3f\n", qm, mm, qm / mm
  printf "CPU time (user+system): quorvel %.1f ms, minimal %.1f ms, ratio %.3f\n", qc, mc, qc / mc
  printf "peak RSS (wait4):       quorvel %d KiB, minimal %d KiB, ratio %.3f\n", qr, mr, qr / mr
  printf "peak RSS (/usr/bin/time): quorvel %d KiB, minimal %d KiB, ratio %.3f\n", qt, mt, qt / mt
}'
