# One case of the layer check (cmake -P): copies the fixture project to WORK, drops the
# file FILE with the TEXT into it ("\n" for line ends), configures it with the
# GENERATOR and TOOLCHAIN of the project's own build and builds the checks. With
# REFUSED the build must fail and print MESSAGE; without, it must succeed.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(COPY ${CMAKE_CURRENT_LIST_DIR}/fixture/ DESTINATION ${WORK}/source)
string(REPLACE "\\n" "\n" text "${TEXT}")
file(WRITE ${WORK}/source/${FILE} "${text}")

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK}/source -B ${WORK}/build -G ${GENERATOR}
          -DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN} -DZORV_SOURCE_ROOT=${ZORV_SOURCE_ROOT}
  RESULT_VARIABLE configured OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fixture did not configure:\n${output}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --target all_layer_checks
  RESULT_VARIABLE built OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")

if(REFUSED)
  if(built EQUAL 0)
    message(FATAL_ERROR "the build took the include")
  endif()
  string(FIND "${output}" "${MESSAGE}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the build failed without saying:\n  ${MESSAGE}")
  endif()
elseif(NOT built EQUAL 0)
  message(FATAL_ERROR "the build refused an include it must take")
endif()
file(REMOVE_RECURSE ${WORK})
