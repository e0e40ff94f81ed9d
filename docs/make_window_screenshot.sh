#!/bin/sh
# Renders the window offscreen into docs/window.png: the HOMO of the benzene
# example at Scale 8, with POV-Ray's preview.
# Usage: docs/make_window_screenshot.sh [BUILD_DIR]   (default: build)
set -eu
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-"$source_dir/build"}
cmake --build "$build_dir" --target window_screenshot -j2
QT_QPA_PLATFORM=offscreen "$build_dir/tests/shell/window/window_screenshot" "$source_dir/docs/window.png" \
  "$source_dir/examples/benzene.out" "$source_dir/data/pm3r.txt"
echo "Wrote $source_dir/docs/window.png"
