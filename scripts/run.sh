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
# Without arguments that choose what to do, play a headless match: without a display that is
# the main job; with one, it stands in until the game window exists. The default match plays
# the mini-game scenes that exist so far.
choose=0
for a in "${args[@]}"; do
    case "$a" in --headless|--check-assets|--version|-h|--help) choose=1 ;; esac
done
if [ "$choose" -eq 0 ]; then
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        echo "The game window is not built yet; playing a headless match instead." >&2
    fi
    scenes=GameScene_ClickRaceShort,GameScene_GhostRun,GameScene_CollectStars
    scenes+=,GameScene_CollectStarsJumping,GameScene_CollectApples,GameScene_AvoidBombs
    scenes+=,GameScene_FallingBlocks,GameScene_Rockets,GameScene_RunAwayFromTank
    scenes+=,GameScene_Football,GameScene_IceRun
    args=(--headless --bots --only "$scenes" "${args[@]}")
fi
exec ./build/release/app/fourfold/fourfold "${args[@]}"
