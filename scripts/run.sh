#!/usr/bin/env bash
# Installs what is missing, builds the program and its data (no tests, no
# benchmarks) and starts the game on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh -- orvanta game_data
exec ./build/bin/orvanta
