#!/usr/bin/env bash
# Shoots every screen with the program built from REV and with the working
# tree, under Xvfb with openbox (which maximises windows as a desktop does),
# and prints the difference of each pair of pictures.
# Usage: scripts/compare-screens.sh REV [BUILD_DIR]   (default build-screens)
set -euo pipefail
cd "$(dirname "$0")/.."
rev=${1:?usage: scripts/compare-screens.sh REV [BUILD_DIR]}
build=${2:-build-screens}
. scripts/deps.sh
tutor_install_deps xvfb xauth openbox
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/old"
git archive "$rev" | tar -x -C "$work/old"
# The old tree is shot by this tree's program, which only drives the windows.
cp tools/screenshots/* "$work/old/tools/screenshots/"

compile() {
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTUTOR_SANITIZE=OFF >/dev/null
  cmake --build "$2" --target screens imgdiff -j"${JOBS:-$(nproc)}" >/dev/null
}
compile "$work/old" "$work/build-old"
compile . "$build"

shoot() {
  rm -rf "$work/data" && cp -r data "$work/data" && mkdir -p "$2"
  (cd "$work/data" && QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24 -dpi 96" \
    sh -c 'openbox >/dev/null 2>&1 & wm=$!; sleep 1; "$0" "$1"; code=$?; kill $wm; exit $code' "$1" "$2" \
    2>/dev/null)
}
shoot "$work/build-old/tools/screenshots/screens" "$work/before"
shoot "$PWD/$build/tools/screenshots/screens" "$work/after"
for f in "$work"/before/*.png; do
  name=$(basename "$f" .png)
  printf '%-20s %s\n' "$name" "$("$build/tools/screenshots/imgdiff" "$f" "$work/after/$name.png" || true)"
done
