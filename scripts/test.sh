#!/usr/bin/env bash
# Installs what is missing, then:
#  1. the Release build with warnings as errors, and every test;
#  2. a second configure of that tree, which must leave nothing to rebuild;
#  3. CMake's default generator configures the project and builds the data;
#  4. one clang build with AddressSanitizer and UndefinedBehaviorSanitizer:
#     every test but the balance run again, then each fuzz target for a
#     short while.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}

bash scripts/build.sh -DORV_WERROR=ON
(cd build && ctest --output-on-failure -j "$jobs")

# A newcomer's second scripts/run.sh configures again: that must not change a
# compile line.
cmake -S . -B build >/dev/null
again=$(cmake --build build -j "$jobs")
if ! grep -q '^ninja: no work to do' <<<"$again"; then
  grep -E '^\[[0-9]+/[0-9]+\]' <<<"$again" | head -n 20 >&2
  echo "test.sh: a second configure left the steps above to do" >&2
  exit 1
fi

launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build/default-generator -DORV_TESTS=OFF -DORV_BENCH=OFF -DORV_WERROR=ON "${launcher[@]}" >/dev/null
cmake --build build/default-generator -j "$jobs" --target game_data >/dev/null

bash scripts/sanitize.sh
bash scripts/fuzz.sh
echo "test.sh: all passed"
