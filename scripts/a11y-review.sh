#!/usr/bin/env bash
# A general test end to end by the keyboard, with the review, the theory it
# leads to and the question before leaving read back through AT-SPI as a
# screen reader reads them (scripts/a11y_review.py). Under Xvfb with openbox
# and a session bus of its own; installs what it needs.
# Usage: scripts/a11y-review.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
. scripts/deps.sh
tutor_install_deps xvfb xauth openbox dbus at-spi2-core python3-pyatspi xdotool
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUTOR_SANITIZE=OFF >/dev/null
cmake --build "$build" --target logic-tutor -j"${TUTOR_JOBS:-$(nproc)}" >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r data/. "$work"
program="$PWD/$build/app/logic-tutor"
xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" \
  dbus-run-session -- sh -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; /usr/bin/python3 "$0" "$1" "$2"; code=$?; kill $wm; exit $code' \
  "$PWD/scripts/a11y_review.py" "$program" "$work"
