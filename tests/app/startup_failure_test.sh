#!/usr/bin/env bash
# A start that fails says why where the player sees it. Without a display the
# program prints that no display was found, and nothing else, and ends with
# code 1. On a display
# but without its data folder, a message box named "Error" names the missing
# folder; once it is closed the program ends with code 1. A SIGTERM (a logout,
# a shutdown) ends the program while the box waits, and the box with it.
set -uo pipefail
program=$1
source "$(dirname "$0")/program_test_lib.sh"
program_test_setup
unset DISPLAY WAYLAND_DISPLAY
# A copy with no data folder beside it.
cp "$program" "$work/orvanta"

"$work/orvanta" 2>"$work/no-display.txt"; rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: without a display the exit code is $rc"; exit 1; }
grep -q "No display found" "$work/no-display.txt" || { echo "FAIL: stderr says: $(cat "$work/no-display.txt")"; exit 1; }
# Over plain SSH there is often no runtime folder either: still only our line,
# no library's complaint before it.
env -u XDG_RUNTIME_DIR "$work/orvanta" 2>"$work/bare.txt"; rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: without a runtime folder the exit code is $rc"; exit 1; }
[ "$(cat "$work/bare.txt")" = "Error: No display found: start the game in a graphical session." ] ||
  { echo "FAIL: without a runtime folder stderr says: $(cat "$work/bare.txt")"; exit 1; }

xvfb-run -a -n $((200 + RANDOM % 20000)) -s "-screen 0 800x600x24 -noreset" \
  bash -s "$work" "$(dirname "$0")/program_test_lib.sh" <<'SCRIPT'
set -u
work=$1
source "$2"
# Starts the program; sets pid, and box to the box's window once it is mapped.
start_and_find_box() {
  "$work/orvanta" 2>"$work/no-data.txt" & pid=$!
  box=$(window_of Error "$pid")
  [ -n "$box" ] || { echo "FAIL: no message box; stderr says: $(cat "$work/no-data.txt")"; kill "$pid" 2>/dev/null; exit 1; }
}

start_and_find_box
grep -q "$work/data/: the data folder is missing." "$work/no-data.txt" ||
  { echo "FAIL: stderr says: $(cat "$work/no-data.txt")"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$box" key Return
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: exit code $rc after the box"; exit 1; }

start_and_find_box
# SDL may show the box from a child process of the game's.
children=$(pgrep -P "$pid" || true)
kill -TERM "$pid"
# Ten seconds to end; a box that outlives them is killed and reported.
( sleep 10; kill -KILL "$pid" 2>/dev/null ) & watchdog=$!
rc=0; wait "$pid" || rc=$?
kill "$watchdog" 2>/dev/null
[ "$rc" -eq 143 ] || { echo "FAIL: exit code $rc after SIGTERM (137: the box outlived it)"; exit 1; }
# The box ends with the game: neither its process nor its window stays.
left=""
for _ in $(seq 50); do
  left=""
  for child in $children; do kill -0 "$child" 2>/dev/null && left="$left $child"; done
  xwininfo -root -tree 2>/dev/null | grep -q '"Error"' && left="$left window"
  [ -z "$left" ] && break
  sleep 0.1
done
if [ -n "$left" ]; then
  for child in $children; do kill -KILL "$child" 2>/dev/null; done
  echo "FAIL: the box outlived the game (left:$left)"; exit 1
fi
echo "start-up failure test: ok"
SCRIPT
