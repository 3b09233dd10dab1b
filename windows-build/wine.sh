# Sourced after lib.sh: running Windows programs under Wine for the checks.
# Wine needs an X server even for offscreen Qt programs (callers run under
# xvfb-run), and drops QT_* variables, so Qt options go on the command line.

# win_wine_init DIR: a fresh 64-bit prefix in DIR.
win_wine_init() {
  export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  export LC_ALL=C.UTF-8
  rm -rf "$WINEPREFIX"
  wineboot --init >/dev/null 2>&1
  wineserver -w
}

# win_wine CMD...: runs a Windows program and waits for everything it started.
win_wine() {
  local rc=0
  wine "$@" >/dev/null 2>&1 || rc=$?
  wineserver -w
  return $rc
}

win_wine_path() { winepath -w "$1" 2>/dev/null; }

# win_wine_folder VAR: the Unix path of a folder the prefix's environment
# names (%LOCALAPPDATA%, %TEMP%, %APPDATA%).
win_wine_folder() {
  local win
  win="$(wine cmd /c "echo %$1%" 2>/dev/null | tr -d '\r')"
  winepath -u "$win" 2>/dev/null
}
