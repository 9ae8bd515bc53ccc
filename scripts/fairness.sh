#!/usr/bin/env bash
# How fair each mini-game is between seats: plays every scene alone over seeds 1..N (default 60)
# with a bot in every seat and prints, per scene, each seat's share of round wins (the seats
# with the round's highest gain win it; a tie shares the win) and how often each seat is out
# first (seats put out in the same frame share it). In the hammer game the single side's share is printed too. Rows outside the bounds
# (a seat's share outside 15%-35%, the single side's outside 35%-65%, a seat out first in more
# than 40% of rounds) are marked with '!'.
#
# With --autopilot the autopilot plays seat 1 against three bots instead, and the table shows
# how often it wins (a share above 40% is marked).
#
# Usage: bash scripts/fairness.sh [--seeds N] [--jobs J] [--bot-level easy|normal|hard]
#                                 [--autopilot] [--only A,B] [--bin PATH]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
seeds=60
jobs=6
level=normal
autopilot=0
only=""
bin="${FOURFOLD_BIN:-$root/build/ci/app/fourfold/fourfold}"
while [[ $# -gt 0 ]]; do
    case "$1" in
        --seeds) seeds="$2"; shift 2 ;;
        --jobs) jobs="$2"; shift 2 ;;
        --bot-level) level="$2"; shift 2 ;;
        --autopilot) autopilot=1; shift ;;
        --only) only="$2"; shift 2 ;;
        --bin) bin="$2"; shift 2 ;;
        *) echo "fairness.sh: unknown argument $1" >&2; exit 2 ;;
    esac
done
if [[ ! -x "$bin" ]]; then
    echo "fairness.sh: no game at $bin; build it first (or pass --bin)" >&2
    exit 1
fi

if [[ -n "$only" ]]; then
    scenes="${only//,/ }"
else
    scenes="$(cd "$root/assets/scenes" && ls GameScene_*.json | sed 's/\.json$//')"
fi
export FAIR_BIN="$bin" FAIR_LEVEL="$level" FAIR_OUT
FAIR_OUT="$(mktemp -d)"
trap 'rm -rf "$FAIR_OUT"' EXIT
FAIR_SEATS="--bots-only"
if [[ "$autopilot" == 1 ]]; then
    FAIR_SEATS=""
fi
export FAIR_SEATS
# One process per scene and seed, run side by side; a run that fails leaves no report.
for scene in $scenes; do
    for seed in $(seq 1 "$seeds"); do
        echo "$scene" "$seed"
    done
done | xargs -P "$jobs" -n 2 sh -c '"$FAIR_BIN" --headless --bots --json $FAIR_SEATS \
    --bot-level "$FAIR_LEVEL" --only "$0" --seed "$1" > "$FAIR_OUT/$0.$1.json" 2> /dev/null \
    || true'

python3 - "$FAIR_OUT" "$autopilot" "$level" $scenes <<'EOF'
import json, os, sys

folder, autopilot, level, scenes = sys.argv[1], sys.argv[2] == "1", sys.argv[3], sys.argv[4:]
who = "the autopilot in seat 1 against {} bots".format(level) if autopilot else \
    "{} bots in every seat".format(level)
print("Fairness: {}; win share per seat (ties share), out first per seat".format(who))
header = "{:<36} {:>5} {:>23} {:>23}".format("scene", "rounds", "win share 1/2/3/4 %",
                                            "out first 1/2/3/4 %")
print(header + ("  single %" if not autopilot else ""))
marked = 0
for scene in scenes:
    wins = [0.0] * 4
    first = [0.0] * 4
    single = 0.0
    singles = 0
    rounds = 0
    for name in os.listdir(folder):
        if not name.startswith(scene + "."):
            continue
        try:
            with open(os.path.join(folder, name)) as f:
                report = json.load(f)
        except (OSError, ValueError):
            continue
        for r in report.get("rounds", []):
            scores = r["scores"]
            best = max(s["last"] for s in scores)
            winners = [s["seat"] for s in scores if s["last"] == best]
            for seat in winners:
                wins[seat - 1] += 1.0 / len(winners)
            if r.get("out"):
                for seat in r["out"][0]:
                    first[seat - 1] += 1.0 / len(r["out"][0])
            sides = [s["seat"] for s in scores if s.get("team") == 2]
            teams = {s.get("team") for s in scores}
            if len(sides) == 1 and teams == {1, 2}:
                singles += 1
                single += 1.0 if sides[0] in winners and len(winners) == 1 else 0.0
            rounds += 1
    if rounds == 0:
        print("{:<36} no round finished".format(scene))
        marked += 1
        continue
    share = [100.0 * w / rounds for w in wins]
    out_first = [100.0 * n / rounds for n in first]
    bad = any(o > 40.0 for o in out_first)
    extra = ""
    if autopilot:
        bad = share[0] > 40.0
    elif singles:
        single_share = 100.0 * single / singles
        extra = "  {:>5.0f}".format(single_share)
        bad = bad or not 35.0 <= single_share <= 65.0
    else:
        bad = bad or any(not 15.0 <= s <= 35.0 for s in share)
    marked += bad
    print("{:<36} {:>5} {:>23} {:>23}{}{}".format(
        scene, rounds, "/".join("{:.0f}".format(s) for s in share),
        "/".join("{:.0f}".format(o) for o in out_first), extra, "  !" if bad else ""))
print("{} scene(s) outside the bounds".format(marked))
EOF
