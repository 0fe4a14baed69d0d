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
    if [[ ${#args[@]} -eq 0 ]]; then
        # Nobody to watch: the game plays its rooms by itself and pictures them.
        echo "run-game: no display found, playing the autoplay demo headless into $root/build/screenshots"
        echo "run-game: each room's start and end pictures and contact_sheet.png land there"
        args=(--headless --autoplay --screenshot-dir "$root/build/screenshots")
    else
        echo "run-game: no display found, running headless"
        args=(--headless "${args[@]}")
    fi
fi
exec "$root/build/apps/game/tidyhaven" "${args[@]}"
