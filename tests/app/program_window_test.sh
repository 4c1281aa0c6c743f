#!/usr/bin/env bash
# Starts the program under Xvfb (root window white): its centred window shows
# the game's frames (cleared to black around the splash's centred picture),
# a second start raises the first and exits 0 (also from another runtime
# folder: the lock is in the writable folder; and from a renamed copy of the
# program), one on other data runs beside it, and SIGTERM ends it at once
# with code 0 and the settings written.
set -euo pipefail
program=$1
source "$(dirname "$0")/program_test_lib.sh"
program_test_setup

xvfb-run -a -n $((200 + RANDOM % 20000)) -s "-screen 0 1280x1024x24 -wr -noreset" \
  bash -s "$program" "$work" "$(dirname "$0")/program_test_lib.sh" <<'SCRIPT'
set -u
program=$1 work=$2
source "$3"
"$program" & pid=$!
fail() { echo "FAIL: $*"; kill "$pid" 2>/dev/null; exit 1; }
[ -n "$(window_of Orvanta "$pid")" ] || fail "no window"

# The window is centred: inside it, beside the splash's centred picture, the
# game's black frame shows (half a minute for its first frame, as for the
# window); the screen's corner shows the white root window.
colour=""
for _ in $(seq 300); do
  import -window root "$work/shot.png" 2>/dev/null
  colour=$(convert "$work/shot.png" -format '%[pixel:p{200,200}]' info: 2>/dev/null)
  case "$colour" in srgb\(0,0,0\)|gray\(0\)|black) break ;; esac
  sleep 0.1
done
case "$colour" in srgb\(0,0,0\)|gray\(0\)|black) ;; *) fail "window pixel is $colour, not the game's black" ;; esac
corner=$(convert "$work/shot.png" -format '%[pixel:p{5,5}]' info: 2>/dev/null)
case "$corner" in srgb\(255,255,255\)|gray\(255\)|white) ;; *) fail "corner pixel is $corner, not the root's white" ;; esac

timeout 20 "$program"; second=$?
[ "$second" -eq 0 ] || fail "second start ended with $second"
kill -0 "$pid" 2>/dev/null || fail "first instance ended"

# The check for a running copy goes with the data it guards: a start on the
# same writable folder from another session (another runtime folder) is a
# second start too, and a start on other data runs beside the first.
mkdir -m 700 "$work/runtime-elsewhere"
XDG_RUNTIME_DIR=$work/runtime-elsewhere timeout 20 "$program"; second=$?
[ "$second" -eq 0 ] || fail "a start on the same data from another runtime folder ended with $second"
kill -0 "$pid" 2>/dev/null || fail "first instance ended"
# A copy of the program under another name, on the same data, is a second
# start too.
mkdir "$work/renamed"
ln -s "$(dirname "$program")/data" "$work/renamed/data"
cp "$program" "$work/renamed/orvanta-copy"
timeout 20 "$work/renamed/orvanta-copy"; second=$?
[ "$second" -eq 0 ] || fail "a renamed copy on the same data ended with $second"
kill -0 "$pid" 2>/dev/null || fail "first instance ended"
XDG_DATA_HOME=$work/other-data "$program" & other=$!
shown=""
for _ in $(seq 300); do
  shown=$(xdotool search --pid "$other" --name Orvanta 2>/dev/null | head -1)
  [ -n "$shown" ] && break
  kill -0 "$other" 2>/dev/null || break
  sleep 0.1
done
[ -n "$shown" ] || fail "a start on other data shows no window"
kill -TERM "$other"
rc=0; wait "$other" || rc=$?
[ "$rc" -eq 0 ] || fail "the copy on other data ended with $rc after SIGTERM"

kill -TERM "$pid"   # ends the game without asking
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc after SIGTERM"; exit 1; }
[ -f "$XDG_DATA_HOME/orvanta/sys/settings.xml" ] || { echo "FAIL: settings not written"; exit 1; }
echo "program window test: ok"
SCRIPT
