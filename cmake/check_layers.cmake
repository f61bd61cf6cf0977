# Run at build time, once per library (cmake -DLAYERS=<file> -P check_layers.cmake):
# every #include "..." of the library's sources and headers must name a header of the
# library's own folder or of a folder of the libraries it depends on (its layers below),
# or one of the headers the library lists as still pending a move. The layers file (made
# by zorv_library) sets ZORV_LAYER_LIBRARY, ZORV_LAYER_FOLDER, ZORV_LAYER_ALLOWED,
# ZORV_LAYER_PENDING, ZORV_LAYER_FILES and ZORV_LAYER_STAMP.
cmake_minimum_required(VERSION 3.25)

include(${LAYERS})

set(refused 0)
foreach(file IN LISTS ZORV_LAYER_FILES)
  file(STRINGS ${file} lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
      continue()
    endif()
    set(header ${CMAKE_MATCH_1})
    # A name without a folder is the including file's neighbour.
    if(NOT header MATCHES "/")
      continue()
    endif()
    get_filename_component(folder ${header} DIRECTORY)
    if(folder IN_LIST ZORV_LAYER_ALLOWED OR header IN_LIST ZORV_LAYER_PENDING)
      continue()
    endif()
    list(JOIN ZORV_LAYER_ALLOWED ", " allowed)
    message("${file}:${number}: error: ${ZORV_LAYER_LIBRARY} (${ZORV_LAYER_FOLDER}) may not include "
            "\"${header}\": ${folder} is not a layer below it. It may include only ${allowed}.")
    math(EXPR refused "${refused} + 1")
  endforeach()
endforeach()

if(refused GREATER 0)
  message(FATAL_ERROR "${ZORV_LAYER_LIBRARY}: ${refused} include(s) run up or across the layers. Move the piece "
                      "down to a layer that every user may include, or hand the call down through a port "
                      "(an interface the library declares and a layer above implements).")
endif()
file(TOUCH ${ZORV_LAYER_STAMP})
