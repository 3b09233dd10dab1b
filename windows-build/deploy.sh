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

# win_resolve_imports OUT QT_PREFIX FILE...: copies into OUT every DLL the
# files import, recursively, from Qt and the MinGW runtime.
win_resolve_imports() {
  local out="$1" qt="$2"; shift 2
  local search=("$qt/bin") d
  while read -r d; do search+=("$d"); done < <(win_runtime_dirs | sort -u)
  local queue=("$@") file dll found
  local -A seen=()
  while [ ${#queue[@]} -gt 0 ]; do
    file="${queue[0]}"; queue=("${queue[@]:1}")
    while read -r dll; do
      [ -n "$dll" ] && [ -z "${seen[${dll,,}]:-}" ] || continue
      seen[${dll,,}]=1
      [ -f "$out/$dll" ] && { queue+=("$out/$dll"); continue; }
      found=""
      for d in "${search[@]}"; do
        [ -f "$d/$dll" ] && { found="$d/$dll"; break; }
      done
      if [ -n "$found" ]; then
        cp "$found" "$out/$dll"
        "$win_triple-strip" --strip-unneeded "$out/$dll"
        queue+=("$out/$dll")
      elif ! win_is_system_dll "$dll"; then
        win_die "$(basename "$file") imports $dll, found neither in Qt, the MinGW runtime nor the system"
      fi
    done < <(win_imports "$file")
  done
}

# win_deploy_plugin OUT QT_PREFIX PLUGIN: one more Qt plugin, with its imports.
win_deploy_plugin() {
  local out="$1" qt="$2" p="$3"
  [ -f "$qt/plugins/$p" ] || win_die "Qt plugin $p is missing in $qt"
  mkdir -p "$out/$(dirname "$p")"
  cp "$qt/plugins/$p" "$out/$p"
  "$win_triple-strip" --strip-unneeded "$out/$p"
  win_resolve_imports "$out" "$qt" "$out/$p"
}

# win_deploy OUT QT_PREFIX EXE...: a fresh folder with the programs, the
# plugins they need and the DLLs all of them import, stripped.
win_deploy() {
  local out="$1" qt="$2"; shift 2
  rm -rf "$out"
  mkdir -p "$out"
  local exe p
  for exe in "$@"; do
    cp "$exe" "$out/"
    "$win_triple-strip" --strip-unneeded "$out/$(basename "$exe")"
    win_resolve_imports "$out" "$qt" "$out/$(basename "$exe")"
  done
  for p in "${win_qt_plugins[@]}"; do
    win_deploy_plugin "$out" "$qt" "$p"
  done
  # Pins Qt's prefix to the program's folder, so no plugins are taken from a
  # folder above it.
  printf '[Paths]\nPrefix = .\n' > "$out/qt.conf"
}

# win_deploy_data OUT: the shipped banks and theory, as the program seeds its
# working folder from them.
win_deploy_data() {
  mkdir -p "$1/data"
  cp -R "$repo_dir/data/." "$1/data/"
}
