# Project-wide build helpers: every library, program and test goes through them,
# so the definitions, warnings and link options live in one place.

set(ZORV_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)

# One interface target carries what every project target shares.
add_library(zorv_common INTERFACE)
target_compile_definitions(zorv_common INTERFACE
  UNICODE _UNICODE NOMINMAX WIN32_LEAN_AND_MEAN STRICT
  _WIN32_WINNT=0x0601 WINVER=0x0601)
target_include_directories(zorv_common INTERFACE ${ZORV_ROOT})
target_compile_options(zorv_common INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wduplicated-cond -Wlogical-op -Wimplicit-fallthrough
  $<$<BOOL:${ZORV_WERROR}>:-Werror>)
target_link_options(zorv_common INTERFACE -static -static-libgcc -static-libstdc++)

# Adds every immediate sub-folder that has a CMakeLists.txt, in name order,
# so a new component needs no edit of its parent folder.
function(zorv_add_subdirectories)
  file(GLOB lists CONFIGURE_DEPENDS RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(child ${list_file} DIRECTORY)
    add_subdirectory(${child})
  endforeach()
endfunction()

# zorv_library(<name> SOURCES ... [DEPENDS <targets>...] [SYSTEM_LIBS <libs>...])
function(zorv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zorv_common ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
endfunction()

# zorv_program(<name> SOURCES ... [DEPENDS ...] [SYSTEM_LIBS ...] [GUI])
function(zorv_program name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zorv_common ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
  if(ARG_GUI)
    target_link_options(${name} PRIVATE -mwindows)
  endif()
endfunction()

# zorv_test(<name> SOURCES ... [DEPENDS ...] [SYSTEM_LIBS ...])
# One GoogleTest program per component; every test case becomes a CTest test.
# Tests run in the program's own folder, where the build copies nothing else.
# The tests of a run share one desktop: its keyboard, mouse and clipboard. A case that
# presses keys or moves the mouse with SendInput, takes the mouse (a move loop or an open
# menu holds the pointer), or writes the clipboard and watches its changes belongs to a
# suite whose name ends in "SharedDesktop" (parameterised ones too: the suite, not the
# instantiation's prefix). Every case of such a suite takes the lock "shared_desktop", so
# they run one at a time, never while another of them holds a key down or has just
# written the clipboard.
set(ZORV_SHARED_DESKTOP_SUFFIX SharedDesktop)
function(zorv_test name)
  if(NOT ZORV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "ONE_AT_A_TIME" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
  if(DEFINED ARG_ONE_AT_A_TIME)
    message(FATAL_ERROR "${name}: no ONE_AT_A_TIME list; name the suites of those cases ...${ZORV_SHARED_DESKTOP_SUFFIX}")
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zorv_common ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS} GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    TEST_LIST ${name}_TESTS
    PROPERTIES TIMEOUT 120)
  # Read when CTest has discovered the cases (after the discovery's own include file):
  # a case named "[Prefix/]<Suite>SharedDesktop.<case>[/<values>]" takes the lock.
  set(lock_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_shared_desktop.cmake)
  file(WRITE ${lock_file}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  if(test MATCHES \"^([^/.]*/)?[A-Za-z0-9_]*${ZORV_SHARED_DESKTOP_SUFFIX}\\\\.\")\n"
    "    set_tests_properties(\"\${test}\" PROPERTIES RESOURCE_LOCK shared_desktop)\n"
    "  endif()\n"
    "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${lock_file})
endfunction()

# zorv_dll(<name> OUTPUT_NAME <file name without .dll> DEF <exports.def> SOURCES ... [DEPENDS ...] [SYSTEM_LIBS ...])
# A DLL whose exports are exactly the undecorated names of its .def file.
function(zorv_dll name)
  cmake_parse_arguments(ARG "" "OUTPUT_NAME;DEF" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
  add_library(${name} SHARED ${ARG_SOURCES} ${ARG_DEF})
  target_link_libraries(${name} PRIVATE zorv_common ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME ${ARG_OUTPUT_NAME})
endfunction()

# zorv_beside_engine_standin(<program target> [FOLDER <sub-folder>])
# Keeps a copy of the stand-in web engine (tests/support/engine, "mb.dll") in the
# program's folder, where the program looks for its engine; the copy follows every
# rebuild of the stand-in. For programs made in the current folder's build folder.
# With FOLDER the copy goes to that folder below the program's instead (a program that
# must find no engine beside it can still have one to place elsewhere).
function(zorv_beside_engine_standin target)
  if(NOT ZORV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "FOLDER" "" ${ARGN})
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/mb.dll)
  set(name ${target}_engine_standin)
  if(ARG_FOLDER)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/${ARG_FOLDER}/mb.dll)
    set(name ${target}_engine_standin_${ARG_FOLDER})
  endif()
  add_custom_command(OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:zorv_engine_standin> ${copy}
    DEPENDS zorv_engine_standin $<TARGET_FILE:zorv_engine_standin>
    VERBATIM)
  add_custom_target(${name} DEPENDS ${copy})
  add_dependencies(${target} ${name})
endfunction()
