#!/bin/bash
# The web tests' shared set-up: the web version built once into the native
# build's folder (make web does the same).  Skips where emscripten is not
# installed.
# Usage: web_build.sh SOURCE_DIR BIN_DIR
set -eu
if ! command -v emcmake >/dev/null; then
    echo "SKIP: emscripten is not installed (scripts/setup-deps.sh installs it)"
    exit 77
fi
JOBS=${JOBS:-4} "$1/scripts/build-web.sh" "$2"
