#!/usr/bin/env bash
# Redraws the bitmap images in this folder from ControlBitmapGenerator.cpp.
#   client/controls/bitmaps/make-bitmaps.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../../build/test}"
cmake --build "$build" --target zelto_control_bitmap_generator
QT_QPA_PLATFORM=offscreen "$build/client/controls/zelto_control_bitmap_generator" "$here"
echo "wrote the bitmaps into $here"
