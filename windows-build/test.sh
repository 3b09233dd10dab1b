#!/usr/bin/env bash
# ./windows test, under a virtual X server: the cross-built googletest
# programs under Wine, two writers on one log, and the program itself from
# the installer and from the portable zip, driven by keys as a student would.
#   test.sh QT BUILD FOLDER SETUP ZIP GTEST...
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
. "$win_dir/deploy.sh"
. "$win_dir/cross.sh"
. "$win_dir/wine.sh"

qt="$1" build="$2" folder="$3" setup="$4" zip="$5"; shift 5
gtests=("$@")
out="$(realpath -m "$build/test")"
rm -rf "$out"
mkdir -p "$out/bin" "$out/results" "$out/shots"
passed=0 failed=0 skipped=0
pass() { passed=$((passed + 1)); echo "passed: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
expect() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }

wine_dir="$(mktemp -d)"
cleanup() { wineserver -k 2>/dev/null || true; rm -rf "$wine_dir"; }
trap cleanup EXIT
win_wine_init "$wine_dir/prefix"
# Windows' frames, drawn by Wine: maximising and captions as on Windows.
win_wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f

# ---- googletest programs ------------------------------------------------------
# Their results go to a file: the output of a program that aborts is lost.
for t in "${gtests[@]}"; do
  cp "$(win_artifact "$build" "$t")" "$out/bin/"
done
cp "$(win_artifact "$build" log_append)" "$out/bin/"
win_resolve_imports "$out/bin" "$qt" "$out/bin"/*.exe

for t in "${gtests[@]}"; do
  xml="$out/results/$t.xml"
  start=$SECONDS
  (cd "$out/bin" && timeout 900 wine "$t.exe" "--gtest_output=xml:$(win_wine_path "$xml")" \
      > "$out/results/$t.log" 2>&1) || true
  wineserver -w
  read -r p f s names < <("$win_python" - "$xml" <<'PY'
import sys, xml.etree.ElementTree as ET
try:
    root = ET.parse(sys.argv[1]).getroot()
except (OSError, ET.ParseError):
    print(0, 1, 0, "(no results: the program died)"); sys.exit()
p = f = s = 0; bad = []
for case in root.iter("testcase"):
    if case.find("failure") is not None or case.find("error") is not None:
        f += 1; bad.append(case.get("classname") + "." + case.get("name"))
    elif case.get("result") == "skipped" or case.find("skipped") is not None or case.get("status") == "notrun":
        s += 1
    else:
        p += 1
print(p, f, s, " ".join(bad))
PY
)
  passed=$((passed + p)) failed=$((failed + f)) skipped=$((skipped + s))
  echo "$t: $p passed, $f failed, $s skipped ($((SECONDS - start)) s)${names:+; failed: $names}"
done

# ---- two writers at once on one log ---------------------------------------------
records=500
log="$wine_dir/prefix/drive_c/Общая папка/Тесты/Список тестированных.txt"
mkdir -p "$(dirname "$log")"
: > "$log"
wlog="$(win_wine_path "$log")"
for w in A B; do
  (cd "$out/bin" && rc=0 && wine log_append.exe "$wlog" "C:\\outbox-$w" "$w" "$records" \
     > "$out/results/writer-$w.log" 2>&1 || rc=$?; echo "$rc" > "$out/results/writer-$w.rc") &
done
wait
wineserver -w
count="$("$win_python" - "$log" <<'PY'
import re, sys
text = open(sys.argv[1], "rb").read().decode("cp1251")
record = "Протеститрованный: ([AB])     R([0-9]+)\r\nНазвание теста: T\r\nОценка за тест: G\r\nДата сдачи: [^\r\n]*\r\n\r\n"
whole = re.fullmatch("(?:" + record + ")*", text)
seen = set(re.findall(record, text))
print(len(seen) if whole else "torn")
PY
)"
echo "two writers: ${count} whole records of $((2 * records)) (exit codes $(cat "$out/results/writer-A.rc") $(cat "$out/results/writer-B.rc"))"
expect "two writers keep every record whole" test "$count" = $((2 * records))
expect "no lock file left behind" test ! -e "$log.lock" -a -z "$(ls "$(dirname "$log")" | grep -v '^Список тестированных.txt$')"

# ---- the program, by keys -----------------------------------------------------
. "$win_dir/keys.sh"
today="$(date +%d.%m.%Y)"

# The installer, silently; the program then fills its per-user folder.
win_wine "$setup" /S || true
local_app="$(win_wine_folder LOCALAPPDATA)"
installed="$local_app/Programs/logic-tutor"
user_data="$local_app/logic-tutor"
expect "installed per user" test -f "$installed/logic-tutor.exe"

prog_start "$installed/logic-tutor.exe"
if keys_register "Иванов" "Иван" "$out/shots/windows-registration.png"; then
  pass "installed program: splash, then registration, then the main window"
  shot "$out/shots/windows-main.png"
  expect "per-user folder seeded under LOCALAPPDATA" cmp -s "$folder/data/Тесты/Общий тест.txt" "$user_data/Тесты/Общий тест.txt"
  expect "a general test by keys" keys_general_test "$user_data/Тесты/Общий тест.txt" "$out/shots"
  expect "the record's bytes in the per-user log" check_record "$user_data/Тесты/Список тестированных.txt" 1 "Иванов" "Иван" "$today"
  expect "Alt+F4 on the main window ends the program" prog_close
else
  fail "installed program: splash, then registration, then the main window"
fi
prog_stop

# A second start: an edited bank kept, a deleted one back.
bank="$user_data/Тесты/Понятие_Вариант№1.txt"
printf 'edited by the teacher\r\n' >> "$user_data/Тесты/Общий тест.txt"
edited="$(sha256sum < "$user_data/Тесты/Общий тест.txt")"
rm -f "$bank"
prog_start "$installed/logic-tutor.exe"
if prog_window "Регистрация" 40 >/dev/null; then
  expect "second start keeps the edited bank" test "$(sha256sum < "$user_data/Тесты/Общий тест.txt")" = "$edited"
  expect "second start restores the deleted bank" cmp -s "$folder/data/Тесты/Понятие_Вариант№1.txt" "$bank"
else
  fail "second start reaches registration"
fi
prog_stop

# The portable zip, unpacked on a Cyrillic path, on a lab's folder named by
# LOGIC_TUTOR_DIR, whose path holds Cyrillic letters too.
portable="$wine_dir/prefix/drive_c/Учебный класс/Программы"
lab="$wine_dir/prefix/drive_c/Учебный класс/Группа 101"
mkdir -p "$portable" "$lab"
"$win_python" -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$portable"
exe="$(ls "$portable"/*/logic-tutor.exe)"
cp -R "$folder/data/." "$lab/"
before="$(sha256sum < "$user_data/Тесты/Список тестированных.txt")"
export LOGIC_TUTOR_DIR="$(win_wine_path "$lab")"
prog_start "$exe"
if keys_register "Петрова" "Анна" ""; then
  pass "portable program on a Cyrillic path reaches the main window"
  expect "a general test by keys in the lab folder" keys_general_test "$lab/Тесты/Общий тест.txt" ""
  expect "the record's bytes in the lab's log" check_record "$lab/Тесты/Список тестированных.txt" 1 "Петрова" "Анна" "$today"
  expect "the per-user log untouched" test "$(sha256sum < "$user_data/Тесты/Список тестированных.txt")" = "$before"
  expect "Alt+F4 on the main window ends the portable program" prog_close
else
  fail "portable program on a Cyrillic path reaches the main window"
fi
prog_stop

# The tools beside it, in the lab's folder.
tools_dir="$(dirname "$exe")"
rc=0
(cd "$lab" && wine "$(win_wine_path "$tools_dir/logic-bank-check.exe")" > "$out/results/bank-check.txt" 2>&1) || rc=$?
wineserver -w
expect "logic-bank-check finds the lab's banks clean (exit $rc)" test "$rc" -eq 0
(cd "$lab" && wine "$(win_wine_path "$tools_dir/logic-results.exe")" > "$out/results/results.txt" 2>&1) || true
wineserver -w
expect "logic-results shows the lab's record" grep -q "Петрова" "$out/results/results.txt"

# A lab folder that is not there: the Russian error box, and no start.
export LOGIC_TUTOR_DIR='C:\Нет такой папки'
prog_start "$exe"
if box="$(prog_window "Тестовая программа" 30)"; then
  pass "missing LOGIC_TUTOR_DIR: the error box"
  shot "$out/shots/windows-error.png"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
else
  fail "missing LOGIC_TUTOR_DIR: the error box"
fi
prog_wait 20 || true
expect "missing LOGIC_TUTOR_DIR: the program ends with 1" test "$prog_rc" = 1
expect "missing LOGIC_TUTOR_DIR: the message names the folder" grep -q 'Папка «C:\\Нет такой папки», заданная переменной LOGIC_TUTOR_DIR, не найдена.' "$prog_err"
unset LOGIC_TUTOR_DIR

echo "screenshots: $out/shots"
echo "$((passed + failed)) tests run: $passed passed, $failed failed ($skipped skipped)"
[ "$failed" -eq 0 ]
