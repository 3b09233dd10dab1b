#!/usr/bin/python3
"""The man pages against the commands' --help, and through mandoc -Tlint.

    man_pages.py COMMAND ENGLISH_PAGE RUSSIAN_PAGE

The options --help lists and the options each page describes (the tags of
its .TP entries) must be the same, both ways; mandoc -Tlint must say nothing.
"""
import os
import re
import subprocess
import sys


def help_options(command):
    text = subprocess.run([command, "--help"], stdout=subprocess.PIPE, check=True,
                          env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout.decode("utf-8")
    section = text.split("\nПараметры:\n", 1)[1].split("\n\n", 1)[0]
    options = set()
    for line in section.splitlines():
        m = re.match(r"\s+(-\w)?(?:, )?(--[a-z][a-z-]*)?", line)
        options.update(o for o in m.groups() if o)
    return options


def page_options(path):
    lines = open(path, encoding="utf-8").read().splitlines()
    options = set()
    for before, tag in zip(lines, lines[1:]):
        if before.startswith(".TP"):
            # Font changes and italic corrections out, dashes as typed.
            plain = re.sub(r"\\f[BIRP]|\\[,/]", "", tag).replace("\\-", "-")
            options.update(re.findall(r"(?<![\w-])(--[a-z][a-z-]*|-[a-z])(?![\w-])", plain))
    return options


def lint(path):
    run = subprocess.run(["mandoc", "-Tlint", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    return run.stdout.decode("utf-8", "replace").strip() or (f"exit {run.returncode}" if run.returncode else "")


def main(command, *pages):
    wanted = help_options(command)
    failures = 0
    for page in pages:
        described = page_options(page)
        for missing in sorted(wanted - described):
            print(f"{page}: {missing} is in --help, not in the page")
            failures += 1
        for extra in sorted(described - wanted):
            print(f"{page}: {extra} is in the page, not in --help")
            failures += 1
        said = lint(page)
        if said:
            print(f"{page}: mandoc -Tlint: {said}")
            failures += 1
    print(f"{os.path.basename(command)}: options {' '.join(sorted(wanted))}; {failures} problem(s)")
    return 1 if failures or not wanted else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
