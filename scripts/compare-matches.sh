#!/usr/bin/env bash
# Checks that a change leaves every match as it was: plays the headless full-rules match of
# seeds 1..N (default 50) with the game built from this tree and with the game built from a
# reference commit, and compares the JSON summaries byte for byte.
#
#     bash scripts/compare-matches.sh REF [SEEDS]     # e.g. scripts/compare-matches.sh main
#
# The reference is exported into build/reference/<commit>/ (kept, so a second run reuses its
# build and its summaries); this tree builds in build/compare. Exits non-zero on any difference and
# names the seeds that differ.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:?usage: compare-matches.sh REF [SEEDS]}
seeds=${2:-50}
commit=$(git rev-parse --verify "$ref^{commit}")
jobs=$(nproc)

build_game() {
    local source=$1 dir=$2
    cmake -S "$source" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOURFOLD_TESTS=OFF \
        -DFOURFOLD_BENCH=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$dir" -j "$jobs" --target fourfold >/dev/null
}

# Writes the summaries of seeds 1..$seeds of the game `binary` into the folder `out`.
play_seeds() {
    local binary=$1 assets=$2 out=$3
    mkdir -p "$out"
    seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
        "'$binary' --headless --bots --seed {} --json --assets '$assets' > '$out/seed-{}.json' 2> '$out/seed-{}.log'"
}

reference=build/reference/$commit
if [ ! -f "$reference/summaries/seed-$seeds.json" ]; then
    echo "== reference $commit"
    mkdir -p "$reference/source"
    git archive "$commit" | tar -x -C "$reference/source"
    build_game "$reference/source" "$reference/build"
    play_seeds "$reference/build/app/fourfold/fourfold" "$reference/source/assets" "$reference/summaries"
fi

echo "== this tree"
build_game . build/compare
current=build/compare/summaries
rm -rf "$current"
play_seeds ./build/compare/app/fourfold/fourfold assets "$current"

differ=()
for seed in $(seq 1 "$seeds"); do
    cmp -s "$reference/summaries/seed-$seed.json" "$current/seed-$seed.json" || differ+=("$seed")
done
if [ ${#differ[@]} -gt 0 ]; then
    echo "seeds that play differently from $commit: ${differ[*]}"
    exit 1
fi
echo "seeds 1..$seeds play identically to $commit"
