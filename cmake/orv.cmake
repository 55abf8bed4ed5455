# orv_library(<target> DIR <dir> [DEPS <libs...>])
# One static library per source folder; every .cpp/.h directly in DIR
# (and in the sub-folders listed in SUBDIRS) belongs to it.
function(orv_library target)
  cmake_parse_arguments(A "" "DIR" "DEPS;SUBDIRS" ${ARGN})
  set(globs ${A_DIR}/*.cpp ${A_DIR}/*.h)
  foreach(s ${A_SUBDIRS})
    list(APPEND globs ${A_DIR}/${s}/*.cpp ${A_DIR}/${s}/*.h)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${globs})
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${target} PUBLIC ${A_DEPS})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON)
endfunction()

# orv_test(<target> DIR <dir> DEPS <libs...> [QT_APP core|gui|widgets])
# One GoogleTest executable per test folder, run headless.
function(orv_test target)
  cmake_parse_arguments(A "" "DIR;QT_APP" "DEPS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${A_DIR}/*.cpp ${A_DIR}/*.h)
  if(NOT A_QT_APP)
    set(A_QT_APP core)
  endif()
  add_executable(${target} ${srcs})
  set_target_properties(${target} PROPERTIES AUTOMOC ON AUTORCC ON
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE orv_testsupport_${A_QT_APP} ${A_DEPS} GTest::gtest)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_compile_definitions(${target} PRIVATE
    ORV_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ORV_BIN_DIR="${ORV_BIN_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;QT_LOGGING_RULES=qt.multimedia*=false")
endfunction()
