# Sourced by test.sh: the program under Wine on the virtual X server, found
# by its windows' captions and driven by keys (xdotool), as a student would.
# Wine draws the windows' frames itself (no window manager is needed, and
# they look as on Windows).

prog_pid="" prog_rc="" prog_err=""

# prog_start EXE: started in the background; its stderr kept in $prog_err.
prog_start() {
  prog_err="$(mktemp)"
  prog_rc=""
  (cd "$(dirname "$1")" && exec wine "$(basename "$1")" > /dev/null 2> "$prog_err") &
  prog_pid=$!
}

# prog_wait SECONDS: waits for the program to end; its exit code in $prog_rc.
prog_wait() {
  local i
  for ((i = 0; i < $1 * 5; i++)); do
    if ! kill -0 "$prog_pid" 2>/dev/null; then
      prog_rc=0
      wait "$prog_pid" || prog_rc=$?
      return 0
    fi
    sleep 0.2
  done
  return 1
}

# prog_stop: whatever is still running goes.
prog_stop() {
  prog_wait 5 || { wineserver -k 2>/dev/null || true; wait "$prog_pid" 2>/dev/null || true; } 2>/dev/null
  wineserver -w 2>/dev/null || true
}

# prog_window CAPTION SECONDS: the id of the visible window with that caption.
prog_window() {
  local i id
  for ((i = 0; i < $2 * 5; i++)); do
    id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# shot FILE: the whole virtual screen.
shot() {
  "$win_python" -c 'import os, sys; from PIL import ImageGrab; ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).save(sys.argv[1])' "$1"
}

# paste_text TEXT: into the focused field by Ctrl+V. Wine reads keys through
# its own keyboard table, so Cyrillic letters that xdotool types come out
# wrong; the clipboard carries them whole.
paste_text() {
  printf %s "$1" | xclip -selection clipboard -i
  sleep 0.3
  xdotool key ctrl+v
  sleep 0.2
}

# keys_register SURNAME NAME [SHOT]: the splash hands over to registration;
# the names typed, Tab to the button, Enter; the main window comes up.
keys_register() {
  local reg main
  reg="$(prog_window "Регистрация" 40)" || return 1
  sleep 1
  xdotool windowfocus --sync "$reg" 2>/dev/null || true
  paste_text "$1"
  xdotool key Tab
  paste_text "$2"
  [ -z "${3:-}" ] || shot "$3"
  xdotool key Tab Return
  main="$(prog_window "Учебное пособие по Логике" 20)" || return 1
  sleep 2
  xdotool windowfocus --sync "$main" 2>/dev/null || true
}

# keys_general_test BANK [SHOTS]: "Тестирование" → "Общий тест" through the
# menu bar by Alt and the arrows, then each question answered by the number
# key of its correct option, the grade box closed by Enter and the review
# that follows it by Esc.
keys_general_test() {
  local bank="$1" shots="${2:-}" answers key box review
  answers="$("$win_python" - "$bank" <<'PY'
import sys
lines = open(sys.argv[1], "rb").read().decode("cp1251").replace("\r\n", "\n").split("\n")
keys = []
for q in range(25):
    block = lines[q * 6:q * 6 + 6]
    keys.append(str(block[2:5].index(block[1]) + 1))
print(" ".join(keys))
PY
)" || return 1
  xdotool key alt
  sleep 0.5
  xdotool key Right
  sleep 0.3
  xdotool key Down
  sleep 0.5
  [ -z "$shots" ] || shot "$shots/windows-menu.png"
  xdotool key Return
  sleep 1.5
  [ -z "$shots" ] || shot "$shots/windows-question.png"
  for key in $answers; do
    xdotool key "$key"
    sleep 0.7
  done
  box="$(prog_window "Warning" 10)" || return 1
  [ -z "$shots" ] || shot "$shots/windows-grade.png"
  xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key Return
  review="$(prog_window "Разбор теста.*" 10)" || return 1
  sleep 1
  [ -z "$shots" ] || shot "$shots/windows-review.png"
  xdotool windowfocus --sync "$review" 2>/dev/null || true
  xdotool key Escape
  sleep 0.5
}

# check_record LOG N SURNAME NAME DATE: the log ends in N records, the last
# one byte for byte the general test's, all marks right, in Windows-1251.
check_record() {
  "$win_python" - "$@" <<'PY'
import sys
log, count, surname, name, date = sys.argv[1:]
data = open(log, "rb").read()
want = ("Протеститрованный: " + surname + "     " + name + "\r\n"
        "Название теста: Общий тест\r\n"
        "Оценка за тест: «отлично»\r\n"
        "Дата сдачи: " + date + "\r\n\r\n").encode("cp1251")
records = data.count("Протеститрованный: ".encode("cp1251"))
ok = data.endswith(want) and records == int(count)
if not ok:
    print("  log ends:", data[-160:], "records:", records, file=sys.stderr)
sys.exit(0 if ok else 1)
PY
}

# prog_close: the main window closed by Alt+F4 ends the program.
prog_close() {
  local main
  main="$(prog_window "Учебное пособие по Логике" 5)" && xdotool windowfocus --sync "$main" 2>/dev/null || true
  xdotool key alt+F4
  prog_wait 15
}
