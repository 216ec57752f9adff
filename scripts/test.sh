#!/usr/bin/env bash
# Sets up, builds and runs every test of the suite.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/setup.sh"
build="${KIV_BUILD_DIR:-$here/build}"
jobs="${KIV_JOBS:-$(nproc)}"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KIV_CMAKE_ARGS:-}
cmake --build "$build" -j "$jobs"
# GUI tests need a display: every test runs under a virtual X server.
cd "$build"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j "$jobs" "$@"
