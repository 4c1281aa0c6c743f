#!/usr/bin/env bash
# The real program started while its player's files cannot be written (as
# on a full disk; a folder in place of each file's temporary, which no
# writer opens, root or not): the start's save of the players' list, which
# takes in bob, found only by his file, fails,
# one box titled "Progress not saved", which belongs to the game's window,
# tells the player, and once it is closed the game goes on. With the files writable again, SIGTERM ends the
# program with code 0, never a signal, and its last save writes the files
# whole, the player's values kept.
set -euo pipefail
program=$1
source "$(dirname "$0")/program_test_lib.sh"
program_test_setup
export ORVANTA_LOG=stderr
profiles=$XDG_DATA_HOME/orvanta/profiles
mkdir -p -m 700 "$profiles"
printf '%s\n%s\n%s\n%s' '<?xml version="1.0" encoding="utf-8"?>' '<Profiles NextID="2" CurrentUser="anna" NowPlaying="0" >' \
  '<Profile Name="anna" ID="1" />' '</Profiles>' >"$profiles/profiles.xml"
printf '%s\n%s\n%s\n%s' '<?xml version="1.0" encoding="utf-8"?>' '<props Name="anna">' \
  '<p n="shop_money" v="5" t="Int" />' '</props>' >"$profiles/00000001.xml"
printf '%s\n%s\n%s' '<?xml version="1.0" encoding="utf-8"?>' '<props Name="bob">' '</props>' >"$profiles/00000002.xml"
blockers=()
for file in profiles.xml profiles.xml.backup 00000001.xml 00000001.xml.backup; do
  blockers+=("$profiles/.$file.tmp")
done
mkdir "${blockers[@]}"

xvfb-run -a -n $((200 + RANDOM % 20000)) -s "-screen 0 1024x768x24 -noreset" \
  bash -s "$program" "$work" "$(dirname "$0")/program_test_lib.sh" "${blockers[@]}" <<'SCRIPT'
set -u
program=$1 work=$2
source "$3"
shift 3
"$program" 2>"$work/log.txt" & pid=$!
fail() { echo "FAIL: $*; log: $(tail -5 "$work/log.txt")"; kill -KILL "$pid" 2>/dev/null; exit 1; }
boxes() { xwininfo -root -tree 2>/dev/null | grep -c '"Progress not saved"'; }
box=$(window_of "Progress not saved" "$pid")
[ -n "$box" ] || fail "no box"
grep -qF "(EE) Profile not saved: Can't write file \"$XDG_DATA_HOME/orvanta/profiles/profiles.xml\"." "$work/log.txt" ||
  fail "no line names the file"
# The box belongs to the game's window, so a window manager keeps it above:
# without that, a click on the game hid it and the game waited unseen.
game=$(window_of Orvanta "$pid")
owner=$(xprop -id "$box" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-fA-F]*$')
[ -n "$game" ] && [ -n "$owner" ] && [ "$((owner))" -eq "$((game))" ] ||
  fail "the box belongs to '$owner', not the game's window $game"
xdotool windowfocus --sync "$box" key Return
for _ in $(seq 50); do [ "$(boxes)" -eq 0 ] && break; sleep 0.1; done
[ "$(boxes)" -eq 0 ] || fail "the box stays"
# The game goes on: the splash, which the first frame asked for, loads,
# and nothing more is told.
for _ in $(seq 300); do
  grep -q "Requested resources has been loaded" "$work/log.txt" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
grep -q "Requested resources has been loaded" "$work/log.txt" || fail "the game does not go on"
kill -0 "$pid" 2>/dev/null || fail "the game ended"
[ "$(boxes)" -eq 0 ] || fail "a second box"
rmdir "$@"
kill -TERM "$pid"
rc=0; wait "$pid" || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: exit code $rc after SIGTERM (above 128: a signal)"; tail -5 "$work/log.txt"; exit 1; }
exit 0
SCRIPT
grep -q 'NowPlaying="0"' "$profiles/profiles.xml" && grep -q '<Profile Name="bob" ID="2" />' "$profiles/profiles.xml" ||
  { echo "FAIL: list is $(cat "$profiles/profiles.xml")"; exit 1; }
grep -q '<p n="shop_money" v="5" t="Int" />' "$profiles/00000001.xml" ||
  { echo "FAIL: player's file is $(cat "$profiles/00000001.xml")"; exit 1; }
echo "program save failure test: ok"
