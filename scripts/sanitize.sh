#!/usr/bin/env bash
# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize, with clang's warnings as errors. By default it builds every
# program (each test program and the libFuzzer targets, which scripts/fuzz.sh
# runs from the same build) and runs every test but the balance run, which
# replays every mission of both worlds and would take the test command past
# its time on two cores. "--all" runs every test; "--build-only" runs nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/sanitize
jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}
mode=${1:-}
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
case "$mode" in
  --build-only) ;;
  --all) (cd "$out" && ctest --output-on-failure -j "$jobs") ;;
  *) (cd "$out" && ctest --output-on-failure -j "$jobs" -E '^test_balance$') ;;
esac
