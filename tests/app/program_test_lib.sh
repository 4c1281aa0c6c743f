# Sourced by the tests that run the real program.

# A work folder of the test's own, removed at its end, with a private
# runtime folder and the writable folder inside; SDL picks the display's
# driver.
program_test_setup() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  mkdir -m 700 "$work/runtime"
  export XDG_RUNTIME_DIR=$work/runtime XDG_DATA_HOME=$work/data
  unset SDL_VIDEODRIVER
}

# Prints the id of the first window titled $1 once it is mapped, while the
# process $2 runs; nothing after half a minute (a loaded machine can take
# that long to map a box).
window_of() {
  local id=""
  for _ in $(seq 300); do
    id=$(xwininfo -root -tree 2>/dev/null | awk -v title="\"$1\"" 'index($0, title) { print $1; exit }')
    [ -n "$id" ] && break
    kill -0 "$2" 2>/dev/null || break
    sleep 0.1
  done
  echo "$id"
}
