#!/usr/bin/env bash
# check-install.sh <build-dir> <cmake>: installs the build into a fresh prefix, then runs the
# installed game headless from another folder and checks it took its assets and content from the
# prefix and drew without errors.
set -euo pipefail
build=$1
cmake=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
"$cmake" --install "$build" --prefix "$prefix" >/dev/null
fail() {
    echo "install_layout: $*" >&2
    exit 1
}
[[ -x "$prefix/bin/tidyhaven" ]] || fail "no bin/tidyhaven in the prefix"
[[ -d "$prefix/share/tidyhaven/assets/Resources" ]] || fail "no share/tidyhaven/assets/Resources"
[[ -f "$prefix/share/tidyhaven/content/catalog.json" ]] || fail "no share/tidyhaven/content/catalog.json"
for tool in "$build"/apps/*/; do
    name=$(basename "$tool")
    [[ "$name" == game ]] && continue
    [[ -x "$build/apps/$name/$name" ]] || continue
    [[ -x "$prefix/bin/$name" ]] || fail "no bin/$name in the prefix"
done

# The prefix moves as a whole: run it from a new place, from an unrelated working folder.
mv "$prefix" "$work/moved"
mkdir "$work/elsewhere"
cd "$work/elsewhere"
out=$(env -u TH_ASSETS_DIR -u TH_CONTENT_DIR "$work/moved/bin/tidyhaven" --headless --frames 30 \
    --data-dir "$work/data" --screenshot-dir "$work/shots" 2>&1) || fail "the game failed: $out"
grep -q "Assets from $work/moved/share/tidyhaven/assets" <<<"$out" || fail "assets not from the prefix: $out"
if grep -q "^\[error\]" <<<"$out"; then fail "errors in the run: $out"; fi
[[ -f "$work/shots/screenshot_000030.png" ]] || fail "no screenshot drawn: $out"
echo "install_layout: bin/ and share/tidyhaven/ run from $work/moved"
