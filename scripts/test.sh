#!/usr/bin/env bash
# Sets up, builds and runs every test of the suite; notes the time of each
# step ("stage <name>: <seconds> s"). Run again, it rebuilds only what
# changed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KIV_BUILD_DIR:-$here/build}"
jobs="${KIV_JOBS:-$(nproc)}"
timed() {
  local name="$1" start="$SECONDS" rc=0
  shift
  "$@" || rc=$?
  echo "stage $name: $((SECONDS - start)) s"
  return "$rc"
}
timed set-up bash "$here/scripts/setup.sh"
# shellcheck disable=SC2086
timed configure cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo ${KIV_CMAKE_ARGS:-}
timed build cmake --build "$build" -j "$jobs"
# GUI tests need a display: every test runs under a virtual X server, whose
# own messages (a client refused, the server ending) are kept in xvfb.log.
# -noreset: left to itself the server starts over whenever its last client
# leaves, and drops the clients connecting meanwhile (a test started then
# cannot connect).
cd "$build"
timed tests xvfb-run -a -e "$build/xvfb.log" -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j "$jobs" "$@"
