# Sourced after lib.sh: lays out a Windows program folder from cross-built
# binaries. Only the DLLs the binaries import travel with them.

# Qt plugins a Widgets program needs at run time: it cannot start without the
# platform, looks native with the style, and reads its JPEG background (PNG is
# inside Qt6Gui).
win_qt_plugins=(platforms/qwindows.dll styles/qwindowsvistastyle.dll imageformats/qjpeg.dll)

# Where MinGW's own runtime DLLs live (libstdc++, libgcc_s, winpthread).
win_runtime_dirs() {
  dirname "$("$win_triple-g++-posix" -print-file-name=libstdc++-6.dll)"
  dirname "$("$win_triple-g++-posix" -print-file-name=libwinpthread-1.dll)"
  echo "/usr/$win_triple/lib"
}

win_imports() {
  "$win_triple-objdump" -p "$1" | sed -nE 's/^[[:space:]]*DLL Name: (.*)$/\1/p' | tr -d '\r'
}

# The system DLLs Windows provides; Wine's builtins stand for them here, so a
# DLL found neither with us nor among them is a missing dependency, not a
# system one.
win_is_system_dll() {
  local lower="${1,,}"
  [[ "$lower" == api-ms-win-* || "$lower" == ext-ms-* ]] && return 0
  [ -e "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows/$lower" ]
}

# win_deploy OUT QT_PREFIX EXE...: copies the programs, the plugins and every
# DLL they import recursively from Qt and the MinGW runtime, then strips them.
win_deploy() {
  local out="$1" qt="$2"; shift 2
  local search=("$qt/bin") d
  while read -r d; do search+=("$d"); done < <(win_runtime_dirs | sort -u)
  rm -rf "$out"
  mkdir -p "$out"
  local queue=() exe p
  for exe in "$@"; do
    cp "$exe" "$out/"
    queue+=("$out/$(basename "$exe")")
  done
  for p in "${win_qt_plugins[@]}"; do
    [ -f "$qt/plugins/$p" ] || win_die "Qt plugin $p is missing in $qt"
    mkdir -p "$out/$(dirname "$p")"
    cp "$qt/plugins/$p" "$out/$p"
    queue+=("$out/$p")
  done
  local -A seen=()
  local file dll found
  while [ ${#queue[@]} -gt 0 ]; do
    file="${queue[0]}"; queue=("${queue[@]:1}")
    while read -r dll; do
      [ -n "$dll" ] && [ -z "${seen[${dll,,}]:-}" ] || continue
      seen[${dll,,}]=1
      found=""
      for d in "${search[@]}"; do
        [ -f "$d/$dll" ] && { found="$d/$dll"; break; }
      done
      if [ -n "$found" ]; then
        cp "$found" "$out/$dll"
        queue+=("$out/$dll")
      elif ! win_is_system_dll "$dll"; then
        win_die "$(basename "$file") imports $dll, found neither in Qt, the MinGW runtime nor the system"
      fi
    done < <(win_imports "$file")
  done
  # Pins Qt's prefix to the program's folder, so no plugins are taken from a
  # folder above it.
  printf '[Paths]\nPrefix = .\n' > "$out/qt.conf"
  find "$out" -type f \( -name '*.exe' -o -name '*.dll' \) -exec "$win_triple-strip" --strip-unneeded {} +
}

# win_deploy_data OUT: the shipped banks and theory, as the program seeds its
# working folder from them.
win_deploy_data() {
  mkdir -p "$1/data"
  cp -R "$repo_dir/data/." "$1/data/"
}
