#!/usr/bin/env bash
# Sets up the machine, builds everything and runs every test:
#  - the Release build (what players run) with warnings as errors, in a folder outside the source
#    tree, and its whole suite (content checks, the real-window test under Xvfb, the game run from
#    an unrelated folder);
#  - a headless smoke run of the game from an unrelated folder;
#  - one clang build with AddressSanitizer + UndefinedBehaviorSanitizer that holds both the same
#    suite and the libFuzzer targets: the suite, then a short fuzz run;
#  - the web build (WebAssembly over WebGL2) played in headless Chromium (scripts/run-web-test.sh);
#  - a short benchmark smoke run.
# Prints how long each phase took at the end (also when a phase fails).
# Knobs: TH_JOBS, TH_FUZZ_SECONDS, TH_TEST_BUILD_ROOT (where the two build folders go).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${TH_JOBS:-$(nproc)}
export TH_JOBS=$jobs

# Kept between runs of the same checkout, so a second run only rebuilds what changed.
builds=${TH_TEST_BUILD_ROOT:-${TMPDIR:-/tmp}/tidyhaven-tests-$(id -u)-$(echo "$root" | cksum | cut -d' ' -f1)}
release="$builds/release"
sanitize="$builds/sanitize"

# Each phase's wall time, and the processor time its programs used (on a busy machine the second
# tells what the phase costs; divided by the cores, what it takes on an idle one).
phase_names=()
phase_seconds=()
phase_cpu=()
phase_name=""
phase_start=0
phase_cpu_start=0
run_start=$(date +%s)
cpu_file=$(mktemp)
# Sets cpu_used to the seconds of processor time the finished child processes took so far (`times`
# must run in this shell, not in a command substitution).
children_cpu() {
    times >"$cpu_file"
    cpu_used=$(awk 'NR == 2 { s = 0; for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] } printf "%d", s }' "$cpu_file")
}
end_phase() {
    if [[ -n "$phase_name" ]]; then
        children_cpu
        phase_names+=("$phase_name")
        phase_seconds+=($(($(date +%s) - phase_start)))
        phase_cpu+=($((cpu_used - phase_cpu_start)))
    fi
    phase_name=""
}
phase() {
    end_phase
    phase_name=$1
    phase_start=$(date +%s)
    children_cpu
    phase_cpu_start=$cpu_used
    echo "== $1"
}
mmss() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }
report() {
    local status=${1:-$?}
    end_phase
    echo "== phase times (wall, processor)"
    local cpu_total=0
    for i in "${!phase_names[@]}"; do
        printf '   %-44s %7s %7s\n' "${phase_names[$i]}" "$(mmss "${phase_seconds[$i]}")" "$(mmss "${phase_cpu[$i]}")"
        cpu_total=$((cpu_total + phase_cpu[i]))
    done
    printf '   %-44s %7s %7s\n' "total" "$(mmss $(($(date +%s) - run_start)))" "$(mmss "$cpu_total")"
    rm -f "$cpu_file"
    [[ $status -eq 0 ]] || echo "test command FAILED (build folders kept in $builds)"
}
trap report EXIT

phase "setup"
"$root/scripts/setup.sh"
echo "build folders: $builds"

phase "build (Release, warnings as errors)"
"$root/scripts/build.sh" "$release" -DCMAKE_BUILD_TYPE=Release -DTH_WERROR=ON

phase "tests (Release)"
ctest --test-dir "$release" --output-on-failure -j "$jobs"

phase "game smoke run"
tmp=$(mktemp -d)
trap 'status=$?; rm -rf "$tmp"; report $status' EXIT
(cd "$tmp" && "$release/apps/game/tidyhaven" --headless --frames 120 --data-dir "$tmp/data")

phase "web (emscripten build, headless Chromium)"
"$root/scripts/run-web-test.sh" "$builds/web"

phase "build (clang, ASan + UBSan, fuzz targets)"
CC=clang CXX=clang++ "$root/scripts/build.sh" "$sanitize" -DCMAKE_BUILD_TYPE=Debug -DTH_SANITIZE=ON \
    -DTH_BUILD_BENCH=OFF

phase "tests (ASan + UBSan)"
# The per-room proofs (each room played to three stars, each room's photograph) all run in the Release
# phase; under the sanitizers the cosy loft (room 12), which uses every mechanism of the rooms before it,
# stands for them, which keeps this phase within the CI machine's time.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0" \
    ctest --test-dir "$sanitize" --output-on-failure -j "$jobs" -E 'EveryRoom\.Room(0[0-9]|1[01])_'

# --- ThreadSanitizer: the ads and SDK tests (the ad network's thread beside the main loop) ---
phase "tests (ThreadSanitizer, ads and SDK)"
"$root/scripts/run-tsan.sh" "$builds/tsan"
# --- end of the ThreadSanitizer block ---

phase "fuzz (short)"
"$root/scripts/run-fuzz.sh" "${TH_FUZZ_SECONDS:-10}" "$sanitize"

phase "benchmarks (smoke)"
for b in "$release"/bench/*/bench_*; do
    [[ -x "$b" ]] || continue
    "$b" --benchmark_min_time=0.01 >/dev/null
    echo "ok $(basename "$b")"
done
end_phase
echo "all tests passed"
