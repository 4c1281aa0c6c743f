#!/usr/bin/env bash
# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize: the whole test suite runs in it, and scripts/fuzz.sh runs
# the libFuzzer targets from the same build.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/sanitize
jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}
if ! command -v clang++ >/dev/null; then
  echo "sanitize.sh: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DORV_SANITIZE=ON -DORV_FUZZ=ON -DORV_BENCH=OFF -DORV_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build "$out" -j "$jobs"
if [ "${1:-}" = "--build-only" ]; then exit 0; fi
cd "$out"
ctest --output-on-failure -j "$jobs"
