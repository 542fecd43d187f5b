#!/usr/bin/env bash
# Shared by ./run and ./check: installs the missing Debian packages, then configures and builds.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
preset=${QOR_PRESET:-default}

install_missing_packages() {
    local wanted missing=()
    mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$root/tools/packages.txt")
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        # A fresh system may have no sudo at all: say what to do rather than fail on a missing command.
        if ! command -v sudo >/dev/null; then
            echo "Missing packages: ${missing[*]}" >&2
            echo "Installing them needs root, and sudo is not installed. As root, run" >&2
            echo "    apt-get update && apt-get install ${missing[*]}" >&2
            echo "then run this command again." >&2
            exit 1
        fi
        echo "Installing the missing packages needs root: asking sudo." >&2
        sudo=(sudo)
    fi
    echo "Installing missing packages: ${missing[*]}" >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
}

build() {
    export CCACHE_DIR=${CCACHE_DIR:-$root/.cache/ccache}
    local jobs=${QOR_JOBS:-$(nproc)}
    cmake --preset "$preset" -S "$root" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

install_missing_packages
build
