#!/usr/bin/env bash
# Builds Qt's qtbase for Windows once, from Debian's own source package of the
# host Qt, into the cache; prints the prefix. A second run finds it and returns.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

qt_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_EXAMPLES=OFF
  -DQT_BUILD_TESTS=OFF
  # Debian's Qt serves as the host Qt (moc, rcc, uic); without the second
  # variable configure cannot find Qt6HostInfo.
  -DQT_HOST_PATH=/usr
  -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DFEATURE_pkg_config=OFF
  # No Windows builds of these in Debian: Qt's bundled copies.
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
  -DFEATURE_icu=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  # The dfsg tarball lacks the wintab sources.
  -DFEATURE_tabletevent=OFF
  # FEATURE_opengl=OFF alone leaves dynamic GL on, which fails late.
  -DINPUT_opengl=no
)

qt_version="$(win_qt_version)"
qt_key="$( { echo "$qt_version"; printf '%s\n' "${qt_options[@]}"; win_compiler_id; } | win_hash)"
qt_prefix="$win_cache_root/qtbase-${qt_version%%+*}-$qt_key"

if [ -f "$qt_prefix/.complete" ]; then
  echo "$qt_prefix"
  exit 0
fi

# A deb-src twin of the machine's Debian sources in a private apt state, so the
# system's own lists stay as they are.
fetch_source() {
  local apt="$win_cache_root/apt"
  mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
  : > "$apt/sources.list"
  {
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk 'BEGIN { RS = ""; FS = "\n" }
           /(^|\n)Types:[^\n]*deb( |$|\n)/ && /(^|\n)URIs:[^\n]*debian/ {
             gsub(/(^|\n)#[^\n]*/, "")
             sub(/Types:[^\n]*/, "Types: deb-src"); print; print "" }' "$f"
    done
  } > "$apt/parts/debian-src.sources"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$f" >> "$apt/sources.list"
  done
  local opts=(
    -o "Dir::Etc::sourcelist=$apt/sources.list" -o "Dir::Etc::sourceparts=$apt/parts"
    -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache"
  )
  apt-get "${opts[@]}" update -qq
  (cd "$1" && apt-get "${opts[@]}" source -qq "qt6-base=$qt_version")
}

# Only the prefix goes to stdout, where ./windows takes it; what apt-get,
# configure and the build say goes to stderr.
exec 3>&1 1>&2

work="$win_cache_root/scratch/qtbase-$qt_key"
rm -rf "$work" "$qt_prefix.partial"
mkdir -p "$work"
start=$SECONDS
win_log "qtbase $qt_version for Windows: fetching Debian's source into $work"
fetch_source "$work"
src="$(find "$work" -mindepth 1 -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)"
[ -n "$src" ] || win_die "no qt6-base source tree after apt-get source"

win_log "configuring ($(printf '%s ' "${qt_options[@]}"))"
cmake -G Ninja -S "$src" -B "$work/build" \
  -DCMAKE_TOOLCHAIN_FILE="$win_dir/toolchain-mingw64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$qt_prefix.partial" \
  "${qt_options[@]}"
win_log "building with $win_jobs jobs"
cmake --build "$work/build" -j"$win_jobs"
cmake --install "$work/build"
{ echo "$qt_version"; printf '%s\n' "${qt_options[@]}"; win_compiler_id; } > "$qt_prefix.partial/.complete"
mv "$qt_prefix.partial" "$qt_prefix"
rm -rf "$work"
win_log "qtbase ready in $((SECONDS - start)) s: $qt_prefix"
echo "$qt_prefix" >&3
