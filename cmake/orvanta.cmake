# Helpers shared by every folder's CMakeLists.txt.

# Adds every direct sub-folder of DIR that has a CMakeLists.txt, in name order.
function(orv_add_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# orv_lto_program(TARGET): the program is optimised across files when linked
# (with ORV_LTO): what players run and what the benchmarks time.
function(orv_lto_program target)
  set_target_properties(${target} PROPERTIES ORV_LTO_PROGRAM ON)
endfunction()

# The engine's and the platform layer's warnings: the game's strict set
# without -Wold-style-cast (the engine talks to C libraries throughout).
add_library(engine_warnings INTERFACE)
target_compile_options(engine_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wimplicit-fallthrough -Wsuggest-override)

# engine_area(NAME SOURCES a.cpp ... [DEPS lib ...])
# One static library per engine area, engine_NAME. Dependencies are one-way:
# DEPS lists only the lower areas this one uses; what an area needs from a
# higher one goes through a hook that the higher one sets (docs/conventions.md).
# All areas together form `engine`.
function(engine_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(engine_${name} STATIC ${A_SOURCES})
  target_link_libraries(engine_${name} PUBLIC engine_headers ${A_DEPS} PRIVATE engine_warnings)
  set_property(GLOBAL APPEND PROPERTY ORV_ENGINE_AREAS engine_${name})
endfunction()

# platform_area(NAME SOURCES ... [DEPS ...]): our own platform layer, platform_NAME.
function(platform_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_library(platform_${name} STATIC ${A_SOURCES})
  target_link_libraries(platform_${name} PUBLIC engine_headers ${A_DEPS} PRIVATE engine_warnings)
  set_property(GLOBAL APPEND PROPERTY ORV_ENGINE_AREAS platform_${name})
endfunction()

# `engine`: every area; the linker gets them in dependency order.
function(orv_link_engine)
  get_property(areas GLOBAL PROPERTY ORV_ENGINE_AREAS)
  add_library(engine INTERFACE)
  target_link_libraries(engine INTERFACE ${areas})
endfunction()

# Under the sanitizers, the GL driver's libraries are loaded from the start:
# Mesa unloads them at exit, and a leak report could then not name them for
# the suppression file. Any finding ends the test with a failure.
set(ORV_TEST_SANITIZER_ENV)
if(ORV_SANITIZE)
  set(preload)
  foreach(driver swrast_dri.so libEGL_mesa.so.0 libGLX_mesa.so.0)
    find_file(driver_path ${driver} PATHS /usr/lib/x86_64-linux-gnu /usr/lib64 /usr/lib PATH_SUFFIXES dri NO_CACHE)
    if(driver_path)
      list(APPEND preload ${driver_path})
    endif()
    unset(driver_path)
  endforeach()
  list(JOIN preload " " preload)
  set(ORV_TEST_SANITIZER_ENV
    "LD_PRELOAD=${preload}"
    "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
    "ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    "UBSAN_OPTIONS=print_stacktrace=1")
endif()

# The environment of a benchmark ctest runs: its own empty writable folder,
# a private runtime folder, the offscreen video driver and OpenAL's silent
# back end, so benchmarks never touch the user's files or need a display.
# (A test program's own main gives it the same, see orv_test.)
function(orv_test_environment test)
  set(home ${CMAKE_BINARY_DIR}/test-home/${test})
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "XDG_DATA_HOME=${home}/data;XDG_RUNTIME_DIR=${CMAKE_BINARY_DIR}/runtime;ORV_TEST_HOME=${home};ORV_SOURCE_DIR=${CMAKE_SOURCE_DIR};ORV_DATA_DIR=${ORV_DATA_DIR};ORV_BIN_DIR=${ORV_BIN_DIR};SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null;LP_NUM_THREADS=2;${ORV_TEST_SANITIZER_ENV}"
    ENVIRONMENT_MODIFICATION "DISPLAY=unset:")
endfunction()

# orv_test(NAME SOURCES ... [LIBS ...] [LABELS ...])
# A GoogleTest program. Its main (tests/support/test_main.cpp) gives it the
# tests' environment and private folders however it is started; ctest adds
# only where those folders lie, the program's own under build/test-home, and
# the sanitizers' settings, which must be there before the program starts.
function(orv_test name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${A_LIBS} orv_test_support GTest::gmock orv_test_main)
  # GoogleTest's header and the templates its assertions instantiate are most
  # of a test file's compile time: a test program's files compile together,
  # in groups (CMake's unity build), which halves the tests' compile time.
  # A file that cannot share its names is listed in ORV_TEST_ALONE
  # (tests/CMakeLists.txt).
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON)
  foreach(source ${A_SOURCES})
    get_filename_component(path ${source} ABSOLUTE)
    if(path IN_LIST ORV_TEST_ALONE)
      set_source_files_properties(${source} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endif()
  endforeach()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests LABELS "${A_LABELS}"
    ENVIRONMENT "ORV_TEST_HOME=${CMAKE_BINARY_DIR}/test-home/${name};${ORV_TEST_SANITIZER_ENV}")
endfunction()

# orv_bench(NAME SOURCES ... [LIBS ...] [BRIEF args ...] [PLAIN])
# A Google Benchmark program. ctest runs it once, briefly, in the tests'
# environment (cmake/bench_check.cmake): by default each benchmark a single
# run of at least 10 ms; BRIEF gives that run's arguments instead. The test
# fails when the program fails, runs no benchmark or one of its benchmarks
# reports an error. PLAIN: the program is not Google Benchmark's, its exit
# code alone tells.
function(orv_bench name)
  cmake_parse_arguments(A "PLAIN" "" "SOURCES;LIBS;BRIEF" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${name} PRIVATE ${A_LIBS} benchmark::benchmark)
  orv_lto_program(${name})
  if(NOT ORV_TESTS)
    return()
  endif()
  if(NOT A_BRIEF AND NOT A_PLAIN)
    set(A_BRIEF --benchmark_min_time=0.01 --benchmark_repetitions=1)
  endif()
  set(results "")
  if(NOT A_PLAIN)
    set(results ${CMAKE_BINARY_DIR}/test-home/${name}/results.json)
  endif()
  add_test(NAME ${name}
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${name}> -DRESULTS=${results}
            -P ${CMAKE_SOURCE_DIR}/cmake/bench_check.cmake -- ${A_BRIEF})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bench LABELS bench)
  orv_test_environment(${name})
endfunction()

# orv_data_outputs(file ...): generated data files the `game_data` target must make.
function(orv_data_outputs)
  set_property(GLOBAL APPEND PROPERTY ORV_DATA_OUTPUTS ${ARGN})
endfunction()

# The game's strict warnings; scripts/test.sh turns them into errors.
add_library(game_warnings INTERFACE)
target_compile_options(game_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wnon-virtual-dtor -Woverloaded-virtual -Wold-style-cast
  -Wimplicit-fallthrough -Wsuggest-override)

# game_area(NAME SOURCES a.cpp ... [DEPS lib ...])
# One static library per game layer, game_NAME, on the engine's public
# headers. Layers depend one way only (docs/conventions.md): list in DEPS
# the lower game layers this one uses.
# A layer with no sources yet is an interface library that still carries
# its place in the order, so the layers above it link unchanged.
function(game_area name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT A_SOURCES)
    add_library(game_${name} INTERFACE)
    target_include_directories(game_${name} INTERFACE ${CMAKE_SOURCE_DIR}/src)
    target_link_libraries(game_${name} INTERFACE engine ${A_DEPS})
    return()
  endif()
  add_library(game_${name} STATIC ${A_SOURCES})
  target_include_directories(game_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(game_${name} PUBLIC engine ${A_DEPS} PRIVATE game_warnings)
endfunction()
