#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. Safe to run again.
set -euo pipefail

PACKAGES=(
    cmake
    ninja-build
    g++
    ccache  # build.sh compiles through it when present
    clang  # the sanitizer build and the fuzz targets
    libclang-rt-dev  # clang's sanitizer and libFuzzer runtimes
    pkg-config
    nlohmann-json3-dev
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    libstb-dev
    libsdl2-dev
    libegl-dev
    libgles-dev
    libegl-mesa0
    libgl1-mesa-dri
    libfreetype-dev
    fonts-dejavu-core
    fonts-quicksand
    libmpg123-dev
    lame  # tools/sounds only: encodes the synthesised sounds (the build never needs it)
    libcurl4-openssl-dev
    libssl-dev
    libenet-dev  # reliable ordered UDP channels of the developer link
    xvfb  # the test command's real-window test runs on a virtual X server
    xauth  # xvfb-run needs it
    emscripten  # the web build (scripts/build-web.sh) and its browser test
    chromium  # runs the web build headless in that test
)

missing=()
for pkg in "${PACKAGES[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$pkg")
    fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
    echo "setup: all ${#PACKAGES[@]} packages present"
    exit 0
fi

echo "setup: installing ${missing[*]}"
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
    if command -v sudo >/dev/null; then
        SUDO=(sudo)
    else
        echo "setup: need root or sudo to install: ${missing[*]}" >&2
        exit 1
    fi
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
