# 64-bit Windows through MinGW-w64's posix-thread compilers (std::thread needs them).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(TUTOR_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${TUTOR_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TUTOR_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${TUTOR_MINGW_TRIPLE}-windres)

# Libraries, headers and packages come from the target root and the prefixes
# built for it (TUTOR_WINDOWS_ROOTS: Qt, googletest), never from the Linux host;
# build tools (moc, rcc) come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${TUTOR_MINGW_TRIPLE} ${TUTOR_WINDOWS_ROOTS})
list(APPEND CMAKE_PREFIX_PATH ${TUTOR_WINDOWS_ROOTS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TUTOR_WINDOWS_ROOTS)
