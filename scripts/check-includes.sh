#!/usr/bin/env bash
# Fails on any #include against the layer order of docs/architecture.md that the build itself
# cannot refuse, naming the file, the line and the rule. Each library compiles against the include
# roots of the libraries it links alone (cmake/Layers.cmake), so the build already refuses a
# library's include of a library it may not use, of game code, app/, tests/ or bench/. What is
# left here:
# - An include names its path from the tree's root and never climbs with "..": a path relative
#   to the including file would reach the source tree around the include roots.
# - An include names a header, never a source file: a library's sources are its own, though its
#   include root links whole folders.
# - SDL, Box2D, ENet and hiredis headers appear only in the platform module built on each
#   (platform/sdl, platform/physics, platform/net/service, platform/directory) and in app/,
#   tests/, bench/ and fuzz/: they sit on the system's include path, which every target sees.
# - The tests of a platform module (tests/<module>) include no game code and no app/: a test
#   binary sees what it links, and this holds a platform module's tests to platform code even
#   where their links would allow more.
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
    # The platform modules, whose tests may not include game code.
    split("engine physics input render audio device net directory ui services sdl", names, " ")
    for (i in names) module[names[i]] = 1
    # Game folders.
    split("match lobby scenery heroes minigames", names, " ")
    for (i in names) game[names[i]] = 1
    # The platform folder built on each third-party backend.
    backend["SDL"] = "platform/sdl/"
    backend["Box2D"] = "platform/physics/"
    backend["ENet"] = "platform/net/service/"
    backend["hiredis"] = "platform/directory/"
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

{
    # grep gives "path:line:text".
    split($0, parts, ":")
    file = parts[1]
    line = parts[2]
    text = substr($0, length(file) + length(line) + 3)
    if (!match(text, /[<"][^>"]+[>"]/)) next
    target = substr(text, RSTART, RLENGTH)
    path = substr(target, 2, RLENGTH - 2)

    split(file, from, "/")
    top = from[1]
    split(path, to, "/")
    targetTop = (path ~ /\//) ? to[1] : ""
    lib = backendOf(path)

    if (path ~ /(^|\/)\.\.(\/|$)/) {
        fail("an include names its path from the root of the tree, never with \"..\"")
    } else if (path ~ /\.(cpp|cc|cxx)$/) {
        fail("an include names a header, never a source file")
    } else if (lib != "" && (top == "platform" || top in game) && index(file, backend[lib]) != 1) {
        fail(lib " headers belong to " backend[lib] " alone")
    } else if (top == "tests" && (from[2] in module) && (targetTop in game || targetTop == "app")) {
        fail("tests of platform/" from[2] " never include " targetTop "/")
    }
}

END {
    if (failed) {
        print "Include order broken: see docs/architecture.md" > "/dev/stderr"
        exit 1
    }
}
'
