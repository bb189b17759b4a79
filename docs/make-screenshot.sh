#!/usr/bin/env bash
# Draws the server window, ZeltoClient's logged-in window, its task editor and its information
# palette, its member card, the updater's download window, the Korvel import dialog and the
# quick-search panel under Xvfb and saves docs/server-window.png, docs/client-window.png,
# docs/task-editor.png, docs/task-palette.png, docs/member-card.png, docs/update-window.png,
# docs/korvel-import.png and docs/quick-search.png.
#   docs/make-screenshot.sh [BUILD_DIR]   (default build/test, as ./zelto test makes it)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
if ! command -v xvfb-run >/dev/null; then
    echo "xvfb-run is missing: install the Debian package xvfb" >&2
    exit 1
fi
cmake --build "$build" --target zelto_server_screenshot zelto_client_screenshot \
    zelto_update_window_screenshot zelto_task_views_screenshot \
    zelto_korvel_screenshot
for picture in server:tests/server/app/zelto_server_screenshot \
    client:tests/client/app/zelto_client_screenshot \
    update:tests/platform/updater/zelto_update_window_screenshot; do
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
        "$build/${picture#*:}" "$root/docs/${picture%%:*}-window.png"
    echo "wrote docs/${picture%%:*}-window.png"
done
# The member card beside the sidebar and the quick search's panel, drawn by the client's tool
# (no connect sheet picture).
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/app/zelto_client_screenshot" "$root/docs/client-window.png" "" \
    "$root/docs/member-card.png" "$root/docs/quick-search.png"
echo "wrote docs/member-card.png and docs/quick-search.png"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/views/editor/zelto_task_views_screenshot" \
    "$root/docs/task-editor.png" "$root/docs/task-palette.png" "$root/docs/task-documents.png"
echo "wrote docs/task-editor.png, docs/task-palette.png and docs/task-documents.png"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x800x24" \
    "$build/tests/client/app/korvel/zelto_korvel_screenshot" "$root/docs/korvel-import.png"
echo "wrote docs/korvel-import.png"
