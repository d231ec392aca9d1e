#!/usr/bin/env bash
# The README's commands in a row, on a small stand-in project that has the same options: the
# test command after the run command still builds and runs the tests, and a build without any
# test makes the test command fail rather than pass.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/scripts"
cp "$root"/scripts/{build,run,setup,test} "$work/scripts/"
cat >"$work/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.24)
project(StandIn LANGUAGES NONE)
foreach(option WERROR SANITIZE TSAN FUZZ BENCH TESTS)
    option(PELLWICK_${option} "" OFF)
endforeach()
option(STANDIN_WITHOUT_TESTS "" OFF)
file(WRITE "${PROJECT_BINARY_DIR}/pellwick" "#!/bin/sh\nexit 0\n")
file(CHMOD "${PROJECT_BINARY_DIR}/pellwick" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
add_custom_target(program ALL)
if(PELLWICK_TESTS)
    enable_testing()
    if(NOT STANDIN_WITHOUT_TESTS)
        add_test(NAME standin COMMAND true)
    endif()
endif()
CMAKE
cd "$work"
fail() {
    echo "$2"
    echo "FAILED: $1"
    exit 1
}

# A service setting in the environment: scripts/run starts no stand-in services.
PELLWICK_ANSWER_BASE_URL=http://127.0.0.1:9 scripts/run >/dev/null
out=$(scripts/test 2>&1) || fail "scripts/test fails after scripts/run" "$out"
grep -q "tests passed, 0 tests failed out of 1" <<<"$out" ||
    fail "scripts/test after scripts/run runs no test" "$out"

cmake -S . -B build -DSTANDIN_WITHOUT_TESTS=ON >/dev/null
if out=$(scripts/test 2>&1); then
    fail "scripts/test passes with no test to run" "$out"
fi
echo "passed"
