#!/usr/bin/env bash
# Builds and runs the game: the game window when a display is available, otherwise a headless
# match against bots. Arguments are passed on to `fourfold` (see `bash scripts/run.sh --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFOURFOLD_TESTS=OFF -DFOURFOLD_BENCH=OFF >/dev/null
cmake --build build/release -j "$jobs" --target fourfold

args=("$@")
# Without arguments that choose what to do: with a display, the game window; without one, a
# headless match against bots that prints its progress. Either plays the mini-game scenes that
# exist so far.
choose=0
for a in "${args[@]}"; do
    case "$a" in --headless|--check-assets|--version|-h|--help) choose=1 ;; esac
done
if [ "$choose" -eq 0 ]; then
    # The mini-game scenes made so far.
    scenes=GameScene_ClickRaceShort,GameScene_GhostRun,GameScene_CollectStars
    scenes+=,GameScene_CollectStarsJumping,GameScene_CollectApples,GameScene_AvoidBombs
    scenes+=,GameScene_FallingBlocks,GameScene_Rockets,GameScene_RunAwayFromTank
    scenes+=,GameScene_Football,GameScene_IceRun,GameScene_MathClass,GameScene_CountingStars
    scenes+=,GameScene_Arrows,GameScene_RunAndJump,GameScene_JumpUp,GameScene_InverseRun
    scenes+=,GameScene_JumpRightSide,GameScene_LabirintRun,GameScene_AvoidPlayerWithHummer
    scenes=(--only "$scenes")
    if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
        args=("${scenes[@]}" "${args[@]}")
    else
        args=(--headless --bots "${scenes[@]}" "${args[@]}")
    fi
fi
exec ./build/release/app/fourfold/fourfold "${args[@]}"
