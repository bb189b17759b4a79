#!/usr/bin/env bash
# Draws the server window and a populated client window (logged in to a real server on
# 127.0.0.1) under Xvfb and saves docs/server-window.png and docs/client-window.png.
#   docs/make-screenshot.sh [BUILD_DIR]   (default build/test, as ./zelto test makes it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_server_screenshot zelto_client_screenshot
for shot in "server/app/zelto_server_screenshot server-window.png" \
    "client/app/sidebar/zelto_client_screenshot client-window.png"; do
    set -- $shot
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
        "$build/tests/$1" "$root/docs/$2"
    echo "wrote docs/$2"
done
