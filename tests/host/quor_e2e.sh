#!/usr/bin/env bash
# End to end: the real program on an X server of its own, so that no other window takes its keys. It types a
# line command, saves with Ctrl+S and finds the line in the written file. Usage: quor_e2e.sh path/to/quor
set -euo pipefail
quor=${1:?path to quor}
. "$(dirname "$0")/x_session.sh"
drawing="$work/rilievo.dxf"

"$quor" "$drawing" >"$work/quor.log" 2>&1 &
pid=$!
# The main window, by its title; Qt maps and drops helper windows of its own on the way. Built with the sanitizers
# and beside other tests, the program may take a good while to show it. The pattern is plain ASCII: xdotool
# matches bytes under a C locale, where the title's dash is three of them.
window=
for _ in $(seq 400); do
    window=$(xdotool search --onlyvisible --name "^rilievo\.dxf .* quor$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "the window did not show"; cat "$work/quor.log"; exit 1; }
# Keys go where the server has the keyboard focus. With a window manager the window is activated, without one
# it is given the focus; either may come late on a loaded machine (or not at all while the window is still
# being mapped), so it is asked again until the server reports the focus there.
focused=
for _ in $(seq 100); do
    xdotool windowactivate "$window" 2>/dev/null || xdotool windowfocus "$window" 2>/dev/null || true
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ] && { focused=1; break; }
    sleep 0.1
done
[ -n "$focused" ] || { echo "the window did not get the keyboard focus"; cat "$work/quor.log"; exit 1; }

# The keyboard is ready for a command without a click.
xdotool type --delay 30 "_line"
xdotool key Return
xdotool type --delay 30 "2500000.123,5000000.456"
xdotool key Return
xdotool type --delay 30 "@10,0"
# Esc ends the command (Enter in the dynamic input would take the point its fields show).
xdotool key Return Escape
xdotool key ctrl+s
for _ in $(seq 150); do [ -s "$drawing" ] && break; sleep 0.1; done
xdotool key ctrl+q
# The program ends by itself, and well; one that does not within twenty seconds fails the test. Once it is
# waited for, its number is forgotten, so that the clean-up never signals another process that got it since.
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
status=0
wait "$pid" || status=$?
pid=
[ "$status" = 0 ] || { echo "the program ended with status $status"; cat "$work/quor.log"; exit 1; }

[ -s "$drawing" ] || { echo "nothing was saved"; cat "$work/quor.log"; exit 1; }
# The line, in world coordinates, with its end 10 to the east.
python3 - "$drawing" <<'PY'
import sys
lines = [l.strip() for l in open(sys.argv[1], encoding="utf-8", errors="replace")]
pairs = list(zip(lines[0::2], lines[1::2]))
found = False
for i, (code, value) in enumerate(pairs):
    if code == "0" and value == "LINE":
        group = {}
        for c, v in pairs[i + 1:]:
            if c == "0":
                break
            group.setdefault(c, v)
        x1, y1, x2 = float(group["10"]), float(group["20"]), float(group["11"])
        found = abs(x1 - 2500000.123) < 1e-6 and abs(y1 - 5000000.456) < 1e-6 and abs(x2 - 2500010.123) < 1e-6
        if found:
            break
sys.exit(0 if found else "the typed line is not in the file")
PY
echo "ok"
