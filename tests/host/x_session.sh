# Sourced by the end-to-end tests: a private work folder as HOME and an X server of their own, so that no other
# window takes their keys; both go when the test ends. Leaves $work, $DISPLAY and $pid (the program's, to set).
work=$(mktemp -d)
pid=
xvfb=
trap 'kill "$pid" "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" HOME="$work"
# Built with the sanitizers, the program is checked for leaks as it ends, apart from what the desktop's own
# libraries (D-Bus) keep to the end.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/host_leaks.supp"

Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "no X server"; exit 1; }
export DISPLAY=":$(head -n 1 "$work/display")"
