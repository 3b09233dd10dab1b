# Debian's build flags for every target, as a Debian package is built:
# hardening (stack protector, fortified functions, read-only relocations
# bound at start) from dpkg-buildflags. The build type keeps its own -O and -g,
# but fortified functions need some optimisation, so a Debug build gets -O1.
find_program(TUTOR_DPKG_BUILDFLAGS dpkg-buildflags)
if(TUTOR_DPKG_BUILDFLAGS AND NOT WIN32)  # the flags are for Debian's own toolchain
  set(found ON)
else()
  set(found OFF)
endif()
option(TUTOR_DEB_BUILDFLAGS "Take the compiler and linker flags from dpkg-buildflags" ${found})
if(TUTOR_DEB_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${TUTOR_DPKG_BUILDFLAGS} --get ${kind}
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    list(FILTER flags EXCLUDE REGEX "^-(O[0-9s]?|g)$")
    set(TUTOR_DEB_${kind} ${flags})
  endforeach()
  add_compile_options(${TUTOR_DEB_CPPFLAGS} ${TUTOR_DEB_CXXFLAGS} $<$<CONFIG:Debug>:-O1>)
  add_link_options(${TUTOR_DEB_LDFLAGS})
endif()
