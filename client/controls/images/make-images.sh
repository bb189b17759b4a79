#!/usr/bin/env bash
# Redraws the controls' PNG images in this folder from ControlImageGenerator.cpp.
#   client/controls/images/make-images.sh [BUILD_DIR]   (default build/test)
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
build="${1:-$here/../../../build/test}"
cmake --build "$build" --target zelto_control_image_generator
QT_QPA_PLATFORM=offscreen "$build/client/controls/zelto_control_image_generator" "$here"
echo "wrote the control images into $here"
