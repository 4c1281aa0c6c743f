#!/usr/bin/env bash
# Installs what is missing, then:
#  1. the Release build with warnings as errors, and every test;
#  2. CMake's default generator configures the project and builds the data;
#  3. one clang build with AddressSanitizer and UndefinedBehaviorSanitizer:
#     the engine's and platform's tests again, then each fuzz target for a
#     short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}

bash scripts/build.sh -DORV_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/default-generator -DORV_TESTS=OFF -DORV_BENCH=OFF -DORV_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/default-generator -j "$jobs" --target game_data >/dev/null

bash scripts/sanitize.sh
bash scripts/fuzz.sh
echo "test.sh: all passed"
