#!/usr/bin/env bash
# The pipeline check: cross-builds the small Widgets program beside this file,
# lays it out and packages it as the product will be, and runs it under Wine
# from the folder, from the installer's install and from the unpacked zip on a
# Cyrillic path. Run by './windows smoke' under a virtual X server.
. "$(dirname "${BASH_SOURCE[0]}")/../lib.sh"
. "$win_dir/deploy.sh"
. "$win_dir/package.sh"
. "$win_dir/cross.sh"
. "$win_dir/wine.sh"

qt="$1" gtest="$2" out="$3"
version="$(win_version)"
mkdir -p "$out"
out="$(realpath "$out")"
passed=0 failed=0
pass() { passed=$((passed + 1)); echo "passed: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
expect() { local what="$1"; shift; if "$@"; then pass "$what"; else fail "$what"; fi; }
timed() { local t=$SECONDS; "$@"; echo "  ($((SECONDS - t)) s)"; }

win_log "cross-building windows-build/smoke"
win_cmake_configure "$win_dir/smoke" "$out/build" "$qt" "$gtest" >/dev/null
cmake --build "$out/build" -j"$win_jobs" >/dev/null

folder="$out/folder/qt-smoke-$version"
win_deploy "$folder" "$qt" "$(win_artifact "$out/build" qt-smoke)"
win_deploy_data "$folder"
echo "deployed: $(cd "$folder" && find . -type f -name '*.dll' | sort | tr '\n' ' ')"
echo "folder size: $(du -sh "$folder" | cut -f1)"
mkdir -p "$out/dist"
zip="$out/dist/qt-smoke-$version-windows-x64.zip"
setup="$out/dist/qt-smoke-$version-setup-x64.exe"
timed win_package_zip "$folder" "$zip" "qt-smoke-$version"
timed win_package_installer "$folder" "$setup" "$version" qt-smoke.exe
ls -l "$zip" "$setup"

# report NAME: the findings of a run, checked line by line.
check_report() {
  local report="$1" what="$2"
  # Qt writes text files with CRLF on Windows.
  if [ -f "$report" ] && tr -d '\r' < "$report" | grep -qx 'smoke: ok'; then
    pass "$what"
  else
    fail "$what"; [ -f "$report" ] || echo "  (no report)"
  fi
  tr -d '\r' < "$report" 2>/dev/null | sed 's/^/  /' || true
}

wine_dir="$(mktemp -d)"
trap 'wineserver -k 2>/dev/null || true; rm -rf "$wine_dir"' EXIT
timed win_wine_init "$wine_dir/prefix"

run_smoke() {  # EXE REPORT ARGS...
  local exe="$1" report="$2"; shift 2
  rm -f "$report"
  win_wine "$exe" --report "$(win_wine_path "$report")" "$@" || true
}

# The offscreen platform is for checks only: a copy of the folder gets it.
checked="$out/folder-checked/qt-smoke-$version"
mkdir -p "$(dirname "$checked")"
cp -R "$folder" "$checked"
win_deploy_plugin "$checked" "$qt" platforms/qoffscreen.dll
run_smoke "$checked/qt-smoke.exe" "$out/folder.txt" -platform offscreen --platform-expected offscreen
check_report "$out/folder.txt" "deployed folder, offscreen"
run_smoke "$folder/qt-smoke.exe" "$out/folder-windows.txt" --platform-expected windows --shot "$(win_wine_path "$out/window.png")"
check_report "$out/folder-windows.txt" "deployed folder, Windows platform plugin on the X server"

# The installer, silently, into the fresh prefix.
timed win_wine "$setup" /S
local_app="$(win_wine_folder LOCALAPPDATA)"
installed="$local_app/Programs/logic-tutor"
menu="$(win_wine_folder APPDATA)/Microsoft/Windows/Start Menu/Programs"
expect "installed per user under LOCALAPPDATA" test -f "$installed/qt-smoke.exe" -a -f "$installed/data/Тесты/Общий тест.txt"
expect "uninstaller written" test -f "$installed/uninstall.exe"
expect "Start-menu shortcut" test -f "$menu/Тестовая программа.lnk"
expect "uninstall entry under HKCU" win_wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\logic-tutor' /v UninstallString
run_smoke "$installed/qt-smoke.exe" "$out/installed.txt" --platform-expected windows
check_report "$out/installed.txt" "installed program"

# Through the shortcut: no arguments, so the report lands in the temp folder.
temp_report="$(win_wine_folder TEMP)/qt-smoke-report.txt"
rm -f "$temp_report"
win_wine start /wait "$(win_wine_path "$menu/Тестовая программа.lnk")" || true
check_report "$temp_report" "started from the shortcut"
expect "shortcut starts in the install folder" bash -c "tr -d '\\r' < \"\$1\" | grep -qi 'working folder: C:/users/.*/AppData/Local/Programs/logic-tutor\$'" _ "$temp_report"

# The students' results live in the per-user data folder outside the install.
results="$local_app/logic-tutor/Тесты/Список тестированных.txt"
mkdir -p "$(dirname "$results")"
echo "Иванов Иван 5" > "$results"
echo "kept" > "$installed/notes-of-a-user.txt"
win_wine "$installed/uninstall.exe" /S || true
sleep 2; wineserver -w
expect "uninstaller removed all it installed" test "$(ls -A "$installed")" = notes-of-a-user.txt
expect "uninstaller removed the shortcut" test ! -e "$menu/Тестовая программа.lnk"
expect "uninstaller removed the HKCU entry" bash -c '! wine reg query "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\logic-tutor" >/dev/null 2>&1'
expect "results kept after uninstall" grep -q 'Иванов Иван 5' "$results"
expect "a user's own file in the install folder kept" test -f "$installed/notes-of-a-user.txt"

# The portable zip, unpacked where the path holds Cyrillic letters.
expect "zip marks every non-ASCII name UTF-8" "$win_python" - "$zip" <<'PY'
import sys, zipfile
names = zipfile.ZipFile(sys.argv[1]).infolist()
bad = [i.filename for i in names if not i.filename.isascii() and not i.flag_bits & 0x800]
sys.exit(1 if bad or not any(not i.filename.isascii() for i in names) else 0)
PY
lab="$wine_dir/prefix/drive_c/Учебный класс/Общая папка"
mkdir -p "$lab"
"$win_python" -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$zip" "$lab"
run_smoke "$lab/qt-smoke-$version/qt-smoke.exe" "$out/cyrillic.txt" --platform-expected windows
check_report "$out/cyrillic.txt" "unpacked zip on a Cyrillic path"
expect "its folder seen with the Cyrillic letters" grep -q 'folder: C:/Учебный класс/Общая папка/qt-smoke' "$out/cyrillic.txt"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
