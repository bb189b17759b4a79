#!/usr/bin/env bash
# Draws ZeltoClient's window, logged in to a server on this machine, under Xvfb and saves
# docs/client-window.png.
#   docs/make-client-screenshot.sh [BUILD_DIR]   (default build/test, as ./zelto test makes it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_client_screenshot
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/app/zelto_client_screenshot" "$root/docs/client-window.png"
echo "wrote docs/client-window.png"
