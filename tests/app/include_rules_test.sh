#!/usr/bin/env bash
# The game's sources include the engine's public headers and only the
# platform headers docs/conventions.md names: never engine/src, SDL, GL or
# OpenAL. The program's entry may also show a message box.
set -euo pipefail
src=$1
allowed='platform/gfx/device\.h|platform/gfx/types\.h|platform/messages\.h|platform/particles/'
bad=$(grep -rnE '^\s*#\s*include\s*[<"]' "$src" \
  | grep -E '[<"](SDL|GL/|AL/|al\.h|alc\.h|engine/src/|platform/)' \
  | grep -vE "[<\"]($allowed)" \
  | grep -vE '^[^:]*/app/program\.cpp:[0-9]+:#include "platform/message_box\.h"' || true)
if [ -n "$bad" ]; then
  echo "Includes the game must not use:"
  echo "$bad"
  exit 1
fi

# One way only: a layer includes nothing of the layers above or beside it.
upward() {  # folder, pattern of the include paths it must not use
  grep -rnE "^\s*#\s*include\s*\"($2)" "$src/$1" 2>/dev/null || true
}
screens='mainmenu/|missionselector/|shop/|app/'
bad=$(
  upward system "common/|game/|$screens"
  upward common "game/|$screens"
  # The battlefield's floors: world/ <- combat/ <- controls/ <- the screen.
  upward game/world "game/[a-z_]+\.h|game/combat/|game/controls/|$screens"
  upward game/combat "game/[a-z_]+\.h|game/controls/|$screens"
  upward game/controls "game/[a-z_]+\.h|$screens"
  grep -rnE '^\s*#\s*include\s*"(mainmenu/|missionselector/|shop/|app/)' "$src/game" 2>/dev/null || true
  upward mainmenu "game/[a-z_]+\.h|missionselector/|shop/|app/"
  upward missionselector "game/[a-z_]+\.h|mainmenu/|shop/|app/"
  upward shop "game/[a-z_]+\.h|mainmenu/|missionselector/|app/"
)
if [ -n "$bad" ]; then
  echo "Includes against the layer order:"
  echo "$bad"
  exit 1
fi
echo "game include rules: ok"
