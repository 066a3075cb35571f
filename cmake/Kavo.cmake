# Helpers shared by every room's CMakeLists.txt.

set(KAVO_WARNINGS -Wall -Wextra)
if(KAVO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# kavo_library(<target> [DEPS <targets...>] [SOURCES <files...>])
# A room's library: every .cpp of the folder unless SOURCES names them; include paths are rooted at
# the top of the tree, so headers are included as "platform/loop/loop.h".
function(kavo_library target)
  cmake_parse_arguments(K "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT K_SOURCES)
    file(GLOB K_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT K_SOURCES)
    # A room that has only headers so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${K_DEPS})
    return()
  endif()
  add_library(${target} STATIC ${K_SOURCES})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${KAVO_WARNINGS})
  target_link_libraries(${target} PUBLIC ${K_DEPS})
endfunction()

find_package(GTest QUIET)

# No test reaches a speaker: OpenAL Soft may only use its wave writer, and this configuration
# gives the writer no file, so opening a device fails. A test that wants the device writes its own
# configuration with a file and points ALSOFT_CONF at it.
set(KAVO_ALSOFT_NO_DEVICE ${CMAKE_BINARY_DIR}/alsoft-no-device.conf)
file(WRITE ${KAVO_ALSOFT_NO_DEVICE} "[general]\ndrivers=wave\n")

# kavo_test(<name> SOURCES <files...> DEPS <targets...> [ENV <VAR=value...>])
# One GoogleTest executable; its cases are registered with CTest when ctest runs. ENV adds to the
# environment every test runs in.
function(kavo_test name)
  cmake_parse_arguments(K "" "" "DEPS;SOURCES;ENV" ${ARGN})
  add_executable(${name} ${K_SOURCES})
  target_compile_options(${name} PRIVATE ${KAVO_WARNINGS})
  target_link_libraries(${name} PRIVATE ${K_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The tests write and read their WAV files with libsndfile itself (tests/support/wave_files.h).
  if(TARGET PkgConfig::SNDFILE)
    target_link_libraries(${name} PRIVATE PkgConfig::SNDFILE)
  endif()
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  include(GoogleTest)
  # The tests' environment comes through env(1) as the tests' launcher: a list given to the
  # ENVIRONMENT property of discovered tests is split into separate properties, so only its first
  # variable would be set.
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR
    "/usr/bin/env;QT_QPA_PLATFORM=offscreen;KAVO_SOURCE_DIR=${PROJECT_SOURCE_DIR};ALSOFT_DRIVERS=wave;ALSOFT_CONF=${KAVO_ALSOFT_NO_DEVICE};${K_ENV}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 30)
endfunction()

# kavo_benchmark(<name> SOURCES <files...> DEPS <targets...>)
# One Google Benchmark program in bench/; scripts/bench builds them all (the target kavo_benchmarks)
# and runs each. The program brings its own main or takes the library's (benchmark::benchmark_main
# among its DEPS).
# CTest runs every one for a single iteration of each benchmark, so it keeps building and running;
# the figures come from scripts/bench only.
function(kavo_benchmark name)
  cmake_parse_arguments(K "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT TARGET kavo_benchmarks)
    add_custom_target(kavo_benchmarks)
  endif()
  add_executable(${name} ${K_SOURCES})
  add_dependencies(kavo_benchmarks ${name})
  target_compile_options(${name} PRIVATE ${KAVO_WARNINGS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${K_DEPS} benchmark::benchmark)
  add_test(NAME ${name}_once COMMAND ${name} --benchmark_min_time=0)
endfunction()
