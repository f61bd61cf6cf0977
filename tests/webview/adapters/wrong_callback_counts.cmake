# A wrong argument count of any callback kind must not compile. Run as
#   cmake -DCOMPILER=<c++ compiler> -DSOURCE_ROOT=<repository> -DWORK=<scratch folder> -P wrong_callback_counts.cmake
# For each kind in turn, a copy of webview/engine/engine_api.h whose count of that kind
# is one more than its own goes in front of the repository on the include path, and a
# file that includes the adapters' header is compiled: it must fail on that kind's own
# check. The unchanged copy must compile, or the failures would prove nothing.
cmake_minimum_required(VERSION 3.20)

set(api_file ${SOURCE_ROOT}/webview/engine/engine_api.h)
file(READ ${api_file} api)
string(REGEX MATCH "counts\\[kCallbackKindCount\\] = {([0-9, ]+)}" table "${api}")
if(NOT table)
  message(FATAL_ERROR "no count table in ${api_file}")
endif()
string(REPLACE " " "" counts "${CMAKE_MATCH_1}")
string(REPLACE "," ";" counts "${counts}")
string(REGEX MATCH "enum class CallbackKind : int {([^}]*)}" enum "${api}")
string(REGEX REPLACE "[ \t\r\n]" "" kinds "${CMAKE_MATCH_1}")
string(REPLACE "," ";" kinds "${kinds}")
list(REMOVE_ITEM kinds "")
list(LENGTH counts count_total)
list(LENGTH kinds kind_total)
if(NOT count_total EQUAL kind_total)
  message(FATAL_ERROR "${kind_total} kinds but ${count_total} counts")
endif()

set(flags -std=c++20 -DUNICODE -D_UNICODE -DNOMINMAX -DWIN32_LEAN_AND_MEAN -DSTRICT -D_WIN32_WINNT=0x0601
          -DWINVER=0x0601)
# The system headers precompiled once, so that each try compiles only the project's.
file(WRITE ${WORK}/pch/system_headers.h
  "#include <windows.h>\n#include <atomic>\n#include <cstddef>\n#include <cstdint>\n#include <memory>\n"
  "#include <type_traits>\n#include <vector>\n")
execute_process(COMMAND ${COMPILER} ${flags} -x c++-header ${WORK}/pch/system_headers.h -o ${WORK}/pch/system_headers.h.gch
  RESULT_VARIABLE result ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the system headers do not compile:\n${output}")
endif()
set(probe ${WORK}/includes_the_adapters.cpp)
file(WRITE ${probe} "#include \"system_headers.h\"\n#include \"webview/adapters/callback_adapter.h\"\n")

# Compiles the probe with the count table given; the result and the compiler's messages.
function(compile_with new_counts result_var output_var)
  string(REPLACE ";" ", " listed "${new_counts}")
  string(REPLACE "${table}" "counts[kCallbackKindCount] = {${listed}}" changed "${api}")
  file(WRITE ${WORK}/copy/webview/engine/engine_api.h "${changed}")
  execute_process(
    COMMAND ${COMPILER} ${flags} -fsyntax-only -I${WORK}/pch -I${WORK}/copy -I${SOURCE_ROOT} ${probe}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${result_var} ${result} PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

compile_with("${counts}" result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the unchanged table does not compile:\n${output}")
endif()

set(compiled "")
math(EXPR last "${kind_total} - 1")
foreach(index RANGE ${last})
  list(GET kinds ${index} kind)
  list(GET counts ${index} right)
  math(EXPR wrong "${right} + 1")
  set(changed_counts ${counts})
  list(REMOVE_AT changed_counts ${index})
  list(INSERT changed_counts ${index} ${wrong})
  compile_with("${changed_counts}" result output)
  if(result EQUAL 0 OR NOT output MATCHES "static assertion failed: ${kind}: ")
    list(APPEND compiled ${kind})
  endif()
endforeach()
if(compiled)
  message(FATAL_ERROR "a wrong count of these kinds was not stopped by the kind's own check: ${compiled}")
endif()
message(STATUS "a wrong count of each of the ${kind_total} kinds fails to compile")
