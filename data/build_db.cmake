# Builds the database into a temporary file, then moves it into place, so a
# failing SQL file never leaves a half-built database behind.
set(tmp "${OUT}.tmp")
get_filename_component(dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${dir}")
file(REMOVE "${tmp}")
foreach(f ${SCHEMA} ${ROWS})
  execute_process(COMMAND ${SQLITE3} -bail "${tmp}" ".read '${f}'"
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE "${tmp}")
    message(FATAL_ERROR "SQL error in ${f}: ${err}")
  endif()
endforeach()
file(RENAME "${tmp}" "${OUT}")
