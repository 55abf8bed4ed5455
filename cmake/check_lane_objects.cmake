cmake_minimum_required(VERSION 3.22)
# Fails when a file compiled for a vector unit that not every processor has
# defines code outside the start-up lanes' own namespace: a function of a
# header (a template, an inline member) emitted there, in that unit's
# instructions, may be the copy the linker keeps for the whole program, and
# a processor without the unit would then stop on it wherever it is called.
# Run by ctest:  cmake -DNM=<nm> -DOBJECTS=<objects> -P check_lane_objects.cmake
# (of OBJECTS, only the files named startup_lanes_*.o are checked).

if(NOT NM OR NOT OBJECTS)
  message(FATAL_ERROR "check_lane_objects: pass -DNM=<nm> and -DOBJECTS=<object files>")
endif()

set(checked 0)
set(strays 0)
foreach(object ${OBJECTS})
  get_filename_component(name ${object} NAME)
  if(NOT name MATCHES "^startup_lanes_.*\\.o(bj)?$")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  execute_process(COMMAND ${NM} --defined-only --demangle ${object}
    OUTPUT_VARIABLE symbols RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "check_lane_objects: ${NM} could not read ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  foreach(line ${lines})
    # Code only (T, t, W, w); the lanes' own functions, and their lambdas,
    # are in orv::graphs::lanes.
    if(line MATCHES "^[0-9a-fA-F]+ [TtWw] (.*)$")
      set(symbol "${CMAKE_MATCH_1}")
      if(NOT symbol MATCHES "^orv::graphs::lanes::")
        message(SEND_ERROR "${name}: defines ${symbol}")
        math(EXPR strays "${strays} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "check_lane_objects: no startup_lanes_*.o among the objects")
endif()
if(strays GREATER 0)
  message(FATAL_ERROR "check_lane_objects: ${strays} function(s) outside the lanes in their vector unit's files")
endif()
message(STATUS "check_lane_objects: ${checked} file(s) define only the lanes' own code")
