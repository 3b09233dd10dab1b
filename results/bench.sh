#!/usr/bin/env bash
# Speed and memory of logic-results on a generated log, against `wc -l` on
# the same file. Usage: results/bench.sh PATH-TO-logic-results [RECORDS]
# (build it with -DCMAKE_BUILD_TYPE=Release first). Not run by ./test.
set -euo pipefail
tool=$(realpath "$1")
records=${2:-1000000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Records as SaveResult writes them, names and tests varied, in Windows-1251.
awk -v n="$records" 'BEGIN {
  split("Иванов Петрова Сидоров Ким Орлова Смирнов Кузнецова Попов", sur, " ")
  split("Пётр Анна Олег Ли Ирина Иван Мария Павел", fir, " ")
  split("Общий тест|Понятие_Вариант№1|Понятие_Вариант№2|Суждение_Вариант№1|Суждение_Вариант№2", tst, "|")
  split("«отлично»|«хорошо»|«удовлетворительно»|«неудовлетворительно»", grd, "|")
  for (i = 0; i < n; i++)
    printf "Протеститрованный: %s     %s\r\nНазвание теста: %s\r\nОценка за тест: %s\r\nДата сдачи: %02d.12.2026\r\n\r\n",
      sur[i % 8 + 1], fir[int(i / 8) % 8 + 1], tst[i % 5 + 1], grd[i % 4 + 1], i % 28 + 1
}' | iconv -f UTF-8 -t CP1251 > "$work/log.txt"

best() {  # best wall time of 5 runs, in ms
  local best=999999 t0 t1 ms
  for _ in 1 2 3 4 5; do
    t0=$(date +%s%N); "$@" > /dev/null; t1=$(date +%s%N)
    ms=$(( (t1 - t0) / 1000000 )); [ "$ms" -lt "$best" ] && best=$ms
  done
  echo "$best"
}
cat "$work/log.txt" > /dev/null  # into the page cache
size=$(stat -c %s "$work/log.txt")
wc_ms=$(best wc -l "$work/log.txt")
csv_ms=$(best "$tool" --csv "$work/log.txt")
csvfile_ms=$(best sh -c "\"\$0\" --csv \"\$1\" > \"\$2\"" "$tool" "$work/log.txt" "$work/out.csv")
table_ms=$(best "$tool" "$work/log.txt")
rss() { { /usr/bin/time -f %M "$@" > /dev/null; } 2>&1 | tail -1; }
head -c $((size / 10)) "$work/log.txt" > "$work/tenth.txt"
echo "records: $records, log: $((size / 1000000)) MB, $(nproc) processors"
echo "wc -l:                 $wc_ms ms"
echo "--csv > /dev/null:     $csv_ms ms ($(awk -v a="$csv_ms" -v b="$wc_ms" 'BEGIN { printf "%.1f", a / b }') x wc -l)"
echo "--csv > file:          $csvfile_ms ms"
echo "table > /dev/null:     $table_ms ms"
echo "max RSS, --csv:        $(rss "$tool" --csv "$work/log.txt") KB (a tenth of the log: $(rss "$tool" --csv "$work/tenth.txt") KB)"
echo "max RSS, table:        $(rss "$tool" "$work/log.txt") KB (a tenth of the log: $(rss "$tool" "$work/tenth.txt") KB)"
