#!/usr/bin/env bash
# Builds googletest and gmock for Windows once, from the sources Debian ships in
# its googletest package, into the cache; prints the prefix.
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

gtest_src=/usr/src/googletest
# Static, so the test programs carry no extra DLLs under Wine.
gtest_options=(
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
  -DBUILD_GMOCK=ON
  -DINSTALL_GTEST=ON
)

gtest_version="$(dpkg-query -W -f='${Version}' googletest)"
gtest_key="$( { echo "$gtest_version"; printf '%s\n' "${gtest_options[@]}"; win_compiler_id; } | win_hash)"
gtest_prefix="$win_cache_root/googletest-${gtest_version%%-*}-$gtest_key"

if [ -f "$gtest_prefix/.complete" ]; then
  echo "$gtest_prefix"
  exit 0
fi

work="$win_cache_root/scratch/googletest-$gtest_key"
rm -rf "$work" "$gtest_prefix.partial"
win_log "googletest $gtest_version for Windows"
cmake -G Ninja -S "$gtest_src" -B "$work" \
  -DCMAKE_TOOLCHAIN_FILE="$win_dir/toolchain-mingw64.cmake" \
  -DCMAKE_INSTALL_PREFIX="$gtest_prefix.partial" \
  "${gtest_options[@]}" >&2
cmake --build "$work" -j"$win_jobs" >&2
cmake --install "$work" >&2
{ echo "$gtest_version"; printf '%s\n' "${gtest_options[@]}"; win_compiler_id; } > "$gtest_prefix.partial/.complete"
mv "$gtest_prefix.partial" "$gtest_prefix"
rm -rf "$work"
echo "$gtest_prefix"
