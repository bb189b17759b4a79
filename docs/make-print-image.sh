#!/usr/bin/env bash
# Prints the sample task list to a PDF and saves its pages side by side as docs/print-view.png.
#   docs/make-print-image.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/test}"
for tool in pdftoppm montage; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: install poppler-utils and imagemagick" >&2
        exit 1
    fi
done
cmake --build "$build" --target zelto_print_sample
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
QT_QPA_PLATFORM=offscreen "$build/tests/client/views/print/zelto_print_sample" "$work/list.pdf"
pdftoppm -r 60 -png "$work/list.pdf" "$work/page"
montage "$work"/page-*.png -tile x1 -geometry +12+12 -background '#c8c8c8' "$root/docs/print-view.png"
echo "wrote docs/print-view.png"
