# Build-wide flags and the helpers that each folder uses to declare its targets.

add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
if(PELLWICK_WERROR)
    add_compile_options(-Werror)
endif()

if(PELLWICK_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()
if(PELLWICK_TSAN)
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
endif()
if(PELLWICK_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "PELLWICK_FUZZ needs clang (CXX=clang++)")
    endif()
    # Instrument every library for coverage; only the fuzz targets link libFuzzer's main.
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()

find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER "${CCACHE_PROGRAM}")
endif()

# pellwick_library(NAME DEPS... [EXCLUDE FILES...] [ONLY FILES...]): one library per src/ folder,
# made of every source in it but the files named after EXCLUDE, or of the files named after ONLY
# (a smaller target beside the folder's own).
# The code is the static archive NAME_archive; NAME links all of it into whatever uses it
# (whole archive), so that objects nothing calls by name, such as the classes that register
# themselves for interface files, are kept. Link NAME, never the archive itself.
function(pellwick_library name)
    cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "EXCLUDE;ONLY")
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
         "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    foreach(excluded IN LISTS ARG_EXCLUDE)
        list(REMOVE_ITEM sources "${CMAKE_CURRENT_SOURCE_DIR}/${excluded}")
    endforeach()
    if(ARG_ONLY)
        list(TRANSFORM ARG_ONLY PREPEND "${CMAKE_CURRENT_SOURCE_DIR}/" OUTPUT_VARIABLE sources)
    endif()
    set(compiled ${sources})
    list(FILTER compiled INCLUDE REGEX "\\.cpp$")
    if(compiled)
        add_library(${name}_archive STATIC ${sources})
        target_include_directories(${name}_archive PUBLIC "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name}_archive PUBLIC ${ARG_UNPARSED_ARGUMENTS})
        add_library(${name} INTERFACE)
        target_link_libraries(${name} INTERFACE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}_archive>")
    else() # a folder of headers only, or whose first file is still to come
        add_library(${name} INTERFACE)
        target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
        target_link_libraries(${name} INTERFACE ${ARG_UNPARSED_ARGUMENTS})
    endif()
endfunction()

# pellwick_test(NAME DEPS...): one GoogleTest program per tests/ folder; every test in it is a
# CTest test, run headless in its own process, labelled with the folder (test_app: app).
function(pellwick_test name)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp"
         "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    if(NOT sources)
        return()
    endif()
    add_executable(${name} ${sources})
    target_link_libraries(${name} PRIVATE pellwick_testsupport ${ARGN})
    target_compile_definitions(${name} PRIVATE
        PELLWICK_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}"
        PELLWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
        PELLWICK_BINARY_DIR="${PROJECT_BINARY_DIR}")
    # The environment goes in through the test launcher: CMake 3.25 drops all but the first
    # entry of an ENVIRONMENT list handed to gtest_discover_tests.
    set_target_properties(${name} PROPERTIES
        CROSSCOMPILING_EMULATOR "env;${PELLWICK_TEST_ENVIRONMENT}")
    string(REGEX REPLACE "^test_" "" label ${name})
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300 LABELS ${label})
    # And the whole program at once, its tests in an order shuffled from a fixed seed: a test
    # that passes only in a process of its own, or only after some other, fails here.
    add_test(NAME ${label}.WholeProgramShuffled
             COMMAND ${name} --gtest_shuffle --gtest_random_seed=${PELLWICK_TEST_SHUFFLE_SEED})
    set_tests_properties(${label}.WholeProgramShuffled PROPERTIES LABELS whole TIMEOUT 900)
endfunction()

# pellwick_bench(NAME SOURCE DEPS... [EACH BENCHMARKS...]): one Google Benchmark program. With the
# tests, CTest runs it as test bench.AREA: each benchmark for a moment, so that one that no longer
# runs fails the tests. No timing is judged there. With EACH, every benchmark named runs in a
# process of its own instead, as test bench.AREA.BENCHMARK.
function(pellwick_bench name source)
    cmake_parse_arguments(PARSE_ARGV 2 ARG "" "" "EACH")
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE pellwick_benchsupport ${ARG_UNPARSED_ARGUMENTS})
    target_compile_definitions(${name} PRIVATE PELLWICK_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
    if(NOT PELLWICK_TESTS)
        return()
    endif()
    string(REGEX REPLACE "^bench_" "bench." test ${name})
    if(NOT ARG_EACH)
        add_test(NAME ${test} COMMAND ${name} --benchmark_min_time=0.000001)
    endif()
    set(tests ${test})
    foreach(benchmark IN LISTS ARG_EACH)
        list(APPEND tests ${test}.${benchmark})
        add_test(NAME ${test}.${benchmark} COMMAND ${name} --benchmark_min_time=0.000001
            "--benchmark_filter=^${benchmark}(/|$)")
    endforeach()
    if(ARG_EACH)
        list(REMOVE_AT tests 0)
    endif()
    set_tests_properties(${tests} PROPERTIES LABELS bench TIMEOUT 300
        ENVIRONMENT QT_QPA_PLATFORM=offscreen)
endfunction()

# pellwick_fuzz(NAME SOURCE DEPS...): one libFuzzer target.
function(pellwick_fuzz name source)
    add_executable(${name} ${source})
    target_link_libraries(${name} PRIVATE ${ARGN})
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endfunction()
