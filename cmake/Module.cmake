# ronda_module(<target> DIR <dir> [DEPS <targets...>])
# A static library made of every .cpp under <dir>. New files need no CMake edit.
function(ronda_module target)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(srcs)
    add_library(${target} STATIC ${srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${M_DEPS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${M_DEPS})
  endif()
endfunction()

# ronda_tests(<target> DIR <dir> [DEPS <targets...>])
# One gtest executable of every .cpp under <dir>, each test registered with CTest.
function(ronda_tests target)
  cmake_parse_arguments(M "" "DIR" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${M_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  add_executable(${target} ${srcs})
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${M_DEPS} ronda_testkit GTest::gtest_main)
  target_compile_definitions(${target} PRIVATE
    RONDA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    RONDA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
endfunction()
