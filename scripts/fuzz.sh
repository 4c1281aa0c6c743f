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
# reads in milliseconds, a wave in well under a second; a pack of 256 KiB is
# listed and its entries read through in under 2 s (one entry deflated to
# 1/1,032 of its 255 MiB).
declare -A timeouts=([image]=10 [pyro]=10 [profiles]=10 [xml_text]=2 [xml_compact]=2 [wave]=2 [pack_index]=10)
# Bytes one input may hold, where 64 KiB cannot hold the shapes a target
# guards: a JNG whose JPEG holds more than one 64 KiB marker segment (a
# comment, an EXIF block) and its picture, or whose data pass through
# several of libmng's buffers of 65,500 bytes and the decoder's of 128 KiB;
# a wave sent in pieces of 256 KiB
# and refused past its bound of 512 KiB; a pack's end record within its last
# 64 KiB, after records whose extra fields and comments may hold 64 KiB each.
declare -A max_lens=([image]=262144 [wave]=600000 [pack_index]=262144)
bash scripts/sanitize.sh --build-only

fuzz_one() {
  local target=$1 corpus="$out/corpus/$1" dict=() timeout=()
  mkdir -p "$corpus"
  if [ -f "fuzz/$target.dict" ]; then dict=(-dict="fuzz/$target.dict"); fi
  if [ -n "${timeouts[$target]:-}" ]; then timeout=(-timeout="${timeouts[$target]}"); fi
  echo "fuzz.sh: fuzz_$target for ${seconds}s"
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" \
    "$out/fuzz/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=2048 -max_len="${max_lens[$target]:-65536}" \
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
