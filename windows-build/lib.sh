# Sourced by ./windows and the scripts beside this file: where things are and
# how the cache is keyed.
set -euo pipefail

win_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
repo_dir="$(dirname "$win_dir")"
win_triple=x86_64-w64-mingw32
win_cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/logic-tutor-windows"
win_jobs="${TUTOR_JOBS:-8}"
[ "$win_jobs" -le 8 ] || win_jobs=8

win_log() { printf '[windows] %s\n' "$*" >&2; }
win_die() { printf '[windows] error: %s\n' "$*" >&2; exit 1; }

# The product's version, from the top-level project() call.
win_version() {
  sed -nE 's/^project\([^)]*VERSION[[:space:]]+([0-9][0-9.]*).*/\1/p' "$repo_dir/CMakeLists.txt" | head -n1
}

# Qt for Windows has to be the host Qt's version: its moc, rcc and uic do the
# build-time work.
win_qt_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev
}

# What a prefix built for Windows depends on: the compilers, the MinGW headers
# and runtime, the toolchain file. Printed, it goes into every cache key.
win_compiler_id() {
  "$win_triple-g++-posix" --version | head -n1
  "$win_triple-g++-posix" -dumpfullversion
  dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev binutils-mingw-w64-x86-64
  cat "$win_dir/toolchain-mingw64.cmake"
}

win_hash() { sha256sum | cut -c1-12; }

# Debian's own Python, where apt installs python3-pil, whatever else is on PATH.
win_python=/usr/bin/python3
