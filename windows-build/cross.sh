# Sourced after lib.sh: configuring a CMake project for Windows against the
# cached Qt and googletest.

# win_cmake_configure SRC BUILD QT_PREFIX GTEST_PREFIX CMAKE_ARGS...
win_cmake_configure() {
  local src="$1" build="$2" qt="$3" gtest="$4"; shift 4
  mkdir -p "$build/.cmake/api/v1/query"
  : > "$build/.cmake/api/v1/query/codemodel-v2"
  cmake -G Ninja -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$win_dir/toolchain-mingw64.cmake" \
    "-DTUTOR_WINDOWS_ROOTS=$qt;$gtest" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_BUILD_TYPE=Release \
    "$@"
}

# win_artifact BUILD TARGET: the file a target builds, from CMake's file API,
# wherever the tree puts it.
win_artifact() {
  "$win_python" "$win_dir/pack.py" artifact "$1" "$2"
}
