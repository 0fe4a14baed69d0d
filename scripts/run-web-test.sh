#!/usr/bin/env bash
# run-web-test.sh [build-dir]: builds the web version (scripts/build-web.sh) and plays it in headless
# Chromium (tests/web/web_test.py): home, room 1 to its ending, progress kept across a reload.
# Pictures go to <build-dir>/web-test. Skipped, with one line saying so, without emscripten or Chromium.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-web}
chromium=$(command -v chromium || command -v chromium-browser || true)
if ! command -v em++ >/dev/null || [[ -z "$chromium" ]]; then
    echo "web test: SKIPPED (emscripten or chromium missing; scripts/setup.sh installs both)"
    exit 0
fi
"$root/scripts/build-web.sh" "$dir"
python3 "$root/tests/web/web_test.py" --site "$dir/site" --out "$dir/web-test" --chromium "$chromium"
