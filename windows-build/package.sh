# Sourced after lib.sh: the portable zip and the installer from a program
# folder laid out by win_deploy.

# win_package_zip DIR ZIP TOP: the folder under the name TOP inside the zip.
win_package_zip() {
  rm -f "$2"
  "$win_python" "$win_dir/pack.py" zip "$1" "$2" --top "$3"
}

# win_package_installer DIR SETUP VERSION MAIN_EXE
win_package_installer() {
  local dir setup="$2" version="$3" main="$4"
  dir="$(realpath "$1")"
  local work
  work="$(mktemp -d)"
  "$win_python" "$win_dir/pack.py" ico "$repo_dir/resources/icon.png" "$work/icon.ico"
  "$win_python" "$win_dir/pack.py" nsis-lists "$dir" "$work/files.nsh" "$work/unfiles.nsh"
  local v4="$version"
  while [ "$(tr -cd . <<<"$v4" | wc -c)" -lt 3 ]; do v4="$v4.0"; done
  rm -f "$setup"
  # makensis reads file names in the locale's charset: UTF-8 for the Cyrillic ones.
  LC_ALL=C.UTF-8 makensis -V2 -INPUTCHARSET UTF8 \
    "-DVERSION=$version" "-DVERSION4=$v4" "-DOUTFILE=$(realpath -m "$setup")" \
    "-DICON=$work/icon.ico" "-DMAIN_EXE=$main" \
    "-DFILES=$work/files.nsh" "-DUNFILES=$work/unfiles.nsh" \
    "$win_dir/installer.nsi"
  rm -rf "$work"
}
