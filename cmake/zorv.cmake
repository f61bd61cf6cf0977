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

# zorv_library(<name> SOURCES ... [DEPENDS <targets>...] [SYSTEM_LIBS <libs>...]
#              [PENDING_INCLUDES <headers>...])
# A library is one folder. Its sources and the headers of its folder may include (with
# #include "...") only the headers of its own folder and of the folders of the
# libraries in its DEPENDS, directly or through theirs: its layers below. A build step
# before the library's compilation checks this (cmake/check_layers.cmake) and fails the
# build at the first include that runs up or across, naming the file and the line.
# PENDING_INCLUDES lists single headers of other layers the library still includes
# while the piece it needs moves down; each entry goes when the move lands.
function(zorv_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;SYSTEM_LIBS;PENDING_INCLUDES" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC zorv_common ${ARG_DEPENDS} ${ARG_SYSTEM_LIBS})
  zorv_layer_library(${name} SOURCES ${ARG_SOURCES} DEPENDS ${ARG_DEPENDS} PENDING_INCLUDES ${ARG_PENDING_INCLUDES})
endfunction()

set(ZORV_LAYER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake)
# The folders that the layer check measures from: the project's root (a test fixture
# sets its own before it includes this file).
if(NOT DEFINED ZORV_LAYER_ROOT)
  set(ZORV_LAYER_ROOT ${ZORV_ROOT})
endif()
get_filename_component(ZORV_LAYER_ROOT ${ZORV_LAYER_ROOT} ABSOLUTE)
# The top folders whose libraries are checked: all of them.
if(NOT DEFINED ZORV_LAYER_CHECKED)
  set(ZORV_LAYER_CHECKED app foundation uikit webview xml tests tools bench)
endif()

# Records what the layer check of the library needs; the checks are made once every
# library is known (the DEPENDS of a library may come from a folder added after it).
function(zorv_layer_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;PENDING_INCLUDES" ${ARGN})
  file(RELATIVE_PATH folder ${ZORV_LAYER_ROOT} ${CMAKE_CURRENT_SOURCE_DIR})
  set(files "")
  foreach(source ${ARG_SOURCES})
    get_filename_component(source ${source} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND files ${source})
  endforeach()
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(APPEND files ${headers})
  set_target_properties(${name} PROPERTIES
    ZORV_LAYER_FOLDER "${folder}"
    ZORV_LAYER_DEPENDS "${ARG_DEPENDS}"
    ZORV_LAYER_PENDING "${ARG_PENDING_INCLUDES}"
    ZORV_LAYER_FILES "${files}"
    ZORV_LAYER_BINARY_DIR "${CMAKE_CURRENT_BINARY_DIR}")
  get_property(libraries GLOBAL PROPERTY ZORV_LAYERED_LIBRARIES)
  if(NOT libraries)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zorv_make_layer_checks)
  endif()
  set_property(GLOBAL APPEND PROPERTY ZORV_LAYERED_LIBRARIES ${name})
endfunction()

# The folders of the library's DEPENDS, theirs, and so on, into `out`.
function(zorv_layer_folders name out)
  set(folders "")
  set(pending ${name})
  set(seen "")
  while(pending)
    list(POP_FRONT pending current)
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(folder ${current} ZORV_LAYER_FOLDER)
    if(NOT folder)
      continue()
    endif()
    list(APPEND folders ${folder})
    get_target_property(depends ${current} ZORV_LAYER_DEPENDS)
    if(depends)
      list(APPEND pending ${depends})
    endif()
  endwhile()
  list(REMOVE_DUPLICATES folders)
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# One check per library, which its compilation waits for.
function(zorv_make_layer_checks)
  get_property(libraries GLOBAL PROPERTY ZORV_LAYERED_LIBRARIES)
  foreach(name ${libraries})
    get_target_property(folder ${name} ZORV_LAYER_FOLDER)
    string(REGEX REPLACE "/.*" "" top "${folder}")
    if(NOT top IN_LIST ZORV_LAYER_CHECKED)
      continue()
    endif()
    zorv_layer_folders(${name} allowed)
    get_target_property(pending ${name} ZORV_LAYER_PENDING)
    get_target_property(files ${name} ZORV_LAYER_FILES)
    get_target_property(binary ${name} ZORV_LAYER_BINARY_DIR)
    if(NOT pending)
      set(pending "")
    endif()
    set(layers ${binary}/${name}.layers.cmake)
    set(stamp ${binary}/${name}.layers.stamp)
    file(CONFIGURE OUTPUT ${layers} CONTENT "set(ZORV_LAYER_LIBRARY \"${name}\")
set(ZORV_LAYER_FOLDER \"${folder}\")
set(ZORV_LAYER_ALLOWED \"${allowed}\")
set(ZORV_LAYER_PENDING \"${pending}\")
set(ZORV_LAYER_FILES \"${files}\")
set(ZORV_LAYER_STAMP \"${stamp}\")
" @ONLY)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DLAYERS=${layers} -P ${ZORV_LAYER_SCRIPT}
      DEPENDS ${files} ${layers} ${ZORV_LAYER_SCRIPT}
      COMMENT "Checking the includes of ${name} against its layers"
      VERBATIM)
    add_custom_target(${name}_layers DEPENDS ${stamp})
    add_dependencies(${name} ${name}_layers)
  endforeach()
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
