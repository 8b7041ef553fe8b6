#!/usr/bin/env bash
# Builds the web version into BUILD/web (the page) and BUILD/web-build (the
# emscripten build, with vantorel-sim.js) from the native build's data.
# Usage: scripts/build-web.sh BUILD
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
case $BUILD in /*) ;; *) BUILD=$ROOT/$BUILD ;; esac
if ! command -v emcmake >/dev/null; then
    echo "vantorel: emscripten is not installed (scripts/setup-deps.sh installs it)" >&2
    exit 1
fi
# Debian's emscripten runs its JavaScript optimizer on node with modules
# (acorn) that only Debian's own module folder holds.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S "$ROOT/platform/web" -B "$BUILD/web-build" -DCMAKE_BUILD_TYPE=Release \
    -DVANTOREL_DATA_DIR="$BUILD/data" -DVANTOREL_WEB_OUT="$BUILD/web" >/dev/null
cmake --build "$BUILD/web-build" -j"${JOBS:-4}"
