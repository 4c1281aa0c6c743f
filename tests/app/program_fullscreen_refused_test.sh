#!/usr/bin/env bash
# An X server without a window manager (a bare Xvfb of 1024 x 768) refuses
# full screen. Asked for full screen at 1920 x 1080 or 32767 x 32767, the
# program then runs in a window no larger than the display (the larger one
# overran the driver's buffers at every present), SIGTERM ends it with code
# 0, and the settings it writes keep the size the player asked for.
set -euo pipefail
program=$1
source "$(dirname "$0")/program_test_lib.sh"
program_test_setup
export ORVANTA_LOG=stderr

xvfb-run -a -n $((200 + RANDOM % 20000)) -s "-screen 0 1024x768x24 -noreset" bash -s "$program" "$work" <<'SCRIPT'
set -u
program=$1 work=$2
settings=$XDG_DATA_HOME/orvanta/sys/settings.xml
for size in 1920x1080 32767x32767; do
  width=${size%x*} height=${size#*x}
  rm -rf "$XDG_DATA_HOME"
  mkdir -p -m 700 "$(dirname "$settings")"
  printf '<main><graphics width="%s" height="%s" fullscreen="1" /></main>' "$width" "$height" >"$settings"
  "$program" 2>"$work/log.txt" & pid=$!
  fail() { echo "FAIL ($size): $*"; kill "$pid" 2>/dev/null; exit 1; }
  # The screen size is logged once the window has its place.
  for _ in $(seq 300); do
    grep -q "Screen size" "$work/log.txt" && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "Full screen was not granted" "$work/log.txt" || fail "log says: $(cat "$work/log.txt")"
  geometry=$(xwininfo -root -tree 2>/dev/null | awk '/"Orvanta"/ { print $(NF-1); exit }')
  shown=${geometry%%+*}
  [ "$shown" = 1024x768 ] || fail "window is '$geometry', not 1024x768 on the 1024x768 display"
  kill -TERM "$pid"
  rc=0; wait "$pid" || rc=$?
  [ "$rc" -eq 0 ] || { echo "FAIL ($size): exit code $rc after SIGTERM; log: $(tail -5 "$work/log.txt")"; exit 1; }
  # UTF-16 of ASCII text: the zero bytes and the byte-order mark dropped.
  written=$(tr -d '\000\376\377' <"$settings")
  case "$written" in
    *" height=\"$height\" "*" width=\"$width\" "*) ;;
    *) echo "FAIL ($size): settings written as $written"; exit 1 ;;
  esac
done
echo "program full screen refused test: ok"
SCRIPT
