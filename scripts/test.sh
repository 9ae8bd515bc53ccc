#!/usr/bin/env bash
# The test suite: checks the include order (scripts/check-includes.sh), builds with warnings as
# errors and runs every test twice, plainly and under AddressSanitizer + UndefinedBehaviorSanitizer;
# checks the installed tree and the Debian packages (scripts/check-install.sh); then a bounded
# fuzz run of the decoders.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
# Both builds keep line tables only (-g1): enough for sanitizer reports and backtraces, and far
# cheaper to compile and link than full debug information; lld links.
linker=(-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld
        -DCMAKE_MODULE_LINKER_FLAGS=-fuse-ld=lld)

# Both builds compile in unity batches (FOURFOLD_UNITY), which parses the shared headers once
# per batch instead of once per file.
build_and_test() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja -DFOURFOLD_WERROR=ON -DFOURFOLD_UNITY=ON "$@" >/dev/null
    cmake --build "$dir" -j "$jobs"
    run_tests "$dir"
}

# The real-time tests (label "realtime": real processes and timed waits, mostly asleep) run in a
# ctest of their own beside the others, two per core, so that the cores keep working while they
# wait; their report follows the others'.
run_tests() {
    local dir=$1 status=0 realtime
    local ctest=(ctest --test-dir "$dir" --output-on-failure --timeout 300)
    "${ctest[@]}" -j $((jobs * 2)) -L realtime >"$dir/realtime-tests.log" 2>&1 &
    realtime=$!
    "${ctest[@]}" -j "$jobs" -LE realtime || status=1
    wait "$realtime" || status=1
    echo "-- the real-time tests"
    cat "$dir/realtime-tests.log"
    return "$status"
}

echo "== include order"
bash scripts/check-includes.sh
echo "== plain build and tests"
build_and_test build/ci -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "${linker[@]}"
echo "== asset check"
./build/ci/app/fourfold/fourfold --check-assets
echo "== install and packages"
bash scripts/check-install.sh build/ci
echo "== ASan + UBSan build and tests"
# The sanitized tree is optimised lightly (-O1): its tests then take a fifth of the time they
# take unoptimised, for a third more compile time. GCC 12 reports false maybe-uninitialized
# errors in <regex> with the sanitizers at -O1, so that warning is left to the plain build.
# Each test binary runs as four processes (FOURFOLD_TEST_SHARDS), not one per test case.
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    build_and_test build/asan -DCMAKE_BUILD_TYPE=Debug -DFOURFOLD_SANITIZE=ON -DFOURFOLD_BENCH=OFF \
    "-DCMAKE_CXX_FLAGS_DEBUG=-O1 -g1 -Wno-maybe-uninitialized" -DFOURFOLD_TEST_SHARDS=4 \
    "${linker[@]}"
if [ -f scripts/fuzz.sh ]; then
    echo "== bounded fuzzing"
    bash scripts/fuzz.sh
fi
echo "== all green"
