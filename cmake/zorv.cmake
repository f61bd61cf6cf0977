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

# zorv_test(<name> SOURCES ... [DEPENDS ...] [SYSTEM_LIBS ...] [ONE_AT_A_TIME <gtest filter>])
# One GoogleTest program per component; every test case becomes a CTest test.
# Tests run in the program's own folder, where the build copies nothing else.
# The tests of a run share one desktop: its keyboard, mouse and clipboard. The cases that
# ONE_AT_A_TIME names press keys or move the mouse with SendInput, take the mouse (a move
# loop or an open menu holds the pointer), or write the clipboard and watch its changes; they run one at a time (the lock "shared_desktop"), never
# while another of them holds a key down or has just written the clipboard.
function(zorv_test name)
  if(NOT ZORV_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "ONE_AT_A_TIME" "SOURCES;DEPENDS;SYSTEM_LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE zorv_common ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS} GTest::gmock GTest::gtest_main)
  set(others "")
  if(ARG_ONE_AT_A_TIME)
    gtest_discover_tests(${name}
      TEST_FILTER ${ARG_ONE_AT_A_TIME}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT 60
      WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
      PROPERTIES TIMEOUT 120 RESOURCE_LOCK shared_desktop)
    set(others TEST_FILTER -${ARG_ONE_AT_A_TIME})
  endif()
  gtest_discover_tests(${name}
    ${others}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES TIMEOUT 120)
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
