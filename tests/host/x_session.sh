# Sourced by the end-to-end tests: a private work folder as HOME and an X server of their own, so that no other
# window takes their keys; both go when the test ends. Leaves $work, $DISPLAY and $pid (the program's, to set).
work=$(mktemp -d)
pid=
xvfb=
trap 'kill "$pid" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"
# Built with the sanitizers, the desktop's own libraries (D-Bus) keep memory to the end; leaks are for the
# in-process tests to find, the exit status of the program here is about how it ended.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "no X server"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
