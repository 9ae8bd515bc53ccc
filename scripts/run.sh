#!/usr/bin/env bash
# Builds and runs the game: a window when a display is available, otherwise a headless match
# against bots. Arguments are passed on to `fourfold` (see `bash scripts/run.sh --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFOURFOLD_TESTS=OFF -DFOURFOLD_BENCH=OFF >/dev/null
cmake --build build/release -j "$jobs" --target fourfold

args=("$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    # No display: play headless unless the arguments already choose what to do.
    choose=0
    for a in "${args[@]}"; do
        case "$a" in --headless|--check-assets|--version|-h|--help) choose=1 ;; esac
    done
    # The default match plays the mini-game scenes that exist so far.
    [ "$choose" -eq 0 ] && args=(--headless --bots \
        --only GameScene_ClickRaceShort,GameScene_GhostRun "${args[@]}")
fi
exec ./build/release/app/fourfold/fourfold "${args[@]}"
