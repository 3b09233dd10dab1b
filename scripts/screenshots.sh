#!/usr/bin/env bash
# Takes the README's screenshots under Xvfb and openbox: the main and the
# theory window, and an edit field's context menu in Russian.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/deps.sh
tutor_install_deps xvfb xauth openbox
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUTOR_SANITIZE=OFF >/dev/null
cmake --build build --target shoot -j"$(nproc)"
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
echo "Screenshots in docs/"
