#!/usr/bin/env bash
# Measures the program against the least Qt itself costs for the same screens,
# by callgrind instruction counts (which machine noise does not move) and peak
# resident memory: start-up to the main window's first paint, and one general
# question on screen. Usage: scripts/startup-cost.sh [BUILD_DIR] (default build-perf).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
. scripts/deps.sh
tutor_install_deps valgrind
build=${1:-build-perf}
if [ -z "${TUTOR_COST_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUTOR_SANITIZE=OFF >/dev/null
  cmake --build "$build" --target startup_floor startup_cost question_floor question_cost -j"${JOBS:-$(nproc)}" >/dev/null
fi
bin=$(cd "$build/tools/perf" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The questions write results: they run on a copy of the data.
cp -r data "$work/data"
printf '{"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]}\n' >"$work/screen.json"
export QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0 DBUS_SESSION_BUS_ADDRESS=disabled:

# Total instructions of one callgrind output file.
instructions() { awk '/^(summary|totals):/ { print $2; exit }' "$1"; }

# Whole-process instructions and the peak RSS of a native run.
startup() {
  local prog=$1
  (cd "$work/data" && valgrind --tool=callgrind --callgrind-out-file="$work/$prog.out" \
      "$bin/$prog" >/dev/null 2>"$work/$prog.vg")
  local ir rss
  ir=$(instructions "$work/$prog.out")
  rss=$(cd "$work/data" && "$bin/$prog" 2>&1 >/dev/null | sed -n 's/.*peak RSS \([0-9]*\) KiB/\1/p')
  echo "$ir $rss"
}

# One line per measured question: label and instructions.
questions() {
  local prog=$1; shift
  rm -rf "$work/q" && mkdir "$work/q"
  (cd "$work/data" && valgrind --tool=callgrind --collect-atstart=no \
      --toggle-collect=measured_question --dump-after=measured_question \
      --callgrind-out-file="$work/q/out" "$bin/$prog" "$@" >/dev/null 2>"$work/q/log")
  local labels=() ; mapfile -t labels < <(sed -n 's/^measured: //p' "$work/q/log")
  local i=0
  for f in $(ls "$work"/q/out.* | sort -t. -k2 -n); do
    [ "$i" -lt "${#labels[@]}" ] || break
    echo "${labels[$i]}|$(instructions "$f")"
    i=$((i + 1))
  done
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
mega() { awk -v a="$1" 'BEGIN { printf "%.1f M", a / 1e6 }'; }
mib() { awk -v a="$1" 'BEGIN { printf "%.1f MiB", a / 1024 }'; }

read -r floor_ir floor_rss < <(startup startup_floor)
read -r prog_ir prog_rss < <(startup startup_cost)
echo "Start-up to the main window's first paint (offscreen 1920x1080):"
echo "  floor:   $(mega "$floor_ir") instructions, $(mib "$floor_rss") peak RSS"
echo "  program: $(mega "$prog_ir") instructions, $(mib "$prog_rss") peak RSS"
echo "  ratio:   $(ratio "$prog_ir" "$floor_ir") instructions, $(ratio "$prog_rss" "$floor_rss") peak RSS"

echo "One general question on screen (click, delay, caption, buttons, paint),"
echo "against the floor at the same point (same test, same question):"
tests=${TESTS:-10}
questions question_floor buttons "$tests" >"$work/floor-buttons"
questions question_floor label "$tests" >"$work/floor-label"
questions question_cost "$tests" >"$work/program"
printf '  %-24s %10s %16s %22s\n' "" program "3 buttons (ratio)" "label+buttons (ratio)"
while IFS='|' read -r label ir; do
  b=$(sed -n "s/^$label|//p" "$work/floor-buttons")
  l=$(sed -n "s/^$label|//p" "$work/floor-label")
  printf '  %-24s %10s %9s (%4s) %14s (%4s)\n' "$label" "$(mega "$ir")" "$(mega "$b")" "$(ratio "$ir" "$b")" \
    "$(mega "$l")" "$(ratio "$ir" "$l")"
done <"$work/program"
