#!/usr/bin/env bash
# fuzz-smoke.sh <fuzzer> [seed-dir]: runs a libFuzzer program briefly from a scratch corpus.
# The random seed is fixed (KIV_FUZZ_SEED, default 1) so that a run can be repeated.
set -euo pipefail
fuzzer="$1"; seeds="${2:-}"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
dirs=("$work")
[ -n "$seeds" ] && [ -d "$seeds" ] && dirs+=("$seeds")
# The __tls_get_addr hook off: see kiv-sanitizer-env.cmake (platform/CMakeLists.txt).
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:intercept_tls_get_addr=0}"
exec "$fuzzer" -seed="${KIV_FUZZ_SEED:-1}" -max_total_time="${KIV_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 "${dirs[@]}"
