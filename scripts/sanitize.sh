#!/usr/bin/env bash
# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer in
# build/sanitize. By default it builds and runs the engine's and the platform
# layer's tests and builds the libFuzzer targets (scripts/fuzz.sh runs them
# from the same build): that keeps the test command well inside CI's time on
# two cores. "--all" builds and runs every test instead; "--build-only" builds
# and runs nothing more.
# The Release build with gcc is the warnings gate (-Werror); clang's own
# warnings here are shown, not fatal.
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
  -DORV_SANITIZE=ON -DORV_FUZZ=ON -DORV_BENCH=OFF -DORV_WERROR=OFF "${launcher[@]}" >/dev/null

if [ "$mode" = "--all" ]; then
  cmake --build "$out" -j "$jobs"
  (cd "$out" && ctest --output-on-failure -j "$jobs")
  exit 0
fi
engine_tests='^test_(engine|platform)_'
mapfile -t targets < <(cd "$out" && ctest -N | awk '/Test +#/ { print $3 }' | grep -E "$engine_tests")
mapfile -t fuzzers < <(cd "$out" && ninja -t targets all | awk -F: '{ print $1 }' | grep -E '^fuzz_[a-z_]+$')
cmake --build "$out" -j "$jobs" --target "${targets[@]}" "${fuzzers[@]}"
if [ "$mode" = "--build-only" ]; then exit 0; fi
(cd "$out" && ctest --output-on-failure -j "$jobs" -R "$engine_tests")
