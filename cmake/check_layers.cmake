cmake_minimum_required(VERSION 3.22)
# Fails when a source file includes a header of a library above its own.
# Run by ctest:  cmake -DSRC=<repo>/src -P check_layers.cmake
#
# The layer order, as data: each folder may include headers of the folders
# listed after it (and its own). A folder that is missing here is an error,
# so a new library has to take its place in the order first.
set(ORV_LAYERS
  "core:"
  "components/script:core"
  "frame:core"
  "catalogue/ic:core"
  "catalogue:core catalogue/ic"
  "components:core frame catalogue/ic catalogue components/script"
  "magnetics:core frame catalogue/ic catalogue"
  "graphs:core frame catalogue/ic catalogue"
  "screens:core frame catalogue/ic catalogue components/script components magnetics graphs"
  "display:core frame catalogue/ic catalogue components/script components magnetics graphs screens"
  "app:core frame catalogue/ic catalogue components/script components magnetics graphs screens display"
  "gui:core frame catalogue/ic catalogue components/script components magnetics graphs screens display app")
# Sub-folders that belong to their parent's library.
set(ORV_SUBFOLDERS "core/db:core" "core/services:core" "core/forms:core" "components/calculator:components")

if(NOT SRC)
  message(FATAL_ERROR "check_layers: pass -DSRC=<path to src>")
endif()

function(orv_layer_of folder out)
  foreach(s ${ORV_SUBFOLDERS})
    string(REPLACE ":" ";" pair "${s}")
    list(GET pair 0 sub)
    list(GET pair 1 parent)
    if(folder STREQUAL sub)
      set(folder ${parent})
    endif()
  endforeach()
  set(${out} ${folder} PARENT_SCOPE)
endfunction()

set(known "")
foreach(entry ${ORV_LAYERS})
  string(FIND "${entry}" ":" colon)
  string(SUBSTRING "${entry}" 0 ${colon} name)
  math(EXPR after "${colon} + 1")
  string(SUBSTRING "${entry}" ${after} -1 allowed)
  string(REPLACE " " ";" allowed "${allowed}")
  set(ALLOWED_${name} ${name} ${allowed})
  list(APPEND known ${name})
endforeach()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(violations 0)
foreach(f ${files})
  get_filename_component(dir ${f} DIRECTORY)
  orv_layer_of("${dir}" layer)
  if(NOT layer IN_LIST known)
    message(SEND_ERROR "${f}: folder '${dir}' has no place in the layer order (cmake/check_layers.cmake)")
    math(EXPR violations "${violations} + 1")
    continue()
  endif()
  file(STRINGS ${SRC}/${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    get_filename_component(hdir ${header} DIRECTORY)
    if(hdir STREQUAL "")
      continue()  # a generated header beside the file or in the build tree
    endif()
    orv_layer_of("${hdir}" target)
    if(NOT target IN_LIST known)
      continue()  # not a layer of the program (the build's generated headers)
    endif()
    if(NOT target IN_LIST ALLOWED_${layer})
      message(SEND_ERROR "${f}: includes \"${header}\" of '${target}', which lies above '${layer}'")
      math(EXPR violations "${violations} + 1")
    endif()
  endforeach()
endforeach()
if(violations GREATER 0)
  message(FATAL_ERROR "check_layers: ${violations} include(s) against the layer order")
endif()
message(STATUS "check_layers: every include follows the layer order")
