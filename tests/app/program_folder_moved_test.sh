#!/usr/bin/env bash
# The real program's writable folder moved, then removed, while it runs.
# Moved: a second start finds the path free and runs on the folder that
# lies there now, a player "zz" of its own; SIGTERM ends it, then the
# first. The first's last saves go into the folder it opened: the moved
# folder holds its player "anna", and the folder at the path keeps every
# byte the second left. Removed: SIGTERM still ends the first with code 0,
# its saves fail, and nothing is made at the path.
set -euo pipefail
program=$1
source "$(dirname "$0")/program_test_lib.sh"
program_test_setup
export ORVANTA_LOG=stderr
folder=$XDG_DATA_HOME/orvanta

# A writable folder of one player: the players' list and the player's file.
lay_player() {
  mkdir -p -m 700 "$1/profiles"
  printf '%s\n%s\n%s\n%s' '<?xml version="1.0" encoding="utf-8"?>' \
    "<Profiles NextID=\"2\" CurrentUser=\"$2\" NowPlaying=\"0\" >" "<Profile Name=\"$2\" ID=\"1\" />" \
    '</Profiles>' >"$1/profiles/profiles.xml"
  printf '%s\n%s\n%s\n%s' '<?xml version="1.0" encoding="utf-8"?>' "<props Name=\"$2\">" \
    "<p n=\"shop_money\" v=\"$3\" t=\"Int\" />" '</props>' >"$1/profiles/00000001.xml"
}
lay_player "$work/anna" anna 5
lay_player "$work/zz" zz 7
mkdir -m 700 "$XDG_DATA_HOME"
cp -a "$work/anna" "$folder"

xvfb-run -a -n $((200 + RANDOM % 20000)) -s "-screen 0 1024x768x24 -noreset" \
  bash -s "$program" "$work" "$folder" <<'SCRIPT'
set -u
program=$1 work=$2 folder=$3
fail() { echo "FAIL: $*"; kill -KILL "${a:-}" "${b:-}" 2>/dev/null; exit 1; }
loaded() {
  for _ in $(seq 300); do
    grep -q "Requested resources has been loaded" "$1" && return 0
    kill -0 "$2" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
stop() {
  kill -TERM "$1"
  local rc=0
  wait "$1" || rc=$?
  [ "$rc" -eq 0 ] || fail "exit code $rc after SIGTERM (above 128: a signal)"
}
# Every file below the folder with its bytes' digest, the socket aside.
files_of() { (cd "$1" 2>/dev/null && find . -type f -exec sha1sum {} + | sort); }

"$program" 2>"$work/a.txt" & a=$!
loaded "$work/a.txt" "$a" || fail "the first start does not load: $(tail -3 "$work/a.txt")"
mv "$folder" "$work/moved"
cp -a "$work/zz" "$folder"
"$program" 2>"$work/b.txt" & b=$!
loaded "$work/b.txt" "$b" || fail "the second start does not run: $(tail -3 "$work/b.txt")"
stop "$b"
left=$(files_of "$folder")
grep -q '<p n="shop_money" v="7" t="Int" />' "$folder/profiles/00000001.xml" || fail "the second lost its player"
stop "$a"
[ "$(files_of "$folder")" = "$left" ] || fail "the first wrote into the second's folder: $(files_of "$folder")"
grep -q 'CurrentUser="anna"' "$work/moved/profiles/profiles.xml" || fail "the moved list is $(cat "$work/moved/profiles/profiles.xml")"
grep -q '<p n="shop_money" v="5" t="Int" />' "$work/moved/profiles/00000001.xml" ||
  fail "the moved player is $(cat "$work/moved/profiles/00000001.xml")"
[ -f "$work/moved/sys/settings.xml" ] || fail "the first's settings are not in its folder"

rm -rf "$folder"
cp -a "$work/anna" "$folder"
"$program" 2>"$work/c.txt" & a=$!
loaded "$work/c.txt" "$a" || fail "the third start does not load: $(tail -3 "$work/c.txt")"
rm -rf "$folder"
stop "$a"
[ ! -e "$folder" ] || fail "the removed folder's path holds $(find "$folder")"
grep -qF "(EE) Profile not saved: Can't write file \"$folder/profiles/" "$work/c.txt" || fail "no failed save is logged"
exit 0
SCRIPT
echo "program folder moved test: ok"
