#!/usr/bin/env bash
# Measures of the results log's writer under many writers and faults. Runs as
# root: the writers run as another user (nobody), as students do, in folders
# whose rights root sets up.
#   tools/logsoak/soak.sh [BUILD-DIR]   (default build-test)
# Prints one line per measure.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(cd "${1:-$root/build-test}" && pwd)"
writer="$build/tools/logsoak/log_writer"
results="$build/results/logic-results"
[ "$(id -u)" = 0 ] || { echo "run as root: the writers run as another user"; exit 2; }
student=(setpriv --reuid=65534 --regid=65534 --clear-groups)
as_student() { "${student[@]}" "$@"; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"

records() { "$results" --csv "$1" 2>/dev/null | tail -n +2 | wc -l; }
records_of() { "$results" --csv "$1" 2>/dev/null | tail -n +2 | grep -c "^$2" || true; }
# Empty lines beyond the one that ends each record.
stray_blank_lines() { local n; n="$(tr -d '\r' <"$1" | awk 'NF == 0' | wc -l)"; echo $((n - $(records "$1"))); }
log_status() { local s=0; "$results" "$1" >/dev/null 2>"$work/remarks" || s=$?; echo "$s, $(wc -l <"$work/remarks") remarks"; }
# A folder students may not create files in, with a log they may write.
no_create_folder() {
  mkdir -p "$1/outbox"; chmod 777 "$1/outbox"
  : >"$1/log.txt"; chmod 666 "$1/log.txt"; chmod 555 "$1"
}
timed() {  # seconds elapsed, user, system of one command
  /usr/bin/time -f "%e s elapsed, %U s user, %S s system" -o "$work/time" "$@" >/dev/null 2>&1 || true
  cat "$work/time"
}

# 1. Fifty writers of 200 records each where no lock file can be made.
d="$work/nocreate"; mkdir "$d"; no_create_folder "$d"
for w in $(seq 50); do as_student "$writer" "$d/log.txt" "$d/outbox/$w" "W$w" 200 >"$d/outbox/w$w.out" 2>/dev/null & done
wait
echo "no-create folder, 50 x 200: $(records "$d/log.txt") records of 10000," \
     "$(stray_blank_lines "$d/log.txt") stray blank lines, logic-results exit $(log_status "$d/log.txt")," \
     "kept $(cat "$d"/outbox/w*.out | awk '{k += $5} END {print k}')"

# 2. The rollback race: 10 writers whose every write is cut short among 20
# that write, record lock alone; five runs. The log starts with records, so
# that what the failing writers may write (RLIMIT_FSIZE is per file) leaves
# room for their outbox files.
damaged=0
for run in 1 2 3 4 5; do
  d="$work/race$run"; mkdir "$d"; no_create_folder "$d"
  chmod 755 "$d"; "$writer" "$d/log.txt" "$d/outbox/0" P 20 >/dev/null; chmod 555 "$d"
  for w in $(seq 20); do as_student "$writer" "$d/log.txt" "$d/outbox/$w" "W$w" 100 >/dev/null 2>&1 & done
  for w in $(seq 21 30); do as_student "$writer" "$d/log.txt" "$d/outbox/$w" "F$w" 100 30 >"$d/outbox/f$w.out" 2>/dev/null & done
  wait
  n="$(records_of "$d/log.txt" W)"; f="$(records_of "$d/log.txt" F)"; s=0; "$results" "$d/log.txt" >/dev/null 2>&1 || s=$?
  [ "$n" = 2000 ] && [ "$(records_of "$d/log.txt" P)" = 20 ] && [ "$s" = 0 ] || damaged=$((damaged + 1))
  kept="$(find "$d/outbox" -name '*.record' | wc -l)"
  lost="$(cat "$d"/outbox/f*.out | awk '{l += $7} END {print l}')"
  # With room again, each of them delivers what it kept at its next save.
  for w in $(seq 21 30); do as_student "$writer" "$d/log.txt" "$d/outbox/$w" "F$w" 1 >/dev/null 2>&1 & done
  wait
  echo "rollback race run $run: $n of 2000 records of the writing writers, logic-results exit $s;" \
       "of the 1000 cut short: $f written whole after all, $kept kept, $lost lost;" \
       "with room again $(records_of "$d/log.txt" F) of 1010 in the log, $(find "$d/outbox" -name '*.record' | wc -l) left"
done
echo "rollback race: a record cut or the log damaged in $damaged of 5 runs"

# 3. A lock dated an hour ahead (a computer with its clock ahead left it).
d="$work/future"; mkdir "$d"; : >"$d/log.txt"
printf 'note\r\nother-computer 4242\r\n' >"$d/log.txt (идёт запись).lock"; touch -d '+1 hour' "$d/log.txt (идёт запись).lock"
echo "lock dated an hour ahead: $(timed "$writer" "$d/log.txt" "$d/outbox" A 1), $(records "$d/log.txt") record in the log"

# 4. A stale lock that the student may not remove (sticky folder, made by another user).
d="$work/sticky"; mkdir "$d"; : >"$d/log.txt"; chmod 666 "$d/log.txt"
printf 'note\r\nother-computer 4242\r\n' >"$d/log.txt (идёт запись).lock"; touch -d '-60 sec' "$d/log.txt (идёт запись).lock"
chmod 1777 "$d"
echo "stale lock nobody here may remove: $(timed "${student[@]}" "$writer" "$d/log.txt" "$d/outbox" A 1), $(records "$d/log.txt") record in the log"
touch "$d/log.txt (идёт запись).lock"
echo "fresh lock nobody here may remove (waited for): $(timed "${student[@]}" "$writer" "$d/log.txt" "$d/outbox" B 1), kept $(find "$d/outbox" -name '*.record' | wc -l)"

# 5. A read-only log, then the same log writable: both records in it.
d="$work/readonly"; mkdir "$d"; chmod 777 "$d"; : >"$d/log.txt"; chmod 444 "$d/log.txt"
as_student "$writer" "$d/log.txt" "$d/outbox" A 1 2>/dev/null | sed 's/^/read-only log: /'
chmod 666 "$d/log.txt"
as_student "$writer" "$d/log.txt" "$d/outbox" B 1 2>/dev/null | sed 's/^/then writable: /'
echo "read-only then writable: $("$results" --csv "$d/log.txt" | tail -n +2 | cut -d';' -f1 | tr '\n' ' ')in the log, $(find "$d/outbox" -name '*.record' | wc -l) left in the outbox"
