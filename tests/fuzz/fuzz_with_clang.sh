#!/usr/bin/env bash
# fuzz_with_clang.sh SOURCE BUILD TARGET...: builds the fuzz targets in a
# clang build of the project (only what they need). 77 when the machine has
# no clang with a libFuzzer runtime.
set -euo pipefail
source=$1 build=$2
shift 2
clang=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$clang" ]; then
  echo "no clang++: cannot build the libFuzzer targets" >&2
  exit 77
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
     "$clang" -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  echo "$clang has no libFuzzer runtime (libclang-rt-dev)" >&2
  exit 77
fi
generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$source" -B "$build" "${generator[@]}" -DCMAKE_CXX_COMPILER="$clang" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRINEKEG_GUI=OFF \
    -DBRINEKEG_SANITIZE=address,undefined,fuzzer-no-link -DBRINEKEG_FUZZ_SUBBUILD=ON >/dev/null
fi
for target in "$@"; do
  cmake --build "$build" --target "$target" -j"$(nproc)" >/dev/null
done
