#!/usr/bin/env bash
# Checks what a user installs: `cmake --install` of a built tree (default build/ci) into a
# temporary prefix, the installed game playing a match against bots from / with an empty
# environment (headless it loads no SDL library; without a display it opens its window module
# and falls back to the headless match), the desktop entry and metainfo by the freedesktop
# validators, the installed server starting as its systemd unit starts it (with its settings
# file, every setting commented out) and stopping cleanly on SIGTERM, and the two Debian
# packages of `cpack -G DEB` with the files each must carry and the settings file as a
# conffile. Leaves nothing behind.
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

echo "-- the installed server starts as its unit starts it and stops on SIGTERM with exit 0"
config=$prefix/etc/fourfold/fourfold-server.toml
[ -f "$config" ] || fail "no settings file $config"
if grep -E '^[a-z-]+ *=' "$config"; then
    fail "the installed settings file sets the lines above; each must be commented out"
fi
# Every documented line, taken in, is a setting the server accepts.
sed -E 's/^# ([a-z-]+ = )/\1/' "$config" >"$work/uncommented.toml"
grep -qE '^port = ' "$work/uncommented.toml" || fail "the settings file documents no port"
exec_start=$(sed -n 's/^ExecStart=//p' "$prefix/lib/systemd/system/fourfold-server.service")
[ "$exec_start" = "$prefix/bin/fourfold-server --config $config" ] ||
    fail "the unit does not start the installed server with its settings file: $exec_start"
# $1...: the server's command line; it must come up, then stop on SIGTERM with exit 0.
starts_and_stops() {
    env -i "$@" --port 0 --quiet >"$work/server.out" 2>&1 &
    local server=$!
    for _ in $(seq 50); do
        grep -q '^listening on' "$work/server.out" && break
        sleep 0.1
    done
    grep -q '^listening on' "$work/server.out" ||
        fail "the installed server did not start with $*: $(cat "$work/server.out")"
    kill -TERM "$server"
    wait "$server" || fail "the installed server exited with $? on SIGTERM"
}
# shellcheck disable=SC2086 # the unit's command line, split as systemd splits it
starts_and_stops $exec_start
starts_and_stops "$prefix/bin/fourfold-server" --config "$work/uncommented.toml"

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
        grep -qxF ".$path" "$work/files" || fail "$(basename "$package") lacks $path"
    done
}
holds "$game" /usr/bin/fourfold /usr/lib/fourfold/fourfold_window.so \
    /usr/share/fourfold/scenes/MainMenuScene.json /usr/share/fourfold/localisation/en.json \
    /usr/share/applications/$app_id.desktop /usr/share/metainfo/$app_id.metainfo.xml \
    /usr/share/icons/hicolor/256x256/apps/$app_id.png \
    /usr/share/icons/hicolor/scalable/apps/$app_id.svg /usr/share/man/man6/fourfold.6 \
    /usr/share/doc/fourfold/copyright
dpkg-deb -c "$game"
unit=/usr/lib/systemd/system/fourfold-server.service
package_config=/etc/fourfold/fourfold-server.toml
holds "$server" /usr/bin/fourfold-server $unit $package_config \
    /usr/share/man/man6/fourfold-server.6 /usr/share/doc/fourfold-server/copyright
dpkg-deb -c "$server"
# The settings file is the host's once installed: an upgrade keeps what the host changed.
dpkg-deb -I "$server" conffiles | grep -qxF $package_config ||
    fail "$package_config is not a conffile of $(basename "$server")"
dpkg-deb --fsys-tarfile "$server" | tar -xO ".$unit" |
    grep -qxF "ExecStart=/usr/bin/fourfold-server --config $package_config" ||
    fail "the packaged unit does not start /usr/bin/fourfold-server with $package_config"
if dpkg-deb -c "$server" | grep -qE '\./usr/(bin/fourfold$|share/fourfold/)'; then
    fail "the server package carries the game"
fi
if dpkg-deb -f "$server" Depends | grep -q sdl; then
    fail "the server package depends on SDL: $(dpkg-deb -f "$server" Depends)"
fi
echo "-- install checks passed"
