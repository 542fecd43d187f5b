#!/usr/bin/env bash
# tools/tidy.sh [JOBS]: clang-tidy with the project's checks (.clang-tidy) over the library, the host and the
# examples, from the compile commands of build/ (./check or ./run makes them). Prints each finding once; exits 1
# when there is any.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/compile_commands.json ] || { echo "tools/tidy.sh: build/compile_commands.json is missing: run ./check first" >&2; exit 2; }
out=$(mktemp)
trap 'rm -f "$out"' EXIT
find src host examples -name '*.cpp' -print0 | sort -z |
    xargs -0 -P "${1:-$(nproc)}" -n 1 clang-tidy -p build --quiet 2>/dev/null >"$out" || true
findings=$(grep -E ': (warning|error): ' "$out" | sort -u || true)
if [ -n "$findings" ]; then
    echo "$findings"
    echo "tools/tidy.sh: $(echo "$findings" | wc -l) findings" >&2
    exit 1
fi
echo "tools/tidy.sh: clean"
