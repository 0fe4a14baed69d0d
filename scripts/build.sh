#!/usr/bin/env bash
# build.sh <build-dir> [extra cmake args...]: configures (once) and builds the project with Ninja.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1
shift
jobs=${TH_JOBS:-$(nproc)}
if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$root" -B "$dir" -G Ninja "$@"
fi
cmake --build "$dir" -j "$jobs"
