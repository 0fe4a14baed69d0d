#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test: the normal build, then the same suite
# built with AddressSanitizer and UndefinedBehaviorSanitizer, then the content checks and a short
# benchmark smoke run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

"$root/scripts/setup.sh"

echo "== build (RelWithDebInfo)"
"$root/scripts/build.sh" build -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== tests"
ctest --test-dir build --output-on-failure -j "${TH_JOBS:-$(nproc)}"

echo "== build (ASan + UBSan)"
"$root/scripts/build.sh" build-asan -DCMAKE_BUILD_TYPE=Debug -DTH_SANITIZE=ON -DTH_BUILD_BENCH=OFF
echo "== tests (ASan + UBSan)"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir build-asan --output-on-failure -j "${TH_JOBS:-$(nproc)}"

echo "== game smoke run"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
build/apps/game/tidyhaven --headless --frames 120 --data-dir "$tmp/data"

echo "== fuzz (short)"
"$root/scripts/run-fuzz.sh" "${TH_FUZZ_SECONDS:-10}"

echo "== benchmarks (smoke)"
for b in build/bench/*/bench_*; do
    [[ -x "$b" ]] || continue
    "$b" --benchmark_min_time=0.01 >/dev/null
    echo "ok $(basename "$b")"
done
echo "all tests passed"
