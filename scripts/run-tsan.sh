#!/usr/bin/env bash
# run-tsan.sh [build-dir]: builds the ads and SDK test binaries with ThreadSanitizer in their own
# build folder and runs them. The ad network answers on its own thread beside the main loop; any
# data race between the two fails the run.
# Default folder: build-tsan in the checkout. Knob: TH_JOBS.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-"$root/build-tsan"}
jobs=${TH_JOBS:-$(nproc)}
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTH_BUILD_BENCH=OFF \
        -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
        -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" "${launcher[@]}"
fi
cmake --build "$dir" -j "$jobs" --target ads_tests sdk_tests
export TH_ASSETS_DIR="$root/assets"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:die_after_fork=0"
for test in "$dir/tests/ads/ads_tests" "$dir/tests/platform/sdk/sdk_tests"; do
    echo "tsan: $(basename "$test")"
    "$test" --gtest_brief=1
done
echo "tsan: no data races"
