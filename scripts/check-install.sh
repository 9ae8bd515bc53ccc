#!/usr/bin/env bash
# Checks what a user installs: `cmake --install` of a built tree (default build/ci) into a
# temporary prefix, the installed game playing a match against bots from / with an empty
# environment (headless it loads no SDL library; without a display it opens its window module
# and falls back to the headless match), the desktop entry and metainfo by the freedesktop
# validators, the installed server stopping cleanly on SIGTERM, and the two Debian packages of
# `cpack -G DEB` with the files each must carry. Leaves nothing behind.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build/ci}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
app_id=org.fourfold.Fourfold

fail() {
    echo "check-install: $*" >&2
    exit 1
}

echo "-- cmake --install into $prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

echo "-- the installed game plays from / with an empty environment"
summary=$(cd / && env -i "$prefix/bin/fourfold" --headless --bots --games 1 --json)
grep -q '"end":"ResultScene"' <<<"$summary" || fail "the installed game did not finish: $summary"

echo "-- headless, the installed game loads no SDL; without a display it opens its window module"
(cd / && env -i LD_DEBUG=libs LD_DEBUG_OUTPUT="$work/libs" "$prefix/bin/fourfold" --headless \
    >/dev/null 2>&1) || true
if cat "$work"/libs.* | grep -q 'libSDL2'; then
    fail "the headless game loads SDL"
fi
# (SDL is told of a video driver that does not exist: some machines without a display still
# have one that starts.)
summary=$(cd / && env -i SDL_VIDEODRIVER=none "$prefix/bin/fourfold" --bots --games 1 --json \
    2>"$work/window.err")
grep -q '"end":"ResultScene"' <<<"$summary" || fail "without a display the game did not play"
grep -q '^fourfold: no display' "$work/window.err" ||
    fail "the installed window module does not load: $(cat "$work/window.err")"

echo "-- desktop entry and metainfo"
desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
for icon in 16x16 32x32 48x48 64x64 128x128 256x256 512x512; do
    [ -f "$prefix/share/icons/hicolor/$icon/apps/$app_id.png" ] || fail "no $icon icon"
done
for page in fourfold fourfold-server; do
    MANWIDTH=80 man -l "$prefix/share/man/man6/$page.6" >/dev/null ||
        fail "man page $page(6) does not read"
done

echo "-- the installed server stops on SIGTERM with exit 0"
env -i "$prefix/bin/fourfold-server" --port 0 --quiet >"$work/server.out" 2>&1 &
server=$!
for _ in $(seq 50); do
    grep -q '^listening on' "$work/server.out" && break
    sleep 0.1
done
grep -q '^listening on' "$work/server.out" || fail "the installed server did not start"
kill -TERM "$server"
wait "$server" || fail "the installed server exited with $? on SIGTERM"

echo "-- cpack -G DEB"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/packages" >/dev/null
game=$(ls "$work"/packages/fourfold_*.deb)
server=$(ls "$work"/packages/fourfold-server_*.deb)
# Each package's files, one path a line; $1 the package, then the paths it must hold.
holds() {
    local package=$1
    shift
    dpkg-deb -c "$package" | awk '{print $6}' >"$work/files"
    for path in "$@"; do
        grep -qxF "./usr/$path" "$work/files" || fail "$(basename "$package") lacks /usr/$path"
    done
}
holds "$game" bin/fourfold lib/fourfold/fourfold_window.so share/fourfold/scenes/MainMenuScene.json \
    share/fourfold/localisation/en.json share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/icons/hicolor/256x256/apps/$app_id.png \
    share/icons/hicolor/scalable/apps/$app_id.svg share/man/man6/fourfold.6 \
    share/doc/fourfold/copyright
dpkg-deb -c "$game"
holds "$server" bin/fourfold-server lib/systemd/system/fourfold-server.service \
    share/man/man6/fourfold-server.6 share/doc/fourfold-server/copyright
dpkg-deb -c "$server"
if dpkg-deb -c "$server" | grep -qE '\./usr/(bin/fourfold$|share/fourfold/)'; then
    fail "the server package carries the game"
fi
if dpkg-deb -f "$server" Depends | grep -q sdl; then
    fail "the server package depends on SDL: $(dpkg-deb -f "$server" Depends)"
fi
echo "-- install checks passed"
