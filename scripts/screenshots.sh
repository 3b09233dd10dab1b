#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb and openbox: the main window with
# its progress line, the review of a test, the theory window, an edit field's
# context menu in Russian, and the teachers' chart of the questions
# (logic-results --items --html, as headless Chromium draws it).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tutor_install_deps xvfb xauth openbox chromium
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUTOR_SANITIZE=OFF >/dev/null
cmake --build build --target shoot logic-results -j"${TUTOR_JOBS:-$(nproc)}"
mkdir -p docs
out="$PWD/docs"
# A copy of the data, so walking a test for the picture leaves the shipped files alone.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r data/. "$work"
cd "$work"
# A window manager places and frames the windows as a desktop does.
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24 -dpi 96" \
  sh -c 'openbox & sleep 1; "$0" "$1"' "$OLDPWD/build/tools/screenshots/shoot" "$out"
# The three students' answers, as a teacher's page.
"$OLDPWD/build/results/logic-results" --items --html="$work/items.html" "Тесты/Ответы тестированных.txt"
sandbox=()
[ "$(id -u)" -ne 0 ] || sandbox=(--no-sandbox)  # Chromium refuses root otherwise
chromium --headless --disable-gpu --no-first-run --disable-background-networking --disable-component-update \
  --disable-sync --disable-dev-shm-usage --hide-scrollbars --force-device-scale-factor=1 "${sandbox[@]}" \
  --user-data-dir="$work/profile" --window-size=800,1000 --screenshot="$out/items-chart.png" \
  "file://$work/items.html" 2>/dev/null
echo "Screenshots in docs/"
