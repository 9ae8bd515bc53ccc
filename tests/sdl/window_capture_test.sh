#!/usr/bin/env bash
# The game window under Xvfb: the autopilot plays the main menu (play with bots) and one click
# race with PNG captures, the run reaches "ResultScene", and the frames show the main menu, the
# hint panel, four heroes and the leaderboard.
# Skipped (exit 77) only when no Xvfb server can start on this machine.
set -uo pipefail
fourfold=$1
check=$2
out=$3
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "SKIPPED: xvfb-run is not installed (scripts/install-deps.sh installs it)"
    exit 77
fi
if ! xvfb-run -a -s "-screen 0 1280x720x24" true >/dev/null 2>&1; then
    echo "SKIPPED: the Xvfb server does not start on this machine"
    exit 77
fi
rm -rf "$out"
mkdir -p "$out"
log="$out/run.log"
# Under AddressSanitizer the system's display libraries (X11, GL drivers, D-Bus) leak at exit;
# leaks of the game's own code are found by the offscreen tests, which load none of them.
export ASAN_OPTIONS="${ASAN_OPTIONS:-}${ASAN_OPTIONS:+:}detect_leaks=0"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" "$fourfold" --autopilot --seed 3 \
    --games 1 --only GameScene_ClickRaceShort --capture "$out/frames" --capture-every 2 \
    >"$log" 2>&1
status=$?
cat "$log"
if [ "$status" -ne 0 ]; then
    echo "FAILED: fourfold exited with $status"
    exit 1
fi
if ! grep -q "^Match ended: ResultScene$" "$log"; then
    echo "FAILED: the run did not reach ResultScene"
    exit 1
fi
"$check" "$out/frames"
