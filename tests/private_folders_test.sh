#!/usr/bin/env bash
# A test program started by hand, with none of ctest's environment, takes
# private folders of its own: run with a bare environment, HOME at an empty
# folder and the temporary folder at another, each program given passes
# and leaves both folders, and the one it ran in, empty.
# usage: private_folders_test.sh <program> <gtest filter> [<program> <filter>]...
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
while [ $# -ge 2 ]; do
  program=$1 filter=$2
  shift 2
  rm -rf "$work"/*
  mkdir "$work/home" "$work/cwd" "$work/tmp"
  (cd "$work/cwd" && env -i HOME="$work/home" PATH=/usr/bin:/bin TMPDIR="$work/tmp" \
    "$program" --gtest_filter="$filter" --gtest_brief=1) >"$work/log" 2>&1 ||
    { tail -20 "$work/log"; fail "$(basename "$program") failed when started by hand"; }
  grep -q "PASSED" "$work/log" || fail "$(basename "$program") ran no test of '$filter'"
  left=$(cd "$work" && find home cwd tmp -mindepth 1 | head -5)
  [ -z "$left" ] || fail "$(basename "$program") left $(echo $left) outside its private folders"
done
echo "private folders: ok"
