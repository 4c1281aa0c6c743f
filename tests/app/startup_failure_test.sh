#!/usr/bin/env bash
# A start that fails says why where the player sees it. Without a display the
# program prints that no display was found, and nothing else, and ends with
# code 1. On a display
# but without its data folder, a message box named "Error" names the missing
# folder; once it is closed the program ends with code 1. A SIGTERM (a logout,
# a shutdown) while the box waits ends the box and the program as closing it
# does. A start whose player list cannot be read shows a box too, and a
# SIGTERM or a SIGHUP (the terminal closed) while it waits ends the box and
# then the game in order: code 0, the settings written, no socket left.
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
  bash -s "$work" "$(dirname "$0")/program_test_lib.sh" "$program" <<'SCRIPT'
set -u
work=$1
source "$2"
program=$3
# Starts the program $1 (the copy without data by default); sets pid, and box
# to the window titled $2 (default "Error") once it is mapped.
start_and_find_box() {
  "${1:-$work/orvanta}" 2>"$work/no-data.txt" & pid=$!
  box=$(window_of "${2:-Error}" "$pid")
  [ -n "$box" ] || { echo "FAIL: no message box; stderr says: $(cat "$work/no-data.txt")"; kill "$pid" 2>/dev/null; exit 1; }
}

# Sends $1 to the program while its box, titled $3, waits; the program ends
# with code $2, and the box's process and window go with it.
signal_the_box() {
  # SDL may show the box from a child process of the game's.
  local children
  children=$(pgrep -P "$pid" || true)
  kill -"$1" "$pid"
  # Ten seconds to end; a box that outlives them is killed and reported.
  ( sleep 10; kill -KILL "$pid" 2>/dev/null ) & watchdog=$!
  rc=0; wait "$pid" || rc=$?
  kill "$watchdog" 2>/dev/null
  [ "$rc" -eq "$2" ] || { echo "FAIL: exit code $rc after SIG$1 (137: the box outlived it; 128 + n: signal n)"; exit 1; }
  local left=""
  for _ in $(seq 50); do
    left=""
    for child in $children; do kill -0 "$child" 2>/dev/null && left="$left $child"; done
    xwininfo -root -tree 2>/dev/null | grep -qF "\"$3\"" && left="$left window"
    [ -z "$left" ] && break
    sleep 0.1
  done
  if [ -n "$left" ]; then
    for child in $children; do kill -KILL "$child" 2>/dev/null; done
    echo "FAIL: the box outlived the game (left:$left)"; exit 1
  fi
}

start_and_find_box
grep -q "$work/data/: the data folder is missing." "$work/no-data.txt" ||
  { echo "FAIL: stderr says: $(cat "$work/no-data.txt")"; kill "$pid"; exit 1; }
xdotool windowfocus --sync "$box" key Return
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 1 ] || { echo "FAIL: exit code $rc after the box"; exit 1; }

start_and_find_box
signal_the_box TERM 1 Error

# The player list cannot be read (a folder lies at its name, beside a
# player's file): a box at the start of a game with its data.
writable=$XDG_DATA_HOME/orvanta
mkdir -p "$writable/profiles/profiles.xml"
: >"$writable/profiles/00000001.xml"
for signal in HUP TERM; do
  rm -f "$writable/sys/settings.xml"
  start_and_find_box "$program" "Player list not loaded"
  signal_the_box "$signal" 0 "Player list not loaded"
  [ -f "$writable/sys/settings.xml" ] || { echo "FAIL: SIG$signal: settings not written"; exit 1; }
  [ ! -e "$writable/.orvanta.sock" ] || { echo "FAIL: SIG$signal: .orvanta.sock left"; exit 1; }
done
echo "start-up failure test: ok"
SCRIPT
