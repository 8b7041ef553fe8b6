# Shared helpers of the web tests: where the web build is, the sim under
# node, a working folder removed at the end, and the skip when this machine
# cannot build the web version at all.
# Expects BIN_DIR (the native build folder).
WEB_BUILD=$BIN_DIR/web-build
WEB_SITE=$BIN_DIR/web
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-web-test.XXXXXX")
cleanup() { [ -n "${VANTOREL_TEST_KEEP:-}" ] && echo "kept $WORK" >&2 || rm -rf "$WORK"; }
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Skips (status 77) only where emscripten is not installed; a web build
# that should exist and does not is a failure.
need_web_build() {
    if ! command -v emcc >/dev/null || ! command -v node >/dev/null; then
        echo "SKIP: emscripten or node is not installed (scripts/setup-deps.sh installs them)"
        exit 77
    fi
    [ -f "$WEB_BUILD/vantorel-sim.js" ] || fail "no web build in $WEB_BUILD (the web_build test makes it)"
}

# The emscripten runtime fetches its .wasm with node's own fetch unless told not to.
node_sim() { node --no-experimental-fetch "$WEB_BUILD/vantorel-sim.js" "$@"; }
