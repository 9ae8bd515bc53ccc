#!/usr/bin/env bash
# Bounded fuzzing of the message decoder: builds the libFuzzer target with clang, AddressSanitizer
# and UndefinedBehaviorSanitizer in build/fuzz, seeds it with the pinned byte form of every
# message kind, and runs it for FUZZ_SECONDS (default 60). Fails on any crash or sanitizer report.
# The target is built from the codec's own sources only, so the fuzz build does not depend on
# the rest of the tree compiling with clang.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
dir=${FUZZ_BUILD_DIR:-build/fuzz}
mkdir -p "$dir/obj" "$dir/seeds" "$dir/corpus"

sources=(
    platform/engine/Value.cpp
    platform/net/wire/ByteReader.cpp
    platform/net/wire/ByteWriter.cpp
    platform/net/wire/CustomTypes.cpp
    platform/net/wire/ValueCodec.cpp
    platform/net/wire/Protocol.cpp
    fuzz/QuietLog.cpp
    fuzz/DecodeFuzzer.cpp
)
flags=(-std=c++20 -O1 -g -I. -DSPDLOG_FMT_EXTERNAL -fno-omit-frame-pointer
       -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined)
objects=()
pids=()
for source in "${sources[@]}"; do
    object="$dir/obj/$(basename "$source" .cpp).o"
    objects+=("$object")
    clang++ "${flags[@]}" -c "$source" -o "$object" &
    pids+=($!)
done
for pid in "${pids[@]}"; do
    wait "$pid"
done
clang++ -fsanitize=fuzzer,address,undefined "${objects[@]}" -lfmt -o "$dir/decode_fuzzer"

# Seeds: one file per line "Name hex" of the golden byte forms.
while read -r name hex; do
    case "$name" in '' | '#'*) continue ;; esac
    printf '%b' "$(printf '%s' "$hex" | sed 's/../\\x&/g')" >"$dir/seeds/$name"
done <tests/net/codec/golden_messages.txt

"$dir/decode_fuzzer" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -print_final_stats=1 "$dir/corpus" "$dir/seeds"
