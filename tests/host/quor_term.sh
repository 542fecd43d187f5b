#!/usr/bin/env bash
# A request to end from outside (SIGTERM, as at log-out) ends the program as its menu does: it exits by itself
# and writes its settings. Usage: quor_term.sh path/to/quor
set -euo pipefail
quor=${1:?path to quor}
. "$(dirname "$0")/x_session.sh"

"$quor" "$work/nuovo.dxf" >"$work/quor.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name "^nuovo\.dxf .* quor$" >/dev/null 2>&1 && break
    sleep 0.1
done
sleep 1
[ -z "$(find "$work" -name quor.gei)" ] || { echo "the settings were written before the end"; exit 1; }
if ! kill -0 "$pid" 2>/dev/null; then
    status=0
    wait "$pid" || status=$?
    echo "the program ended by itself before the request (status $status)"
    cat "$work/quor.log"
    exit 1
fi
kill -TERM "$pid"
for _ in $(seq 200); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then echo "the program did not end"; exit 1; fi
wait "$pid" || { echo "the program failed"; cat "$work/quor.log"; exit 1; }
pid=
[ -n "$(find "$work" -name quor.gei)" ] || { echo "no settings written"; cat "$work/quor.log"; exit 1; }
echo "ok"
