#!/usr/bin/env bash
# Draws the server setup assistant and the server settings window under Xvfb and saves
# docs/setup-assistant*.png and docs/server-settings*.png.
#   docs/make-admin-screenshots.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_admin_screenshot
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/app/admin/zelto_admin_screenshot" "$root/docs"
