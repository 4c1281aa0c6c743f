#!/usr/bin/env bash
# The busiest mission's load against an earlier tree in the same run.
#
#   bench/session/compare_load.sh [commit] [rounds]
#
# Builds this tree's bench_session and the given commit's (default edd4340,
# the first tree with BM_BusyMissionLoad) in a git worktree under build/,
# then runs the load of each in turn for the given number of rounds
# (default 7), the order swapped every round, so that what else the machine
# does weighs on both alike. Each round prints the two builds' medians of
# their 15 starts; at the end, the medians over the rounds and this tree's
# over the commit's. The main thread's CPU time of the mission's part is
# the figure to compare on a busy machine: wall time also counts the waits
# for the rasteriser threads and for the cores. Set ORV_PIN to run both
# pinned, e.g. ORV_PIN="taskset -c 6,7". Run by hand; no test runs it.
# `git worktree remove` takes the reference tree away again.
set -euo pipefail
cd "$(dirname "$0")/../.."
commit=${1:-edd4340}
rounds=${2:-7}
sha=$(git rev-parse --short "${commit}^{commit}")
reference=build/load-reference-$sha
if [ ! -d "$reference" ]; then
  mkdir -p build
  git worktree add --quiet --detach "$reference" "$sha"
fi
if [ ! -f "$reference/bench/session/session_bench.cpp" ] ||
  ! grep -q BM_BusyMissionLoad "$reference/bench/session/session_bench.cpp"; then
  echo "compare_load.sh: $commit has no BM_BusyMissionLoad to compare with" >&2
  exit 1
fi
export ORV_JOBS=${ORV_JOBS:-4}
bash scripts/build.sh -- bench_session >/dev/null
(cd "$reference" && bash scripts/build.sh -- bench_session >/dev/null)

pin=()
if [ -n "${ORV_PIN:-}" ]; then read -r -a pin <<<"$ORV_PIN"; fi

# One run of a build's load: its medians of mission_cpu_ms, mission_ms and
# menu_cpu_ms.
medians() {
  "${pin[@]}" "$1/build/bench/bench_session" --benchmark_filter=BusyMission --benchmark_color=false 2>/dev/null |
    awk '/_median/ {
      for (i = 1; i <= NF; ++i) { split($i, kv, "="); value[kv[1]] = kv[2] }
      printf "%.1f %.1f %.1f\n", value["mission_cpu_ms"], value["mission_ms"], value["menu_cpu_ms"]
    }'
}

ours=$(mktemp)
theirs=$(mktemp)
trap 'rm -f "$ours" "$theirs"' EXIT
printf '%-6s %-9s %16s %12s %13s\n' round build mission_cpu_ms mission_ms menu_cpu_ms
for round in $(seq 1 "$rounds"); do
  order=(this "$sha")
  if [ $((round % 2)) -eq 0 ]; then order=("$sha" this); fi
  for build in "${order[@]}"; do
    if [ "$build" = this ]; then tree=.; out=$ours; else tree=$reference; out=$theirs; fi
    line=$(medians "$tree")
    if [ -z "$line" ]; then
      echo "compare_load.sh: the load of $build did not run" >&2
      exit 1
    fi
    echo "$line" >>"$out"
    read -r cpu wall menu <<<"$line"
    printf '%-6s %-9s %16s %12s %13s\n' "$round" "$build" "$cpu" "$wall" "$menu"
  done
done

# The median of one column over the rounds.
column_median() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
printf '%-14s %16s %12s %13s\n' median mission_cpu_ms mission_ms menu_cpu_ms
this_row=() reference_row=() ratio_row=()
for field in 1 2 3; do
  a=$(column_median "$ours" $field)
  b=$(column_median "$theirs" $field)
  this_row+=("$a")
  reference_row+=("$b")
  ratio_row+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')")
done
printf '%-14s %16s %12s %13s\n' this "${this_row[@]}"
printf '%-14s %16s %12s %13s\n' "$sha" "${reference_row[@]}"
printf '%-14s %16s %12s %13s\n' "this / $sha" "${ratio_row[@]}"
