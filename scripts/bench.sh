#!/usr/bin/env bash
# Runs the benchmarks: `scripts/bench.sh` runs all, `scripts/bench.sh window` only the game
# window's, `scripts/bench.sh server` only the server load benchmark (extra arguments go to
# it, e.g. --steps 250,500 --seconds 5 --server-cpu 0), `scripts/bench.sh foreign-join` only the
# time of a join at the wrong server of a cluster (--listed 10,2000 --joins 300),
# `scripts/bench.sh cluster` the server load over 1, 2, 4 and 8 servers sharing one Redis and then
# the foreign join (its arguments go to the load, e.g. --cluster 1,2 --steps 100,200 --seconds 2
# for a short run; JOINS=100 measures fewer foreign joins);
# measure on a quiet machine, median of 3 runs.
# Builds in build/bench (release with debug info); results go to stdout.
set -euo pipefail
cd "$(dirname "$0")/.."
which=${1:-all}
[ $# -gt 0 ] && shift
jobs=${JOBS:-$(nproc)}
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFOURFOLD_TESTS=OFF >/dev/null
cmake --build build/bench -j "$jobs"

run_bench() {
    local name=$1 binary=$2
    if [ "$which" = all ] || [ "$which" = "$name" ]; then
        echo "== $name"
        "$binary" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
    fi
}
run_bench engine ./build/bench/bench/engine/engine_bench
run_bench invoker ./build/bench/bench/engine/invoker_bench
run_bench physics ./build/bench/bench/physics/physics_bench
run_bench heroes ./build/bench/bench/heroes/heroes_bench
run_bench match ./build/bench/bench/match/match_bench
run_bench minigames ./build/bench/bench/minigames/minigames_bench
run_bench service ./build/bench/bench/service/service_bench
run_bench directory ./build/bench/bench/directory/directory_bench
run_bench window ./build/bench/bench/window/window_bench
if [ "$which" = all ] || [ "$which" = foreign-join ]; then
    echo "== foreign join (a join by code at one server of a Redis directory, into a room on another)"
    ./build/bench/bench/server/foreign_join "$@"
fi
if [ "$which" = all ] || [ "$which" = server ]; then
    echo "== server load (rooms of 4 clients, loopback)"
    # Raised priority (when allowed) keeps other work on a shared machine out of the figures.
    nice -n -15 true 2>/dev/null && prio="nice -n -15" || prio=""
    $prio ./build/bench/bench/server/server_load "$@"
fi
if [ "$which" = cluster ]; then
    echo "== cluster load (rooms of 4 clients over servers sharing one Redis directory, loopback)"
    defaults=()
    [[ " $* " == *" --cluster "* ]] || defaults+=(--cluster 1,2,4,8)
    [[ " $* " == *" --server-cpu "* ]] || defaults+=(--server-cpu 0)
    nice -n -15 true 2>/dev/null && prio="nice -n -15" || prio=""
    $prio ./build/bench/bench/server/server_load "${defaults[@]}" "$@"
    echo "== foreign join (a join by code at one server of a Redis directory, into a room on another)"
    ./build/bench/bench/server/foreign_join --listed 10,2000 --joins "${JOINS:-300}"
fi
