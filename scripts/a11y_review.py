#!/usr/bin/python3
"""A general test taken end to end from the keyboard, read through AT-SPI as a
screen reader reads it: the progress line, the grade box, the review window
row by row, its way to the theory, and the question before a test is left.

Run by scripts/a11y-review.sh (an X server, a window manager, a session bus);
it starts the program in the working folder given and says what it read.
"""
import os
import subprocess
import sys
import time

import pyatspi

PROGRAM, FOLDER = sys.argv[1], sys.argv[2]
failures = []


def check(ok, what):
    print(("ok    " if ok else "FAIL  ") + what, flush=True)
    if not ok:
        failures.append(what)


def key(*keys):
    subprocess.run(["xdotool", "key", "--delay", "40", *keys], check=True)


def walk(acc, depth=0):
    if acc is None or depth > 40:
        return
    yield acc
    for i in range(acc.childCount):
        try:
            yield from walk(acc.getChildAtIndex(i), depth + 1)
        except Exception:  # a widget gone meanwhile
            pass


def application(pid):
    for a in pyatspi.Registry.getDesktop(0):
        if a is not None and a.get_process_id() == pid:
            return a
    return None


def showing(acc):
    return acc.getState().contains(pyatspi.STATE_SHOWING)


def wait(what, fn, timeout=15):
    end = time.time() + timeout
    while time.time() < end:
        try:
            found = fn()
        except Exception:
            found = None
        if found:
            return found
        time.sleep(0.1)
    check(False, "waited in vain for " + what)
    raise SystemExit(finish())


def frame(app, title):
    """The program's window of that title on screen (a frame, dialog, alert or,
    for a plain window, a filler)."""
    for i in range(app.childCount):
        acc = app.getChildAtIndex(i)
        if acc is not None and acc.name == title and showing(acc):
            return acc
    return None


def labels(root):
    return [a.name for a in walk(root) if a.getRole() == pyatspi.ROLE_LABEL and showing(a)]


def progress(app):
    """The progress line, a status bar named by its text."""
    for a in walk(app):
        if a.getRole() == pyatspi.ROLE_STATUS_BAR and showing(a) and a.name.startswith("Вопрос "):
            return a.name
    return None


def general_bank():
    with open(os.path.join(FOLDER, "Тесты", "Общий тест.txt"), "rb") as f:
        lines = f.read().decode("cp1251").replace("\r\n", "\n").split("\n")
    questions = []
    for q in range(25):
        text, answer, *options = lines[6 * q:6 * q + 5]
        questions.append((text, answer, options))
    return questions


def finish():
    print("\n%d failure(s)" % len(failures) if failures else "\nall read back as expected", flush=True)
    return 1 if failures else 0


bank = general_bank()
# The student's answers: the right option for odd questions, the first wrong one for even.
plan = []
for q, (text, answer, options) in enumerate(bank, 1):
    right = options.index(answer) + 1
    wrong = next(j for j in (1, 2, 3) if options[j - 1] != answer)
    plan.append(right if q % 2 else wrong)
expected_right = sum(1 for q in range(25) if bank[q][2][plan[q] - 1] == bank[q][1])

# Qt joins the accessibility bus only if it is up when the program starts.
pyatspi.Registry.getDesktop(0)
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
proc = subprocess.Popen([PROGRAM], cwd=FOLDER, env=env, stderr=subprocess.DEVNULL)
app = wait("the program on the accessibility bus", lambda: application(proc.pid), 20)

# Splash, then registration: the sample name stands; Tab, Tab, Enter on the button.
wait("the registration window", lambda: frame(app, "Регистрация"), 20)
time.sleep(0.5)
key("ctrl+a")
subprocess.run(["xdotool", "type", "--delay", "60", "Иванова"], check=True)
key("Tab")
key("ctrl+a")
subprocess.run(["xdotool", "type", "--delay", "60", "Анна"], check=True)
key("Tab", "Return")
main = wait("the main window", lambda: frame(app, "Учебное пособие по Логике"))
check(progress(app) is None, "no progress line before a test")



def active(acc):
    return acc if acc.getState().contains(pyatspi.STATE_ACTIVE) else None


def choose_general_test():
    """«Тестирование» by its letter (Alt+Е), then «Общий тест» (О)."""
    wait("the main window active", lambda: active(main))
    key("alt+Cyrillic_ie")
    wait("the menu open", lambda: next((a for a in walk(main) if a.getRole() == pyatspi.ROLE_MENU_ITEM
                                        and a.name == "Общий тест" and showing(a)), None))
    key("Cyrillic_o")


choose_general_test()
for q in range(1, 26):
    line = wait("question %d" % q, lambda: (lambda p: p if p and p.startswith("Вопрос %d из" % q) else None)(progress(app)))
    if q in (1, 25):
        check(line == "Вопрос %d из 25 · ответ: клавиши 1–3" % q, "progress line: «%s»" % line)
    key(str(plan[q - 1]))

box = wait("the grade box", lambda: frame(app, "Warning"))
grade_text = [n for n in labels(box) if n.startswith("Ваша оценка: ")]
check(bool(grade_text), "grade box: «%s»" % (grade_text[0] if grade_text else "?"))
check(progress(app) is None, "the progress line is gone with the test")
key("Return")

review = wait("the review window", lambda: frame(app, "Разбор теста: Общий тест"))
summary = [n for n in labels(review) if n.startswith("Общий тест. Оценка:")]
check(summary and summary[0].endswith("Верных ответов: %d из 25." % expected_right),
      "summary: «%s»" % (summary[0] if summary else "?"))
tree = wait("the list of the review", lambda: next(
    (a for a in walk(review) if a.getRole() in (pyatspi.ROLE_TREE_TABLE, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE)), None))
table = tree.queryTable()
check(table.nRows == 25, "the review lists %d rows" % table.nRows)
rows_ok = 0
for r in range(min(table.nRows, 25)):
    cells = [table.getAccessibleAt(r, c).name for c in range(table.nColumns)]
    text, answer, options = bank[r]
    chosen = options[plan[r] - 1]
    right = chosen == answer
    said = "Вопрос %d из 25, %s. %s Ваш ответ: %s. Верный ответ: %s." % (
        r + 1, "верно" if right else "неверно", text, chosen, answer)
    good = cells[0] == said and cells[2] == chosen and cells[3] == answer and \
        cells[4] == ("✓ верно" if right else "✗ неверно")
    rows_ok += good
    if r < 3 or not good:
        print("      row %d: %s" % (r + 1, cells[0]))
check(rows_ok == 25, "%d of 25 rows read back as the student answered" % rows_ok)
buttons = [a.name for a in walk(review) if a.getRole() == pyatspi.ROLE_PUSH_BUTTON and showing(a)]
check("Открыть в теории" in buttons and "Закрыть" in buttons, "review buttons: %s" % buttons)

# Question 2 (a law broken): Down to it, Enter, and the theory opens at its section.
key("Down", "Return")
theory = wait("the theory window", lambda: frame(app, "Теория"))
memo = wait("the theory text", lambda: next(
    (a for a in walk(theory) if a.getRole() == pyatspi.ROLE_TEXT and a.getState().contains(pyatspi.STATE_MULTI_LINE)),
    None))
text = memo.queryText()
line = wait("the caret in the theory", lambda: text.getTextAtOffset(
    text.caretOffset, pyatspi.TEXT_BOUNDARY_LINE_START)[0].strip() or None)
print("      question 2: «%s»" % bank[1][0])
check(line == "Закон тождества", "theory opened at «%s»" % line)

# Leaving a test asks; Esc is «Нет», «Д» is «Да».
key("alt+F4")  # the theory window hides
time.sleep(0.5)
key("Escape")  # the review window closes
wait("the review closed", lambda: frame(app, "Разбор теста: Общий тест") is None or None)
choose_general_test()
wait("the test again", lambda: progress(app) == "Вопрос 1 из 25 · ответ: клавиши 1–3")
key("alt+F4")
ask = wait("the question before leaving", lambda: frame(app, "Тестовая программа"))
check("Прервать тест? Ответы не будут сохранены." in labels(ask), "asked: %s" % labels(ask))
key("Escape")
time.sleep(0.5)
check(proc.poll() is None and progress(app) is not None, "Esc: the test goes on")
key("alt+F4")
wait("the question again", lambda: frame(app, "Тестовая программа"))
key("Cyrillic_de")
try:
    proc.wait(10)
    check(True, "Д: the program ended")
except subprocess.TimeoutExpired:
    check(False, "Д: the program ended")
    proc.kill()

with open(os.path.join(FOLDER, "Тесты", "Ответы тестированных.txt"), "rb") as f:
    answers = f.read().decode("cp1251")
check(answers.count("Ответы теста: ") == 1 and "Фамилия: Иванова\r\nИмя: Анна\r\n" in answers,
      "one record in the answers log")
check(answers.count(": верно;") == expected_right, "the answers log has %d right answers" % answers.count(": верно;"))
sys.exit(finish())
