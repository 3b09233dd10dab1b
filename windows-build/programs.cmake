# The Windows side of the tree's programs, included by the top-level
# CMakeLists after every folder: each executable carries the manifest (UTF-8
# as its ANSI code page, so narrow names and arguments hold Cyrillic letters),
# and the program its icon and version.
enable_language(RC)

set(TUTOR_WINDOWS_RESOURCES ${CMAKE_CURRENT_LIST_DIR}/resources)
set(TUTOR_WINDOWS_MANIFEST ${TUTOR_WINDOWS_RESOURCES}/logic-tutor.manifest)
configure_file(${TUTOR_WINDOWS_RESOURCES}/manifest.rc.in ${CMAKE_BINARY_DIR}/windows/manifest.rc @ONLY)

# The icon from the program's own picture; Debian's Python has PIL.
find_program(TUTOR_WINDOWS_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH)
set(TUTOR_WINDOWS_ICON ${CMAKE_BINARY_DIR}/windows/logic-tutor.ico)
add_custom_command(OUTPUT ${TUTOR_WINDOWS_ICON}
  COMMAND ${TUTOR_WINDOWS_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/pack.py ico
          ${PROJECT_SOURCE_DIR}/resources/icon.png ${TUTOR_WINDOWS_ICON}
  DEPENDS ${PROJECT_SOURCE_DIR}/resources/icon.png ${CMAKE_CURRENT_LIST_DIR}/pack.py
  COMMENT "The program's Windows icon")
string(REPLACE "." "," TUTOR_WINDOWS_VERSION_COMMAS "${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0")
configure_file(${TUTOR_WINDOWS_RESOURCES}/program.rc.in ${CMAKE_BINARY_DIR}/windows/program.rc @ONLY)
# A custom command's output is seen only in its own folder: the target makes
# it for the program's folder.
add_custom_target(tutor_windows_icon DEPENDS ${TUTOR_WINDOWS_ICON})
add_dependencies(logic-tutor tutor_windows_icon)
target_sources(logic-tutor PRIVATE ${CMAKE_BINARY_DIR}/windows/program.rc)
set_source_files_properties(${CMAKE_BINARY_DIR}/windows/program.rc TARGET_DIRECTORY logic-tutor
  PROPERTIES OBJECT_DEPENDS ${TUTOR_WINDOWS_ICON})

# Every executable of the tree, tests included.
function(tutor_windows_executables dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    tutor_windows_executables(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
tutor_windows_executables(${PROJECT_SOURCE_DIR} TUTOR_WINDOWS_EXECUTABLES)
foreach(target IN LISTS TUTOR_WINDOWS_EXECUTABLES)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/windows/manifest.rc)
  set_source_files_properties(${CMAKE_BINARY_DIR}/windows/manifest.rc TARGET_DIRECTORY ${target}
    PROPERTIES OBJECT_DEPENDS ${TUTOR_WINDOWS_MANIFEST})
endforeach()

# The program opens windows only; the tools stay console programs.
set_target_properties(logic-tutor PROPERTIES WIN32_EXECUTABLE ON)
