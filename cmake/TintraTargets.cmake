# Shared helpers for the project's targets.

option(TINTRA_WARNINGS_AS_ERRORS "Fail the build on any compiler warning (scripts/test sets it)" OFF)

function(tintra_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow)
  if(TINTRA_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  # GCC 12's optimiser sees overlapping or out-of-bounds copies inside libstdc++ when a string
  # literal is added to a std::string ("literal" + text) and warns about code that cannot go
  # wrong; later GCC releases no longer do. Those two warnings are off for GCC 12 alone.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE -Wno-restrict -Wno-array-bounds)
  endif()
endfunction()

# tintra_layer(<target> FOLDERS <folder>...): the static library of one layer, made of the source
# folders src/<folder>. Its headers reach other targets only through a folder of its own in the
# build tree that holds links to those source folders and nothing else, so a target sees the
# headers of the layers it links and no others: an include that reaches up does not compile.
function(tintra_layer target)
  cmake_parse_arguments(ARG "" "" "FOLDERS" ${ARGN})
  set(root ${PROJECT_BINARY_DIR}/layers/${target})
  file(MAKE_DIRECTORY ${root})
  foreach(folder ${ARG_FOLDERS})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endforeach()
  add_library(${target} STATIC)
  target_include_directories(${target} PUBLIC ${root})
  tintra_warnings(${target})
endfunction()

# tintra_add_test(<name> SOURCES ... [LIBS ...]): one GoogleTest executable registered with CTest.
function(tintra_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tintra_app GTest::gtest GTest::gmock GTest::gtest_main ${ARG_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  tintra_warnings(${name})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
                       PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# tintra_add_benchmark(<name> SOURCES ... [LIBS ...]): a Google Benchmark executable (run by hand).
function(tintra_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tintra_app benchmark::benchmark benchmark::benchmark_main ${ARG_LIBS})
  tintra_warnings(${name})
endfunction()

# tintra_add_subdirectories(<parent> <name>...): adds each <parent>/<name> that has a CMakeLists.txt,
# so a subsystem joins the build by creating its folder.
macro(tintra_add_subdirectories parent)
  foreach(name ${ARGN})
    if(EXISTS ${PROJECT_SOURCE_DIR}/${parent}/${name}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${parent}/${name} ${PROJECT_BINARY_DIR}/${parent}/${name})
    endif()
  endforeach()
endmacro()
