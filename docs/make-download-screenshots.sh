#!/usr/bin/env bash
# Draws the host-key dialog under Xvfb and saves docs/host-key-unknown.png and
# docs/host-key-changed.png.
#   docs/make-download-screenshots.sh [BUILD_DIR]   (default build/test, as ./zelto test makes it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_hostkey_screenshot
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/download/ui/zelto_hostkey_screenshot" \
    "$root/docs/host-key-unknown.png" "$root/docs/host-key-changed.png"
echo "wrote docs/host-key-unknown.png and docs/host-key-changed.png"
