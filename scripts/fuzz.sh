#!/usr/bin/env bash
# Builds the fuzz targets with clang (ASan + UBSan) and runs each one over a
# corpus seeded from the shipped files in data/.
#   scripts/fuzz.sh [--build DIR] [--runs N] [--time SECONDS] [TARGET...]
# Defaults: build-fuzz, 1000000 runs, every target, all at once; with both
# limits a target stops at the first. Findings go to DIR/artifacts; the
# corpora grow in DIR/corpus and are kept for next time. FUZZ_JOBS caps the
# build's parallel jobs (default: TUTOR_JOBS, else the cores; at most 6).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
runs=1000000
time=()
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$(mkdir -p "$2" && cd "$2" && pwd)"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --time) time=(-max_total_time="$2"); shift 2 ;;
    -h|--help) sed -n '2,8p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[ ${#targets[@]} -gt 0 ] || targets=(general_loader topic_loader text_file theory_text bank_check results_log outbox_entry)

# The whole tree configured with clang, of which only the fuzz targets and
# the libraries they link are built.
cxx="$(command -v clang++ || command -v clang++-14)"
# A folder configured from fuzz/ alone, as it once was, starts afresh.
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx "CMAKE_HOME_DIRECTORY:INTERNAL=$root" "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTUTOR_FUZZ=ON -DTUTOR_SANITIZE=ON -DTUTOR_WERROR=ON >/dev/null
jobs="${FUZZ_JOBS:-${TUTOR_JOBS:-$(nproc)}}"
[ "$jobs" -le 6 ] || jobs=6
cmake --build "$build" -j"$jobs" --target fuzz_targets >/dev/null

banks=("$root"/data/Тесты/*.txt)
theory=("$root"/data/*.txt)

mkdir -p "$build/artifacts"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t" "$build/seeds/$t"
  cp "${banks[@]}" "$build/seeds/$t/"
  [ "$t" != theory_text ] || cp "${theory[@]}" "$build/seeds/$t/"
  [ ! -d "$root/fuzz/seeds/$t" ] || cp "$root/fuzz/seeds/$t"/* "$build/seeds/$t/"
  ( cd "$build" && "./fuzz/fuzz_$t" -runs="$runs" "${time[@]}" -print_final_stats=1 -artifact_prefix="artifacts/$t-" \
      "corpus/$t" "seeds/$t" >"$build/$t.log" 2>&1 ) &
  pids+=($!)
done

status=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then result=ok; else result=FAILED; status=1; fi
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/$t.log" | tail -1)"
  echo "$t: ${runs:-?} runs, $result"
  [ "$result" = ok ] || tail -40 "$build/$t.log"
done
exit $status
