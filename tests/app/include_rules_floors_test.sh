#!/usr/bin/env bash
# The include rules catch a battlefield file that includes a header of a
# higher floor, and let one that includes a lower floor pass: each case adds
# one include to a copy of the sources and runs the rules on it.
set -euo pipefail
rules=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# file that gets the include | header it includes | expected: fails or passes
cases='
game/world/path.cpp|game/combat/towerbase.h|fails
game/world/path.cpp|game/controls/panzoom.h|fails
game/combat/gun.cpp|game/controls/panzoom.h|fails
game/combat/towersmanager.cpp|game/game.h|fails
game/controls/towerinfo.cpp|game/game.h|fails
game/controls/towerinfo.cpp|game/combat/gun.h|passes
game/game.cpp|game/controls/towerinfo.h|passes
'
failed=0
while IFS='|' read -r file header expected; do
  [ -n "$file" ] || continue
  rm -rf "$work/src"
  cp -r "$src" "$work/src"
  printf '#include "%s"\n' "$header" >>"$work/src/$file"
  if bash "$rules" "$work/src" >/dev/null; then got=passes; else got=fails; fi
  if [ "$got" != "$expected" ]; then
    echo "$file including $header $got, expected: $expected"
    failed=1
  fi
done <<<"$cases"
[ "$failed" -eq 0 ] && echo "floor rules: ok"
