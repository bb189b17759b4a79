#!/usr/bin/env bash
# Runs a Bonjour test binary against a private avahi-daemon on a private D-Bus system bus, inside
# a network namespace of its own whose only links are one veth pair with both ends inside, so no
# mDNS packet reaches the machine's real interfaces.
#
#   run-in-namespace.sh TEST-BINARY [ARGS...]   as root; exits 77 (skipped) where that cannot be
#   run-in-namespace.sh --daemon stop|start     used by the test binary, inside the namespace
set -euo pipefail

readonly skip_code=77
readonly self="$(readlink -f "${BASH_SOURCE[0]}")"
readonly bus_socket=/run/dbus/system_bus_socket
readonly links=(zbv0 zbv1)
readonly addresses=(10.213.0.1/24 10.213.0.2/24)
readonly wait_steps=100 # of 0.1 s: a daemon that is not up in 10 s is not coming

skip() {
    echo "SKIPPED: $*"
    exit "$skip_code"
}

fail() {
    echo "run-in-namespace: $*" >&2
    exit 1
}

# True when the private bus answers and, given a name, that name has an owner.
bus_has() {
    local reply
    reply="$(DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus_socket" dbus-send --system --print-reply \
        --reply-timeout=1000 --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner "string:${1:-org.freedesktop.DBus}" 2>/dev/null)" ||
        return 1
    [[ "$reply" == *"boolean true"* ]]
}

# Waits until `check ARGS` succeeds, or gives up when the process PID has died or time is up.
wait_until() {
    local pid="$1"
    shift
    for ((step = 0; step < wait_steps; step++)); do
        "$@" && return 0
        kill -0 "$pid" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

start_avahi() {
    local work="$1"
    avahi-daemon --no-drop-root --no-chroot --no-proc-title --no-rlimits \
        -f "$work/avahi-daemon.conf" </dev/null >>"$work/avahi.log" 2>&1 &
    echo $! >"$work/avahi.pid"
    wait_until "$!" bus_has org.freedesktop.Avahi || {
        cat "$work/avahi.log" >&2
        fail "avahi-daemon did not come up"
    }
}

stop_avahi() {
    local work="$1" pid
    pid="$(cat "$work/avahi.pid" 2>/dev/null)" || return 0
    kill "$pid" 2>/dev/null || return 0
    for ((step = 0; step < wait_steps; step++)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null || true
    # The bus drops the name when the process is gone; wait for that, so clients see it gone.
    for ((step = 0; step < wait_steps; step++)); do
        bus_has org.freedesktop.Avahi || break
        sleep 0.1
    done
    rm -f "$work/avahi.pid"
}

write_configs() {
    local work="$1"
    # The stock system bus policy, plus whatever the installed services add (avahi's among them).
    cat >"$work/dbus.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$bus_socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <deny own="*"/>
    <deny send_type="method_call"/>
    <allow send_type="signal"/>
    <allow send_requested_reply="true" send_type="method_return"/>
    <allow send_requested_reply="true" send_type="error"/>
    <allow receive_type="method_call"/>
    <allow receive_type="method_return"/>
    <allow receive_type="error"/>
    <allow receive_type="signal"/>
    <allow send_destination="org.freedesktop.DBus" send_interface="org.freedesktop.DBus"/>
    <allow send_destination="org.freedesktop.DBus"
           send_interface="org.freedesktop.DBus.Introspectable"/>
    <allow send_destination="org.freedesktop.DBus"
           send_interface="org.freedesktop.DBus.Properties"/>
  </policy>
  <includedir>/usr/share/dbus-1/system.d</includedir>
</busconfig>
EOF
    local allowed
    allowed="$(IFS=,; echo "${links[*]}")"
    cat >"$work/avahi-daemon.conf" <<EOF
[server]
host-name=zelto-bonjour-test
domain-name=local
use-ipv4=yes
use-ipv6=no
allow-interfaces=$allowed
enable-dbus=yes
disallow-other-stacks=no
ratelimit-interval-usec=1000000
ratelimit-burst=1000

[wide-area]
enable-wide-area=no

[publish]
publish-addresses=yes
publish-hinfo=no
publish-workstation=no
publish-domain=no
publish-aaaa-on-ipv4=no
publish-a-on-ipv6=no

[reflector]
enable-reflector=no

[rlimits]
EOF
}

stop_inside() {
    set +e
    stop_avahi "$work"
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null
    return 0
}

# Inside the network namespace and a private mount namespace: the daemons, then the tests.
inside() {
    work="$1"
    shift
    mkdir -p "$work/run-dbus" "$work/run-avahi" "$work/services"
    # Mounts made here vanish with this mount namespace; the host's /run stays untouched.
    mount -n --bind "$work/run-dbus" /run/dbus
    mount -n --bind "$work/run-avahi" /run/avahi-daemon
    # Static services of the host must not show up in the tests' results.
    if [ -d /etc/avahi/services ]; then
        mount -n --bind "$work/services" /etc/avahi/services
    fi
    write_configs "$work"

    trap stop_inside EXIT
    dbus-daemon --config-file="$work/dbus.conf" --nofork --nopidfile </dev/null \
        >"$work/dbus.log" 2>&1 &
    bus_pid=$!
    wait_until "$bus_pid" bus_has || {
        cat "$work/dbus.log" >&2
        fail "the private D-Bus system bus did not come up"
    }
    start_avahi "$work"

    local status=0
    env DBUS_SYSTEM_BUS_ADDRESS="unix:path=$bus_socket" ZELTO_BONJOUR_NAMESPACE="$namespace" \
        ZELTO_BONJOUR_DAEMON_CTL="$self" ZELTO_BONJOUR_WORK="$work" \
        timeout --kill-after=5 35 "$@" || status=$?
    if [ "$status" -ne 0 ]; then
        echo "--- avahi-daemon log ---" >&2
        cat "$work/avahi.log" >&2
    fi
    return "$status"
}

# Run by the test binary to take the daemon away and bring it back.
daemon_control() {
    local work="${ZELTO_BONJOUR_WORK:?not inside run-in-namespace.sh}"
    case "$1" in
    stop) stop_avahi "$work" ;;
    start) start_avahi "$work" ;;
    *) fail "unknown daemon action: $1" ;;
    esac
}

created_dirs=()
cleanup() {
    local status=$?
    set +e
    if [ -n "${namespace:-}" ] && ip netns pids "$namespace" >/dev/null 2>&1; then
        # Whatever still runs in the namespace was started by this script.
        local pids
        pids="$(ip netns pids "$namespace")"
        [ -n "$pids" ] && kill -9 $pids 2>/dev/null
        ip netns delete "$namespace"
    fi
    for dir in "${created_dirs[@]}"; do
        rmdir "$dir"
    done
    [ -n "${work:-}" ] && rm -rf "$work"
    exit "$status"
}

outside() {
    [ $# -ge 1 ] || fail "usage: $0 TEST-BINARY [ARGS...]"
    [ "$(id -u)" -eq 0 ] || skip "creating a network namespace needs root"
    for tool in ip unshare mount timeout dbus-daemon dbus-send avahi-daemon; do
        command -v "$tool" >/dev/null || skip "$tool is not installed"
    done
    [ -r /usr/share/dbus-1/system.d/avahi-dbus.conf ] ||
        skip "avahi's D-Bus policy is missing (/usr/share/dbus-1/system.d/avahi-dbus.conf)"
    ip netns list >/dev/null 2>&1 || skip "this ip has no netns support"

    namespace="zelto-bonjour-$$-$RANDOM"
    work="$(mktemp -d /tmp/zelto-bonjour.XXXXXX)"
    trap cleanup EXIT
    trap 'exit 143' TERM INT HUP # so that the EXIT trap cleans up after a kill too
    # Mount points for the private directories; made only when missing, removed afterwards.
    for dir in /run/dbus /run/avahi-daemon; do
        if [ ! -d "$dir" ]; then
            mkdir "$dir"
            created_dirs+=("$dir")
        fi
    done

    ip netns add "$namespace" 2>"$work/netns.err" ||
        skip "cannot create a network namespace: $(cat "$work/netns.err")"
    # Both ends live in the namespace: what avahi sends on one end it hears on the other.
    ip -n "$namespace" link add "${links[0]}" type veth peer name "${links[1]}" \
        2>"$work/netns.err" || skip "cannot create a veth pair: $(cat "$work/netns.err")"
    ip -n "$namespace" link set lo up
    for i in 0 1; do
        ip -n "$namespace" addr add "${addresses[$i]}" dev "${links[$i]}"
        ip -n "$namespace" link set "${links[$i]}" up
    done

    local status=0
    namespace="$namespace" ip netns exec "$namespace" \
        unshare --mount --propagation private bash "$self" --inside "$work" "$@" || status=$?
    return "$status"
}

case "${1:-}" in
--inside)
    shift
    namespace="${namespace:?}"
    inside "$@"
    ;;
--daemon) daemon_control "${2:-}" ;;
*) outside "$@" ;;
esac
