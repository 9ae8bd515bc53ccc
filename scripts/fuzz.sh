#!/usr/bin/env bash
# Bounded fuzzing of the message decoder: builds the libFuzzer target with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in build/fuzz, seeds it with the pinned byte form of every
# message kind, and runs it for FUZZ_SECONDS (default 60). Fails on any crash or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_BUILD_DIR:-build/fuzz}
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" \
    -DFOURFOLD_FUZZ=ON -DFOURFOLD_TESTS=OFF -DFOURFOLD_BENCH=OFF >/dev/null
cmake --build "$dir" --target decode_fuzzer -j "$jobs"

# Seeds: one file per line "Name hex" of the golden byte forms.
seeds="$dir/seeds"
corpus="$dir/corpus"
mkdir -p "$seeds" "$corpus"
while read -r name hex; do
    case "$name" in '' | '#'*) continue ;; esac
    printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')" >"$seeds/$name"
done <tests/net/codec/golden_messages.txt

"$dir/fuzz/decode_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 "$corpus" "$seeds"
