#!/usr/bin/env bash
# Sets up what the suite needs, builds the list program and opens the bundled
# sample project in it (or the .kiv / .kivc file given).
#
#   scripts/run.sh [path/to/file.kiv]
#   xvfb-run -a scripts/run.sh        (on a machine without a display)
#
# The build goes to build-run/ (Release, ccache when installed); set
# KIV_RUN_BUILD to use another folder.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${KIV_RUN_BUILD:-$root/build-run}"
file="${1:-$root/samples/sample.kiv}"

# The programs built, first the one that opens the file. Each entry is
# "<CMake target>:<program path in the build folder>".
programs=(
  "kivlist_app:kivlist/kivlist"
  "kivview_app:kivview/kivview"
)

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<MSG
run.sh: there is no display (DISPLAY and WAYLAND_DISPLAY are empty), so the
program's window cannot open. Run it under a virtual display instead:

  xvfb-run -a scripts/run.sh${1:+ $1}

(xvfb-run comes with the xvfb package, which scripts/setup.sh installs.)
MSG
  exit 2
fi
if [ ! -f "$file" ]; then
  echo "run.sh: no such file: $file" >&2
  exit 2
fi
file="$(cd "$(dirname "$file")" && pwd)/$(basename "$file")"

"$root/scripts/setup.sh"

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIV_TESTS=OFF -DKIV_DEBUG_INFO=OFF >/dev/null
targets=()
for p in "${programs[@]}"; do targets+=("${p%%:*}"); done
cmake --build "$build" --target "${targets[@]}"

# The list program finds the viewer in the build folder: its tools menu
# (ツール > Kiv-Viewer) opens the same file in it.
first="${programs[0]#*:}"
echo "The perspective view of the same file: ツール > Kiv-Viewer in the list program, or" >&2
echo "  $build/${programs[1]#*:} $file" >&2
exec "$build/$first" "$file"
