#!/usr/bin/env bash
# run_fuzzer.sh FUZZER WORK SECONDS DICTIONARY SEEDS...: fuzzes for SECONDS
# from a fresh corpus seeded with the SEEDS folders (DICTIONARY "-" for none);
# fails on any finding (the input is kept in WORK). 77 when FUZZER was not
# built (no clang on the machine).
set -euo pipefail
fuzzer=$1 work=$2 seconds=$3 dictionary=$4
shift 4
if [ ! -x "$fuzzer" ]; then
  echo "$fuzzer was not built" >&2
  exit 77
fi
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536
         -artifact_prefix="$work/" -print_final_stats=1)
[ "$dictionary" != "-" ] && options+=(-dict="$dictionary")
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
exec "$fuzzer" "$work/corpus" "$@" "${options[@]}"
