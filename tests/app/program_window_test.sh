#!/usr/bin/env bash
# Starts the program under Xvfb: its window appears, a second start raises
# the first and exits 0, and a close request ends it with code 0.
set -euo pipefail
program=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
unset SDL_VIDEODRIVER

xvfb-run -a -s "-screen 0 1024x768x24" bash -s "$program" <<'SCRIPT'
set -u
program=$1
"$program" & pid=$!
has_window() { xwininfo -root -tree 2>/dev/null | grep -q '"Orvanta"'; }
for _ in $(seq 100); do has_window && break; sleep 0.1; done
if ! has_window; then echo "FAIL: no window"; kill "$pid"; exit 1; fi

timeout 20 "$program"; second=$?
if [ "$second" -ne 0 ]; then echo "FAIL: second start ended with $second"; kill "$pid"; exit 1; fi
if ! kill -0 "$pid" 2>/dev/null; then echo "FAIL: first instance ended"; exit 1; fi

kill -TERM "$pid"   # SDL turns it into a close request
rc=0; wait "$pid" || rc=$?
if [ "$rc" -ne 0 ]; then echo "FAIL: exit code $rc after the close request"; exit 1; fi
echo "program window test: ok"
SCRIPT
