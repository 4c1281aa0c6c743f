#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz and runs each for a
# short while (ORV_FUZZ_SECONDS, default 20) from the seeds in fuzz/corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ORV_FUZZ_SECONDS:-20}
out=build/fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
# The engine's code is instrumented for coverage and addresses; the fuzz
# targets add libFuzzer's own main.
cmake -S . -B "$out" -G Ninja -DORV_FUZZ=ON \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" >/dev/null
targets=(xml_text xml_compact pack_index mesh animation net_frame wave convert pyro pyro_atlas)
cmake --build "$out" -j 3 --target "${targets[@]/#/fuzz_}"
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzz.sh: fuzz_$target for ${seconds}s"
  "$out/bin/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=0 "$corpus" "fuzz/corpus/$target" 2>"$out/fuzz_$target.log" || {
    tail -n 40 "$out/fuzz_$target.log" >&2
    echo "fuzz.sh: fuzz_$target found a failure (log: $out/fuzz_$target.log)" >&2
    exit 1
  }
done
echo "fuzz.sh: no failure found"
