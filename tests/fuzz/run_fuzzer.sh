#!/usr/bin/env bash
# run_fuzzer.sh FUZZER SEEDS WORK SECONDS: fuzzes for SECONDS from a fresh
# corpus seeded with SEEDS; fails on any finding (the input is kept in WORK).
set -euo pipefail
fuzzer=$1 seeds=$2 work=$3 seconds=$4
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$fuzzer" "$work/corpus" "$seeds" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -dict="$(dirname "$0")/data_file.dict" -artifact_prefix="$work/" -print_final_stats=1
