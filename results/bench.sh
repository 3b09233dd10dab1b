#!/usr/bin/env bash
# Cost of logic-results per record in each mode, against --csv: callgrind
# instructions (whole process) at 10k, 100k and 1M records, and peak RSS,
# the least of three runs; --latest also on a log of 1M distinct students.
# Usage: results/bench.sh BUILD_DIR [BEFORE_BUILD_DIR]  (RelWithDebInfo or
# Release builds; BEFORE_BUILD_DIR, a build of an older tree, is measured in
# the same run). SIZES and BEFORE_SIZES (default 10000 100000) pick the log
# sizes, DISTINCT (1000000) the students of the other log; JOBS how many
# runs go at once (4); FAST=1 runs each once. Not run by ./test.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tutor_install_deps valgrind
now=$(cd "$1" && pwd)/results/logic-results
before=${2:+$(cd "$2" && pwd)/results/logic-results}
sizes=${SIZES:-10000 100000 1000000}
before_sizes=${BEFORE_SIZES:-10000 100000}
jobs=${JOBS:-4}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Records as SaveResult writes them, in Windows-1251: a class of 64 students
# taking five tests, or (distinct) every record a student of its own.
generate() {
  awk -v n="$1" -v distinct="$2" 'BEGIN {
    split("Иванов Петрова Сидоров Ким Орлова Смирнов Кузнецова Попов", sur, " ")
    split("Пётр Анна Олег Ли Ирина Иван Мария Павел", fir, " ")
    split("Ива Пет Сид Ким Орл Смир Куз Поп Вас Ник Фед Мор Вол Але Леб Сем Его Пав Коз Сте", syl, " ")
    split("Общий тест|Понятие_Вариант№1|Понятие_Вариант№2|Суждение_Вариант№1|Суждение_Вариант№2", tst, "|")
    split("«отлично»|«хорошо»|«удовлетворительно»|«неудовлетворительно»", grd, "|")
    for (i = 0; i < n; i++) {
      s = sur[i % 8 + 1]
      if (distinct) { s = ""; k = i; for (d = 0; d < 5; d++) { s = s syl[k % 20 + 1]; k = int(k / 20) }; s = s "ов" }
      printf "Протеститрованный: %s     %s\r\nНазвание теста: %s\r\nОценка за тест: %s\r\nДата сдачи: %02d.12.2026\r\n\r\n",
        s, fir[int(i / 8) % 8 + 1], tst[i % 5 + 1], grd[i % 4 + 1], i % 28 + 1
    }
  }' | iconv -f UTF-8 -t CP1251
}
for n in $(printf '%s\n' $sizes $before_sizes | sort -un); do generate "$n" 0 >"$work/log-$n.txt"; done
distinct=${DISTINCT:-1000000}
generate "$distinct" 1 >"$work/distinct.txt"

modes=("--csv" "--json" "--html PAGE" "" "--summary" "--latest --csv" "--latest --json" "--latest --html PAGE" "--latest")
name() { case $1 in "") echo table ;; --latest) echo "--latest table" ;; *) echo "${1/ PAGE/}" ;; esac; }

# One job: "TOOL|MODE|LOG" gives "TOOL|MODE|LOG|instructions|peak KiB".
run() {
  IFS='|' read -r tool mode log <<<"$1"
  local id; id=$(echo "$1" | md5sum | cut -c1-12)
  local args=(${mode//PAGE/$work/page-$id.html})
  local ir=() rss=() i
  for i in 1 2 3; do
    valgrind --tool=callgrind --callgrind-out-file="$work/cg-$id" "$tool" "${args[@]}" "$log" >/dev/null 2>&1 || true
    ir+=("$(awk '/^(summary|totals):/ { print $2; exit }' "$work/cg-$id")")
    /usr/bin/time -o "$work/rss-$id" -f %M "$tool" "${args[@]}" "$log" >/dev/null 2>&1 || true
    rss+=("$(tail -1 "$work/rss-$id")")
    [ "${FAST:-}" ] && break
  done
  echo "$1|$(printf '%s\n' "${ir[@]}" | sort -n | head -1)|$(printf '%s\n' "${rss[@]}" | sort -n | head -1)"
}
export -f run
export work

{
  for m in "${modes[@]}"; do
    for n in $sizes; do echo "$now|$m|$work/log-$n.txt"; done
    [ -z "$before" ] || for n in $before_sizes; do echo "$before|$m|$work/log-$n.txt"; done
  done
  for m in "--latest --csv" "--latest"; do
    echo "$now|$m|$work/distinct.txt"
    [ -z "$before" ] || echo "$before|$m|$work/distinct.txt"
  done
} | xargs -P "$jobs" -I{} bash -c 'run "$@"' _ {} >"$work/results"

get() { awk -F'|' -v t="$1" -v m="$2" -v l="$3" -v f="$4" '$1 == t && $2 == m && $3 == l { print $f }' "$work/results"; }
# Instructions per record between the two smallest logs: the start-up cost
# drops out.
per_record() {
  local tool=$1 mode=$2 a b; set -- $3
  a=$(get "$tool" "$mode" "$work/log-$1.txt" 4); b=$(get "$tool" "$mode" "$work/log-$2.txt" 4)
  awk -v a="$a" -v b="$b" -v n="$1" -v m="$2" 'BEGIN { printf "%.0f", (b - a) / (m - n) }'
}
report() {
  local label=$1 tool=$2 list=$3 csv m n
  echo "$label"
  csv=$(per_record "$tool" "--csv" "$list")
  printf '  %-22s %14s %10s' mode "per record" "x --csv"
  for n in $list; do printf ' %18s' "$n: I/rec, MiB"; done
  echo
  for m in "${modes[@]}"; do
    local p; p=$(per_record "$tool" "$m" "$list")
    printf '  %-22s %14s %10s' "$(name "$m")" "$p" "$(awk -v a="$p" -v b="$csv" 'BEGIN { printf "%.2f", a / b }')"
    for n in $list; do
      printf ' %18s' "$(awk -v i="$(get "$tool" "$m" "$work/log-$n.txt" 4)" -v r="$(get "$tool" "$m" "$work/log-$n.txt" 5)" \
        -v n="$n" 'BEGIN { printf "%.0f, %.1f", i / n, r / 1024 }')"
    done
    echo
  done
  for m in "--latest --csv" "--latest"; do
    printf '  %-22s %s distinct students: %.1f MiB peak\n' "$(name "$m")" "$distinct" \
      "$(awk -v r="$(get "$tool" "$m" "$work/distinct.txt" 5)" 'BEGIN { print r / 1024 }')"
  done
}
report "now ($now)" "$now" "$sizes"
[ -z "$before" ] || report "before ($before)" "$before" "$before_sizes"
