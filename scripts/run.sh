#!/usr/bin/env bash
# Installs what is missing, builds and starts the game on the bundled data.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/build.sh
exec ./build/bin/orvanta
