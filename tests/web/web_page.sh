#!/bin/bash
# The page in the system's Chromium (page_test.js), served over http on
# 127.0.0.1 only, with a replay the native sim recorded for the page to
# watch; then the replay the page offers for download verified by the
# native sim.  Screenshots are kept in BIN_DIR/web-shots.
# Usage: web_page.sh BIN_DIR DATA_DIR
set -u
BIN_DIR=$1 DATA_DIR=$2
HERE=$(cd "$(dirname "$0")" && pwd)
. "$HERE/web_lib.sh"
need_web_build
CHROMIUM=${CHROMIUM:-/usr/bin/chromium}
if [ ! -x "$CHROMIUM" ]; then
    echo "SKIP: Chromium is not installed (scripts/setup-deps.sh installs it)"
    exit 77
fi
[ -d "$HERE/node_modules/puppeteer-core" ] ||
    fail "puppeteer-core is missing: scripts/setup-deps.sh installs it from tests/web/package-lock.json"
[ -f "$WEB_SITE/index.html" ] || fail "no page in $WEB_SITE"

# A server on a port the system picks, on this machine only.
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$WEB_SITE" >"$WORK/server.log" 2>&1 &
SERVER=$!
trap 'kill $SERVER 2>/dev/null; wait $SERVER 2>/dev/null; cleanup' EXIT
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$WORK/server.log" | head -1)
    [ -n "$port" ] && break
    sleep 0.1
done
[ -n "$port" ] || fail "the web server did not start: $(cat "$WORK/server.log")"

# A session as the desktop records it, for the page to watch.
rec=$WORK/record
mkdir -p "$rec"
cp -r "$DATA_DIR/cg.qda" "$DATA_DIR/wave" "$DATA_DIR/music.mid" "$rec/"
printf '30 -\n1 Z\n20 -\n1 Z\n300 Z+Left\n40 Z\n1 Esc\n20 -\n' >"$WORK/session.txt"
"$BIN_DIR/vantorel-sim" --data "$rec" --input "$WORK/session.txt" --record "$WORK/desktop.replay" ||
    fail "the native sim could not record a session"

SHOTS=$BIN_DIR/web-shots
mkdir -p "$SHOTS"
rm -f "$SHOTS/downloaded.replay"
CHROMIUM=$CHROMIUM node "$HERE/page_test.js" "http://127.0.0.1:$port/" "$SHOTS" "$WORK/desktop.replay" || fail "the page's tests failed"

if [ -z "${VANTOREL_WEB_CASES:-}" ] || [ -f "$SHOTS/downloaded.replay" ]; then
    [ -f "$SHOTS/downloaded.replay" ] || fail "the page gave no replay"
    play=$WORK/play
    mkdir -p "$play"
    cp -r "$DATA_DIR/cg.qda" "$DATA_DIR/wave" "$DATA_DIR/music.mid" "$play/"
    out=$("$BIN_DIR/vantorel-sim" --data "$play" --verify "$SHOTS/downloaded.replay" 2>&1) ||
        fail "the native sim refused the page's replay: $out"
    echo "the page's replay: $out"
fi
echo PASS
