#!/usr/bin/env bash
# Starts the program under Xvfb: its window appears cleared to the constants'
# back colour, a second start raises the first and exits 0, and a close
# request ends it with code 0.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
unset SDL_VIDEODRIVER

# A copy of the constants in the player's writable folder hides the shipped
# one: give it a back colour the test can recognise.
shipped=$(dirname "$program")/data/sys/constants.xml
mkdir -p "$XDG_DATA_HOME/orvanta/sys"
sed 's/back_color="[0-9a-fA-F]*"/back_color="ff3366cc"/' "$shipped" > "$XDG_DATA_HOME/orvanta/sys/constants.xml"
grep -q 'back_color="ff3366cc"' "$XDG_DATA_HOME/orvanta/sys/constants.xml"

xvfb-run -a -s "-screen 0 1280x1024x24" bash -s "$program" "$work" <<'SCRIPT'
set -u
program=$1 work=$2
"$program" & pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }
has_window() { xwininfo -root -tree 2>/dev/null | grep -q '"Orvanta"'; }
for _ in $(seq 100); do has_window && break; sleep 0.1; done
has_window || fail "no window"

# The window is centred on the screen: its middle shows the back colour.
colour=""
for _ in $(seq 50); do
  import -window root "$work/shot.png" 2>/dev/null
  colour=$(convert "$work/shot.png" -format '%[pixel:p{640,512}]' info: 2>/dev/null)
  [ "$colour" = "srgb(51,102,204)" ] && break
  sleep 0.1
done
[ "$colour" = "srgb(51,102,204)" ] || fail "centre pixel is $colour, not the back colour"

timeout 20 "$program"; second=$?
[ "$second" -eq 0 ] || fail "second start ended with $second"
kill -0 "$pid" 2>/dev/null || fail "first instance ended"

kill -TERM "$pid"   # SDL turns it into a close request
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc after the close request"; exit 1; }
echo "program window test: ok"
SCRIPT
