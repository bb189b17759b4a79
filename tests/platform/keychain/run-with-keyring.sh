#!/usr/bin/env bash
# Runs a keychain test binary on a private D-Bus session bus, in a home folder of its own, with
# or without a Secret Service (an unlocked gnome-keyring-daemon) on that bus.
#   run-with-keyring.sh --keyring|--no-keyring TEST-BINARY [ARGS...]
# Exits 77 (skipped) when dbus-run-session or, for --keyring, gnome-keyring-daemon is missing.
set -euo pipefail

mode="$1"
shift
command -v dbus-run-session >/dev/null || { echo "SKIPPED: no dbus-run-session"; exit 77; }
if [ "$mode" = --keyring ] && ! command -v gnome-keyring-daemon >/dev/null; then
    echo "SKIPPED: no gnome-keyring-daemon"
    exit 77
fi

home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run" XDG_CURRENT_DESKTOP=GNOME ZELTO_KEYCHAIN_HOME="$home"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset DISPLAY WAYLAND_DISPLAY GNOME_KEYRING_CONTROL

# A session bus that starts no service on demand: what answers is what this script starts.
config="$home/session.conf"
cat >"$config" <<CONF
<busconfig>
  <type>session</type>
  <listen>unix:dir=$home</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF

if [ "$mode" = --keyring ]; then
    export ZELTO_KEYCHAIN_EXPECTED=1
    exec dbus-run-session --config-file="$config" -- bash -c '
        printf "keyring-test" | gnome-keyring-daemon --foreground --unlock \
            --components=secrets >/dev/null &
        daemon=$!
        trap "kill $daemon 2>/dev/null; wait $daemon 2>/dev/null" EXIT
        # The daemon takes its name on the bus a moment after it started.
        for _ in $(seq 100); do
            if dbus-send --session --print-reply --dest=org.freedesktop.DBus \
                /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner \
                string:org.freedesktop.secrets 2>/dev/null | grep -q "boolean true"; then
                "$@"
                exit
            fi
            sleep 0.1
        done
        echo "run-with-keyring: the keyring daemon did not come up" >&2
        exit 1' inner "$@"
fi
export ZELTO_KEYCHAIN_EXPECTED=0
exec dbus-run-session --config-file="$config" -- "$@"
