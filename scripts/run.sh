#!/usr/bin/env bash
# Builds and runs the game: the game window when a display is available, otherwise a headless
# match against bots. Arguments are passed on to `fourfold` (see `bash scripts/run.sh --help`);
# the game runs in the folder the script was started from, so relative paths (--assets DIR)
# mean what they say there.
set -euo pipefail
checkout="$(cd "$(dirname "$0")/.." && pwd)"
bash "$checkout/scripts/install-deps.sh"
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4

cmake -S "$checkout" -B "$checkout/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFOURFOLD_TESTS=OFF -DFOURFOLD_BENCH=OFF >/dev/null
cmake --build "$checkout/build/release" -j "$jobs" --target fourfold

args=("$@")
# Without arguments that choose what to do: with a display, the game window; without one, a
# headless match against bots that prints its progress.
choose=0
for a in "${args[@]}"; do
    case "$a" in --headless|--check-assets|--version|-h|--help) choose=1 ;; esac
done
if [ "$choose" -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    args=(--headless --bots "${args[@]}")
fi
exec "$checkout/build/release/app/fourfold/fourfold" "${args[@]}"
