#!/usr/bin/env bash
# build.sh <build-dir> [extra cmake args...]: configures the project with Ninja (the arguments apply
# every time, so an existing folder picks up changed options) and builds it. Compiles through ccache
# when it is installed and no launcher was named (TH_CCACHE=0 turns that off).
# TH_TARGETS="a b": build only those targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
jobs=${TH_JOBS:-$(nproc)}
args=("$@")
if [[ "${TH_CCACHE:-1}" != 0 ]] && command -v ccache >/dev/null && [[ "$*" != *COMPILER_LAUNCHER* ]]; then
    args+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}"
elif [[ ${#args[@]} -gt 0 ]]; then
    cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
fi
targets=()
for t in ${TH_TARGETS:-}; do targets+=(--target "$t"); done
cmake --build "$dir" -j "$jobs" "${targets[@]}"
