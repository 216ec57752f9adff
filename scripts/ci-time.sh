#!/usr/bin/env bash
# Times a continuous-integration run as a fresh machine would see it: clones
# the checkout (a given commit, default HEAD) into a scratch folder and runs
# .ci/run there with an empty compiler cache, by default on two cores.
#
#   scripts/ci-time.sh [--all-cores] [--keep] [--dir <scratch>] [<commit>]
#
#   --all-cores   every core of the machine (default: two, taskset -c 0,1;
#                 KIV_CI_TIME_CPUS=<list> picks others)
#   --keep        leave the scratch folder (clone, builds, cache) behind
#   --dir         the scratch folder (default: a new one below /tmp)
#
# Prints the wall time of set-up, build and tests, and the stage times .ci/run
# reports itself. The whole run's output, each line with the seconds since the
# start, is kept in <scratch>.log. Only committed work is measured.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

cpus="${KIV_CI_TIME_CPUS:-0,1}"
keep=0
scratch=""
commit=HEAD
while [ $# -gt 0 ]; do
  case "$1" in
    --all-cores) cpus="" ;;
    --keep) keep=1 ;;
    --dir) scratch="$2"; shift ;;
    -h|--help) sed -n '2,16p' "$0"; exit 0 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) commit="$1" ;;
  esac
  shift
done

rev="$(git -C "$here" rev-parse --verify "$commit^{commit}")"
[ -n "$scratch" ] || scratch="$(mktemp -d /tmp/ci-time.XXXXXX)"
mkdir -p "$scratch"
log="$scratch.log"
if [ "$keep" = 0 ]; then
  trap 'rm -rf "$scratch"' EXIT
fi

git clone -q --no-hardlinks "$here" "$scratch/src"
git -C "$scratch/src" -c advice.detachedHead=false checkout -q "$rev"
mkdir -p "$scratch/ccache"

run=(env CCACHE_DIR="$scratch/ccache" bash "$scratch/src/.ci/run")
[ -z "$cpus" ] || run=(taskset -c "$cpus" "${run[@]}")

echo "commit $(git -C "$here" log -1 --format='%h %s' "$rev" | cut -c1-100)"
ncpu="$( ${cpus:+taskset -c "$cpus"} nproc )"
echo "cores: ${cpus:-all} ($ncpu), scratch $scratch, log $log"

# Every line of the run with the seconds since its start.
usec() { local t="$EPOCHREALTIME"; echo "${t/./}"; }
start="$(usec)"
set +e
"${run[@]}" 2>&1 | while IFS= read -r line; do
  t="$(( $(usec) - start ))"
  printf '%7d.%d %s\n' "$(( t / 1000000 ))" "$(( t / 100000 % 10 ))" "$line"
done > "$log"
rc="${PIPESTATUS[0]}"
set -e
end="$(usec)"
# Processor time of the run (its children's user and system time): on a
# machine shared with other work it stays near what the run needs alone,
# while the wall time grows.
times > "$scratch/times"
cpu="$(tail -n 1 "$scratch/times" | awk '{ t = 0; for (i = 1; i <= NF; i++) { split($i, a, "m"); t += a[1] * 60 + a[2] } print int(t) }')"

# Set-up lasts until CMake or ninja first speaks; every CTest run (from its
# "Test project" line to its total) counts as tests; the rest as build.
awk -v total="$(( (end - start) / 1000000 ))" '
  { t = $1; line = substr($0, 11) }
  state == "" && (line ~ /^-- / || line ~ /^\[[0-9]+\/[0-9]+\]/) { setup = t; state = "build"; last = t }
  state == "" { next }
  line ~ /^Test project / { build += t - last; last = t; state = "tests"; next }
  state == "tests" && line ~ /^Total Test time/ { tests += t - last; last = t; state = "build"; next }
  END {
    if (state == "tests") tests += total - last; else if (state == "build") build += total - last; else setup = total
    printf "set-up %6.0f s  (%5.1f min)\n", setup, setup / 60
    printf "build  %6.0f s  (%5.1f min)\n", build, build / 60
    printf "tests  %6.0f s  (%5.1f min)\n", tests, tests / 60
    printf "total  %6.0f s  (%5.1f min)\n", total, total / 60
  }' "$log"
echo "processor time ${cpu} s ($(( cpu / 60 )) min; the run alone on ${ncpu} cores would take at least $(( cpu / ncpu / 60 )) min)"
# The stage times .ci/run reports at its end.
cut -c11- "$log" | awk '/^stage times:$/ { block = ""; on = 1; next } on && /^stage / { block = block $0 "\n" } END { printf "%s", block }'
echo "exit status $rc"
exit "$rc"
