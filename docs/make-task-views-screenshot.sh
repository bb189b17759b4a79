#!/usr/bin/env bash
# Draws the task editor and the information palette under Xvfb and saves
# docs/task-editor.png and docs/task-palette.png.
#   docs/make-task-views-screenshot.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_task_views_screenshot
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/views/zelto_task_views_screenshot" \
    "$root/docs/task-editor.png" "$root/docs/task-palette.png"
echo "wrote docs/task-editor.png and docs/task-palette.png"
