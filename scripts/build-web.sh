#!/usr/bin/env bash
# build-web.sh [build-dir]: builds Tidy Haven for the browser with emscripten (WebAssembly over
# WebGL2) into <build-dir>/site (default build-web/site): index.html, tidyhaven.js, tidyhaven.wasm
# and tidyhaven.data, which any static server serves. Play it with
#   python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
# and open http://127.0.0.1:8000/ (add ?level=1 to start in room 1).
# TH_JOBS sets the parallel jobs; ccache is used when installed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-web}
jobs=${TH_JOBS:-$(nproc)}
if ! command -v emcmake >/dev/null || ! command -v em++ >/dev/null; then
    echo "build-web: emscripten is not installed (scripts/setup.sh installs it)" >&2
    exit 1
fi
# Debian's emscripten runs its JavaScript tools under node with the system's node modules.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
args=(-DCMAKE_BUILD_TYPE=Release -DTH_WERROR=ON)
if command -v ccache >/dev/null; then
    args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [[ ! -f "$dir/build.ninja" ]]; then
    emcmake cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
fi
cmake --build "$dir" -j "$jobs" --target tidyhaven_web
echo "build-web: $dir/site ($(du -sh "$dir/site" | cut -f1))"
