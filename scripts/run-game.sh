#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it: in a window when a display is there, otherwise
# headless. Extra arguments go to the game (see README for the flags).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo

args=("$@")
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
    echo "run-game: no display found, running headless"
    if [[ ${#args[@]} -eq 0 ]]; then
        args=(--headless --frames 600 --screenshot-dir "$root/build/screenshots")
    else
        args=(--headless "${args[@]}")
    fi
fi
exec "$root/build/apps/game/tidyhaven" "${args[@]}"
