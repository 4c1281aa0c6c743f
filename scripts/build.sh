#!/usr/bin/env bash
# Configures the project (Release, Ninja) into build/ and builds the targets
# given after "--" (everything when none). Extra arguments before "--" go to
# CMake's configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
configure=()
targets=()
while [ $# -gt 0 ]; do
  if [ "$1" = "--" ]; then shift; targets=("$@"); break; fi
  configure+=("$1"); shift
done
jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}
if command -v ccache >/dev/null; then
  configure+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release "${configure[@]}"
if [ ${#targets[@]} -eq 0 ]; then
  cmake --build build -j "$jobs"
else
  cmake --build build -j "$jobs" --target "${targets[@]}"
fi
