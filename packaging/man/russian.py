#!/usr/bin/python3
"""Makes a command's Russian man page from its --help, by help2man.

    russian.py LOCALE_DIR INCLUDE ENGLISH_PAGE OUTPUT COMMAND

LOCALE_DIR holds ru_RU.UTF-8 (built by localedef), so help2man reads the help
as UTF-8 and names the sections in Russian. INCLUDE is help2man's include
file with the sections --help does not carry. The page takes its date from
the English page's .TH line, and its text lines are folded to 80 bytes as
mandoc -Tlint counts them.
"""
import os
import re
import subprocess
import sys


def width(text):
    """Bytes as mandoc counts them: it reads a character beyond ASCII as \\[uXXXX]."""
    return sum(1 if ord(c) < 0x80 else 8 for c in text)


def fold(line, limit=80):
    """A text line split at blanks into lines of at most limit bytes (as mandoc counts)."""
    out, current = [], ""
    for word in line.split(" "):
        candidate = word if not current else current + " " + word
        if current and width(candidate) > limit:
            out.append(current)
            current = word
        else:
            current = candidate
    out.append(current)
    return out


def main(locale_dir, include, english, output, command):
    with open(english, encoding="utf-8") as f:
        date = re.search(r"^\.TH \S+ \S+ (\S+)", f.read(), re.M).group(1)
    env = dict(os.environ, LOCPATH=locale_dir)
    page = subprocess.run(
        ["help2man", "--locale=ru_RU.UTF-8", "--no-info", "--include=" + include, command],
        env=env, stdout=subprocess.PIPE, check=True).stdout.decode("utf-8")
    lines, after_tag = [], False
    for line in page.splitlines():
        if line.startswith(".TH "):
            # .TH NAME SECTION DATE SOURCE MANUAL: the date as the English page has it.
            parts = re.match(r'(\.TH \S+ "?\d"?) "[^"]*"(.*)', line)
            line = f"{parts.group(1)} {date}{parts.group(2)}"
        if line.startswith((".", "'")) or after_tag:
            lines.append(line)
        else:
            lines.extend(fold(line))
        # The line after .TP is the tag, which must stay one line.
        after_tag = line.startswith(".TP")
    with open(output, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    main(*sys.argv[1:])
