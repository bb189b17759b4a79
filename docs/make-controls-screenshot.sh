#!/usr/bin/env bash
# Draws the gallery of the client's dark controls under Xvfb and saves docs/controls.png.
#   docs/make-controls-screenshot.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_controls_gallery
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24" \
    "$build/tests/client/controls/zelto_controls_gallery" "$root/docs/controls.png"
echo "wrote docs/controls.png"
