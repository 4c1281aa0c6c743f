#!/usr/bin/env bash
# Runs each libFuzzer target for a short while (ORV_FUZZ_SECONDS, default
# 20) from the seeds in fuzz/corpus, in the sanitized clang build that
# scripts/sanitize.sh makes (built here when missing), with the target's
# dictionary fuzz/<target>.dict when there is one. Each target runs on one
# core, so as many run at once as there are cores (ORV_JOBS). A target
# whose inputs have a bound on their work runs with a timeout of a few times
# the slowest input that bound lets through, so a slow input is a find.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${ORV_FUZZ_SECONDS:-20}
jobs=${ORV_JOBS:-$(nproc 2>/dev/null || echo 2)}
out=build/sanitize
targets=(xml_text xml_compact pack_index mesh animation net_frame wave convert image font values profiles pyro pyro_atlas)
# Seconds one input may take: a JNG or MNG decode the work bound lets
# through takes up to about 2.5 s under the sanitizers (a 4096 x 4096 frame);
# a profile folder loads in well under a second (a new player's ID search
# that probed to 2^32 is a find); an XML document of the fuzzer's length
# reads in milliseconds.
declare -A timeouts=([image]=10 [pyro]=10 [profiles]=10 [xml_text]=2 [xml_compact]=2)
bash scripts/sanitize.sh --build-only

fuzz_one() {
  local target=$1 corpus="$out/corpus/$1" dict=() timeout=()
  mkdir -p "$corpus"
  if [ -f "fuzz/$target.dict" ]; then dict=(-dict="fuzz/$target.dict"); fi
  if [ -n "${timeouts[$target]:-}" ]; then timeout=(-timeout="${timeouts[$target]}"); fi
  echo "fuzz.sh: fuzz_$target for ${seconds}s"
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    "$out/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=65536 \
    ${dict[@]+"${dict[@]}"} ${timeout[@]+"${timeout[@]}"} -print_final_stats=0 "$corpus" "fuzz/corpus/$target" 2>"$out/fuzz_$target.log" || {
    tail -n 40 "$out/fuzz_$target.log" >&2
    echo "fuzz.sh: fuzz_$target found a failure (log: $out/fuzz_$target.log)" >&2
    return 1
  }
}

failed=0
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a target failed" >&2
  exit 1
fi
echo "fuzz.sh: no failure found"
