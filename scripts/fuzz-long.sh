#!/usr/bin/env bash
# Longer fuzz runs by hand: every libFuzzer target of a fuzz build (or those
# named) for the given time each, from one random seed, several at once.
# CI's smoke stage keeps its short runs from the fixed seed 1; this walks
# other paths.
#
#   scripts/fuzz-long.sh [-b build-dir] [-t seconds] [-s seed] [-j jobs] [-o folder] [target...]
#
#   -b  the fuzz build (default build-fuzz below the source tree), configured
#       as CI does:  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#         -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
#         -DKIV_FUZZ=ON -DKIV_TESTS=OFF -DKIV_UI=OFF -DKIV_DEBUG_INFO=OFF
#   -t  seconds per target (default 60)
#   -s  libFuzzer's random seed (default: a random one, printed first)
#   -j  targets run at once (default: every core)
#   -o  where failing inputs and each target's log go (default
#       fuzz-long-<seed> in the current folder); inputs are named
#       <target>-crash-<hash> (or leak-, timeout-, oom-)
#   target  names as the build names them (fuzz_morv_xml_parse, ...), or
#       extended regular expressions matched against the whole name
#
# Each target starts from its seed corpus (<folder>/fuzz/corpus/<name>/)
# and a scratch corpus of its own that is dropped afterwards. One line per
# target: its name, "ok" or what failed, and how many inputs it ran; then a
# summary. The exit status is 1 when a target failed, 2 on wrong use.
# Reproduce a finding with: <build>/.../<target> <input>
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
seconds=60
seed=""
jobs="$(nproc)"
out=""

usage() {
  sed -n '6,7p' "${BASH_SOURCE[0]}" | sed 's/^# *//' >&2
  exit 2
}
while getopts "b:t:s:j:o:h" opt; do
  case "$opt" in
    b) build="$(cd "$OPTARG" && pwd)" ;;
    t) seconds="$OPTARG" ;;
    s) seed="$OPTARG" ;;
    j) jobs="$OPTARG" ;;
    o) out="$OPTARG" ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
for n in "$seconds" "$jobs"; do
  [[ "$n" =~ ^[1-9][0-9]*$ ]] || { echo "fuzz-long: seconds and jobs are positive numbers" >&2; usage; }
done
if [ -z "$seed" ]; then
  # libFuzzer takes 0 as "pick one yourself", which could not be repeated.
  seed=$(( $(od -An -N4 -tu4 /dev/urandom) % 2147483646 + 1 ))
fi
if ! [[ "$seed" =~ ^[1-9][0-9]{0,9}$ ]] || [ "$seed" -gt 4294967295 ]; then
  echo "fuzz-long: the seed is a number from 1 to 4294967295" >&2
  usage
fi
[ -d "$build" ] || { echo "fuzz-long: no fuzz build at $build (see the head of this script)" >&2; exit 2; }
command -v jq >/dev/null || { echo "fuzz-long: needs jq (scripts/setup.sh installs it)" >&2; exit 2; }

# The targets and their seed folders, as the build registered their smoke
# runs: "bash fuzz-smoke.sh <program> [<seed folder>]", labelled fuzz.
mapfile -t rows < <(cd "$build" && ctest -L '^fuzz$' --show-only=json-v1 |
  jq -r '.tests[] | [.name, .command[2], (.command[3] // "")] | @tsv' | sort)
[ "${#rows[@]}" -gt 0 ] || { echo "fuzz-long: $build has no fuzz targets" >&2; exit 2; }

selected=()
if [ $# -eq 0 ]; then
  selected=("${rows[@]}")
else
  for want in "$@"; do
    found=0
    for row in "${rows[@]}"; do
      name="${row%%$'\t'*}"
      if [[ "$name" =~ ^($want)$ ]]; then
        selected+=("$row")
        found=1
      fi
    done
    [ "$found" = 1 ] || { echo "fuzz-long: no target matches $want" >&2; exit 2; }
  done
  mapfile -t selected < <(printf '%s\n' "${selected[@]}" | sort -u)
fi

out="${out:-$PWD/fuzz-long-$seed}"
mkdir -p "$out/logs"
out="$(cd "$out" && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
# The __tls_get_addr hook off: see kiv-sanitizer-env.cmake (platform/CMakeLists.txt).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}"

echo "fuzz-long: ${#selected[@]} targets, ${seconds} s each, seed $seed, $jobs at once; inputs and logs in $out"

# run_one <name> <program> <seed folder>: one target's run; its result line
# goes to $scratch/<name>.line.
run_one() {
  local name="$1" program="$2" seeds="$3" log="$out/logs/$1.log" rc=0
  local dirs=("$scratch/$name")
  mkdir -p "$scratch/$name"
  [ -n "$seeds" ] && [ -d "$seeds" ] && dirs+=("$seeds")
  # A hang outside any one input (loading, leak check) is cut off too.
  timeout -k 10 $((seconds + 300)) "$program" -seed="$seed" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$out/$name-" "${dirs[@]}" >"$log" 2>&1 || rc=$?
  rm -rf "${scratch:?}/$name"
  local execs result inputs
  execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  # A run cut short prints no statistics: the last status line counts.
  [ -n "$execs" ] || execs="$(sed -n -E 's/^#([0-9]+)[[:space:]].*/\1/p' "$log" | tail -n 1)"
  inputs="$(find "$out" -maxdepth 1 -type f \( -name "$name-crash-*" -o -name "$name-leak-*" \
    -o -name "$name-timeout-*" -o -name "$name-oom-*" \) -printf '%f ' | sed 's/ $//')"
  if [ "$rc" = 0 ] && [ -z "$inputs" ]; then
    result="ok"
  else
    # What the sanitizer or libFuzzer called it, else the exit status.
    result="$(grep -m1 -o -E 'ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer|libFuzzer): [^ ]+( on| in)?' "$log" |
      sed -E 's/^ERROR: //; s/ (on|in)$//')"
    [ -n "$result" ] || result="$(grep -m1 -o -E 'runtime error: .{0,60}' "$log" || true)"
    [ -n "$result" ] || result="exit status $rc"
    result="FAILED ($result)${inputs:+ $inputs}"
  fi
  printf '%-52s %12s execs  %s\n' "$name" "${execs:-?}" "$result" >"$scratch/$name.line"
  cat "$scratch/$name.line"
}

running=0
for row in "${selected[@]}"; do
  IFS=$'\t' read -r name program seeds <<<"$row"
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_one "$name" "$program" "$seeds" &
  running=$((running + 1))
done
wait || true

failed=0
total=0
for row in "${selected[@]}"; do
  name="${row%%$'\t'*}"
  line="$(cat "$scratch/$name.line" 2>/dev/null || printf '%-52s %12s execs  FAILED (no result)\n' "$name" "?")"
  [[ "$line" == *" ok" ]] || failed=$((failed + 1))
  n="$(awk '{print $2}' <<<"$line")"
  [[ "$n" =~ ^[0-9]+$ ]] && total=$((total + n))
  echo "$line" >>"$out/summary.txt"
done
{
  echo "seed $seed, ${seconds} s per target: ${#selected[@]} targets, $failed failed, $total executions in all"
} | tee -a "$out/summary.txt"
[ "$failed" = 0 ]
