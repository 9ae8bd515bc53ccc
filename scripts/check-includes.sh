#!/usr/bin/env bash
# Fails on any #include against the layer order of docs/architecture.md, naming the file, the
# line and the rule. The rules:
# - A platform module includes only itself and the modules listed for it below.
# - A game folder includes platform/ (not platform/sdl) and the game folders at or before its
#   place in the order; match/ and lobby/ share one place (one library).
# - platform/ never includes game code, app/, tests/ or bench/; no game folder includes app/,
#   tests/ or bench/; app/ includes no tests/ or bench/.
# - SDL, Box2D, ENet and hiredis headers appear only in the platform module built on each
#   (platform/sdl, platform/physics, platform/net, platform/directory) and in app/, tests/,
#   bench/ and fuzz/.
# - The tests of a platform module (tests/<module>) include no game code and no app/.
set -euo pipefail
cd "$(dirname "$0")/.."

roots=()
for root in platform match lobby scenery heroes minigames app tests bench fuzz; do
    [ -d "$root" ] && roots+=("$root")
done

grep -rnHE --include='*.h' --include='*.hpp' --include='*.cpp' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${roots[@]}" |
    awk '
BEGIN {
    # Platform modules and the other modules each may include.
    uses["engine"] = ""
    uses["physics"] = "engine"
    uses["input"] = "engine"
    uses["render"] = "engine"
    uses["audio"] = "engine"
    uses["device"] = "engine"
    uses["net"] = "engine physics"
    uses["directory"] = "engine"
    uses["ui"] = "engine input render"
    uses["services"] = "engine device"
    uses["sdl"] = "engine input render audio ui device"
    # Game folders in their order; a folder may include those of the same or a lower place.
    place["match"] = 1
    place["lobby"] = 1
    place["scenery"] = 2
    place["heroes"] = 3
    place["minigames"] = 4
    # The platform module built on each third-party backend.
    backend["SDL"] = "sdl"
    backend["Box2D"] = "physics"
    backend["ENet"] = "net"
    backend["hiredis"] = "directory"
    failed = 0
}

function fail(message) {
    printf "%s:%s: #include %s: %s\n", file, line, target, message
    failed = 1
}

# The backend an included path belongs to, or "".
function backendOf(path) {
    if (path ~ /^SDL2?\// || path ~ /^SDL[A-Za-z0-9_]*\.h$/) return "SDL"
    if (path ~ /^box2d\//) return "Box2D"
    if (path ~ /^enet\//) return "ENet"
    if (path ~ /^hiredis\//) return "hiredis"
    return ""
}

function allowedModule(module, other,    list, n, i) {
    if (module == other) return 1
    n = split(uses[module], list, " ")
    for (i = 1; i <= n; ++i) {
        if (list[i] == other) return 1
    }
    return 0
}

{
    # grep gives "path:line:text".
    split($0, parts, ":")
    file = parts[1]
    line = parts[2]
    text = substr($0, length(file) + length(line) + 3)
    if (!match(text, /[<"][^>"]+[>"]/)) next
    target = substr(text, RSTART, RLENGTH)
    path = substr(target, 2, RLENGTH - 2)

    n = split(file, from, "/")
    top = from[1]
    split(path, to, "/")
    targetTop = (path ~ /\//) ? to[1] : ""
    lib = backendOf(path)

    if (top == "platform") {
        module = from[2]
        if (!(module in uses)) {
            fail("platform/" module " has no rule; add it to scripts/check-includes.sh and docs/architecture.md")
        } else if (lib != "" && backend[lib] != module) {
            fail(lib " headers belong to platform/" backend[lib] " alone")
        } else if (targetTop in place || targetTop == "app" || targetTop == "tests" || targetTop == "bench") {
            fail("platform/ never includes " targetTop "/")
        } else if (targetTop == "platform" && !allowedModule(module, to[2])) {
            fail("platform/" module " may include only " (uses[module] == "" ? "itself" : uses[module]))
        }
    } else if (top in place) {
        if (lib != "") {
            fail("game code never includes " lib " headers; use the platform module over it")
        } else if (targetTop == "app" || targetTop == "tests" || targetTop == "bench") {
            fail("game code never includes " targetTop "/")
        } else if (targetTop == "platform" && to[2] == "sdl") {
            fail("game code never includes platform/sdl; only the app links it")
        } else if (targetTop in place && place[targetTop] > place[top]) {
            fail(top "/ comes before " targetTop "/ in the game order and may not include it")
        }
    } else if (top == "app") {
        if (targetTop == "tests" || targetTop == "bench") {
            fail("app/ never includes " targetTop "/")
        }
    } else if (top == "tests" && (from[2] in uses)) {
        if (targetTop in place || targetTop == "app") {
            fail("tests of platform/" from[2] " never include " targetTop "/")
        }
    }
}

END {
    if (failed) {
        print "Include order broken: see docs/architecture.md" > "/dev/stderr"
        exit 1
    }
}
'
