#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/*/, clang only) and runs each briefly on its seed corpus.
# run-fuzz.sh [seconds-per-target] [build-dir]
# Without a build folder it makes build-fuzz (clang, ASan + UBSan, fuzz targets only); the test
# command passes its clang sanitizer build, which holds the fuzz targets already.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
dir=${2:-"$root/build-fuzz"}
if [[ ! -f "$dir/build.ninja" ]]; then
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    CC=clang CXX=clang++ cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTH_BUILD_TESTS=OFF -DTH_BUILD_BENCH=OFF -DTH_SANITIZE=ON "${launcher[@]}" >/dev/null
fi
targets=$(cmake --build "$dir" --target help | sed -n 's/^\(fuzz_[A-Za-z0-9_]*\):.*/\1/p' | sort -u)
if [[ -z "$targets" ]]; then
    echo "fuzz: no targets in $dir (a clang build defines them)" >&2
    exit 1
fi
cmake --build "$dir" -j "${TH_JOBS:-$(nproc)}" --target $targets
for t in $targets; do
    bin=$(find "$dir/fuzz" -type f -name "$t" -perm -u+x | head -n 1)
    corpus="$dir/corpus/$t"
    mkdir -p "$corpus"
    seeds=$(dirname "$(find "$root/fuzz" -name CMakeLists.txt -path "*/$(basename "$(dirname "$bin")")/*" | head -n 1)")/seeds
    extra=()
    [[ -d "$seeds" ]] && extra=("$seeds")
    echo "fuzz: $t for ${seconds}s"
    "$bin" -max_total_time="$seconds" -max_len=65536 "$corpus" "${extra[@]}" 2>&1 | tail -n 2
done
echo "fuzz: all targets ran clean"
