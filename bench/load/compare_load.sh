#!/usr/bin/env bash
# The busiest mission's load, the first of a launch and once more in the same
# process, against an earlier tree in the same run.
#
#   bench/load/compare_load.sh [commit] [rounds]
#
# Builds this tree's bench_load, and the same program in a git worktree of
# the given commit (default 10c14d9) under build/: this tree's bench/load/
# and the bench/support/ headers it uses are laid over that worktree (never
# committed there), so both builds run the same steps with the same code
# over their own game and data set. Then runs `bench_load --starts=2` of
# each in turn, a fresh process each time, for the given number of rounds
# (default 9), the order swapped every round, so that what else the machine
# does weighs on both alike. Each round prints both builds' figures; at the
# end, the medians over the rounds and this tree's over the commit's. The
# main thread's CPU time of the mission's part is the figure to compare on a
# busy machine: wall time also counts the waits for the rasteriser threads
# and for the cores. The faults are the pages the part's main thread
# touched first, which cost it more than most of its work. Set ORV_PIN to run both pinned, e.g.
# ORV_PIN="taskset -c 6,7". Run by hand; no test runs it.
# `git worktree remove --force` takes the reference tree away again.
set -euo pipefail
cd "$(dirname "$0")/../.."
commit=${1:-10c14d9}
rounds=${2:-9}
sha=$(git rev-parse --short "${commit}^{commit}")
reference=build/load-reference-$sha
if [ ! -d "$reference" ]; then
  mkdir -p build
  git worktree add --quiet --detach "$reference" "$sha"
fi
mkdir -p "$reference/bench/load" "$reference/bench/support"
cp bench/load/CMakeLists.txt bench/load/load_bench.cpp "$reference/bench/load/"
cp bench/support/game_environment.h bench/support/private_folder.h bench/support/game_start.h \
  bench/support/options.h "$reference/bench/support/"
export ORV_JOBS=${ORV_JOBS:-4}
bash scripts/build.sh -- bench_load >/dev/null
(cd "$reference" && bash scripts/build.sh -- bench_load >/dev/null)

pin=()
if [ -n "${ORV_PIN:-}" ]; then read -r -a pin <<<"$ORV_PIN"; fi

# One fresh process of a build: its first start's mission_cpu_ms,
# mission_ms and mission_faults, then its second start's.
starts() {
  "${pin[@]}" "$1/build/bench/bench_load" --starts=2 2>/dev/null |
    awk '/^start/ {
      for (i = 3; i <= NF; ++i) { split($i, kv, "="); value[kv[1]] = kv[2] }
      line = line sprintf("%s%.1f %.1f %d", line == "" ? "" : " ", value["mission_cpu_ms"], value["mission_ms"],
        value["mission_faults"])
    }
    END { print line }'
}

ours=$(mktemp)
theirs=$(mktemp)
trap 'rm -f "$ours" "$theirs"' EXIT
row() { printf '%-6s %-8s %13s %9s %12s %12s %8s %11s\n' "$@"; }
row round build first_cpu_ms first_ms first_faults warm_cpu_ms warm_ms warm_faults
for round in $(seq 1 "$rounds"); do
  order=(this "$sha")
  if [ $((round % 2)) -eq 0 ]; then order=("$sha" this); fi
  for build in "${order[@]}"; do
    if [ "$build" = this ]; then tree=.; out=$ours; else tree=$reference; out=$theirs; fi
    line=$(starts "$tree")
    if [ "$(wc -w <<<"$line")" -ne 6 ]; then
      echo "compare_load.sh: the load of $build did not run" >&2
      exit 1
    fi
    echo "$line" >>"$out"
    read -r -a figures <<<"$line"
    row "$round" "$build" "${figures[@]}"
  done
done

# The median of one column over the rounds.
column_median() {
  cut -d' ' -f"$2" "$1" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

echo
row median '' first_cpu_ms first_ms first_faults warm_cpu_ms warm_ms warm_faults
this_row=() reference_row=() ratio_row=()
for field in 1 2 3 4 5 6; do
  a=$(column_median "$ours" $field)
  b=$(column_median "$theirs" $field)
  this_row+=("$a")
  reference_row+=("$b")
  ratio_row+=("$(awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f", a / b }')")
done
row '' this "${this_row[@]}"
row '' "$sha" "${reference_row[@]}"
row '' "this/ref" "${ratio_row[@]}"
