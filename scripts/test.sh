#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ -x scripts/fuzz.sh ]; then bash scripts/fuzz.sh; fi
cd build
ctest --output-on-failure -j "$jobs"
