#!/usr/bin/env bash
# Measures the program against the least Qt itself costs for the same work,
# by callgrind instruction counts (which machine noise does not move) and
# peak resident memory, offscreen at 1920x1080, each the best of RUNS runs
# (default 3): start-up to the main window's first paint, one general
# question on screen, and the bank checker on the shipped folder.
# Usage: scripts/startup-cost.sh [BUILD_DIR [BEFORE_BUILD_DIR]]
#   BUILD_DIR         default build-perf, configured and built here;
#   BEFORE_BUILD_DIR  a build of an older tree (not rebuilt): its programs are
#                     measured in the same run, against this tree's floors.
# SECTIONS="startup questions bankcheck" picks what is measured; TESTS (10)
# is how many tests the question measure takes in a row.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tutor_install_deps valgrind
build=${1:-build-perf}
before=${2:-}
runs=${RUNS:-3}
sections=${SECTIONS:-startup questions bankcheck}
if [ -z "${TUTOR_COST_NO_BUILD:-}" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUTOR_SANITIZE=OFF >/dev/null
  cmake --build "$build" -j"${JOBS:-$(nproc)}" --target startup_floor startup_cost question_floor question_cost \
    textmeasure_floor logic-bank-check >/dev/null
fi
bin=$(cd "$build" && pwd)
[ -z "$before" ] || before=$(cd "$before" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The questions write results: everything runs on a copy of the data.
cp -r data "$work/data"
printf '{"screens":[{"name":"s","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]}\n' >"$work/screen.json"
export QT_QPA_PLATFORM="offscreen:configfile=$work/screen.json"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=0 DBUS_SESSION_BUS_ADDRESS=disabled:

# Total instructions of one callgrind output file.
instructions() { awk '/^(summary|totals):/ { print $2; exit }' "$1"; }
least() { sort -n | head -1; }

# Whole-process instructions and peak RSS (KiB) of a program run in the data
# folder, each the least of $runs runs.
measure() {
  local irs=() rsss=() i
  for ((i = 0; i < runs; i++)); do
    (cd "$work/data" && valgrind --tool=callgrind --callgrind-out-file="$work/run.out" "$@" >/dev/null 2>"$work/run.vg")
    irs+=("$(instructions "$work/run.out")")
    rsss+=("$(cd "$work/data" && /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1)")
  done
  echo "$(printf '%s\n' "${irs[@]}" | least) $(printf '%s\n' "${rsss[@]}" | least)"
}

# One line per measured question: label and instructions.
questions() {
  local prog=$1; shift
  rm -rf "$work/q" && mkdir "$work/q"
  rm -rf "$work/qdata" && cp -r data "$work/qdata"
  (cd "$work/qdata" && valgrind --tool=callgrind --collect-atstart=no \
      --toggle-collect=measured_question --dump-after=measured_question \
      --callgrind-out-file="$work/q/out" "$prog" "$@" >/dev/null 2>"$work/q/log")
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

# A floor and the program (and the older program), with the ratios.
compare() {
  local title=$1 floor=$2 prog=$3; shift 3
  local fir frss pir prss
  read -r fir frss < <(measure "$bin/$floor" "$@")
  read -r pir prss < <(measure "$bin/$prog" "$@")
  echo "$title"
  printf '  %-8s %12s %11s\n' floor "$(mega "$fir")" "$(mib "$frss")"
  printf '  %-8s %12s %11s   ratio %s instructions, %s peak RSS\n' now "$(mega "$pir")" "$(mib "$prss")" \
    "$(ratio "$pir" "$fir")" "$(ratio "$prss" "$frss")"
  if [ -n "$before" ]; then
    read -r pir prss < <(measure "$before/$prog" "$@")
    printf '  %-8s %12s %11s   ratio %s instructions, %s peak RSS\n' before "$(mega "$pir")" "$(mib "$prss")" \
      "$(ratio "$pir" "$fir")" "$(ratio "$prss" "$frss")"
  fi
}

for section in $sections; do
  case $section in
  startup)
    compare "Start-up to the main window's first paint (offscreen 1920x1080):" \
      tools/perf/startup_floor tools/perf/startup_cost ;;
  bankcheck)
    compare "logic-bank-check on the shipped folder, against starting the GUI and measuring one text:" \
      tools/perf/textmeasure_floor checker/logic-bank-check ;;
  questions)
    echo "One general question on screen (click, delay, caption, buttons, paint),"
    echo "against the floor at the same point (same test, same question):"
    tests=${TESTS:-10}
    questions "$bin/tools/perf/question_floor" buttons "$tests" >"$work/floor-buttons"
    questions "$bin/tools/perf/question_floor" label "$tests" >"$work/floor-label"
    questions "$bin/tools/perf/question_cost" "$tests" >"$work/program"
    [ -z "$before" ] || questions "$before/tools/perf/question_cost" "$tests" >"$work/before"
    printf '  %-24s %10s %16s %22s%s\n' "" program "3 buttons (ratio)" "label+buttons (ratio)" \
      "${before:+   before (ratio to label+buttons)}"
    while IFS='|' read -r label ir; do
      b=$(sed -n "s/^$label|//p" "$work/floor-buttons")
      l=$(sed -n "s/^$label|//p" "$work/floor-label")
      old=""
      if [ -n "$before" ]; then
        o=$(sed -n "s/^$label|//p" "$work/before")
        old=$(printf '   %10s (%4s)' "$(mega "$o")" "$(ratio "$o" "$l")")
      fi
      printf '  %-24s %10s %9s (%4s) %14s (%4s)%s\n' "$label" "$(mega "$ir")" "$(mega "$b")" "$(ratio "$ir" "$b")" \
        "$(mega "$l")" "$(ratio "$ir" "$l")" "$old"
    done <"$work/program" ;;
  *) echo "unknown section $section" >&2; exit 2 ;;
  esac
done
