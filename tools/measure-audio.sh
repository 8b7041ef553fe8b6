#!/bin/bash
# Measures the game's sound as a player hears it and prints the tables of
# docs/audio.md: the twelve effects played one by one through the SDL back
# end, and the real game's output on its title screen through one restart
# of the tune, both captured with SDL's disk audio driver in real time; then
# each part of the tune rendered alone, for the balance of the mix.
# Takes the tune's length plus about 15 seconds.
# Usage: tools/measure-audio.sh [BUILD_DIR]     (default: build)
#        VANTOREL_KEEP=1 keeps the captures and names their folder.
set -eu

BUILD=$(cd "${1:-build}" && pwd)
DATA=$BUILD/data
GAME=$BUILD/vantorel
PROBE=$BUILD/tests/scripts/vantorel-audio-probe
MEASURE=$BUILD/tools/audiomeasure/vantorel-audio-measure
for f in "$GAME" "$PROBE" "$MEASURE" "$DATA/music.mid"; do
    [ -e "$f" ] || { echo "vantorel: measure-audio: $f is missing; build first" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-measure.XXXXXX")
PIDS=""
cleanup() {
    for pid in $PIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $PIDS; do wait "$pid" 2>/dev/null || true; done
    [ -n "${VANTOREL_KEEP:-}" ] && echo "vantorel: measure-audio: captures kept in $WORK" >&2 || rm -rf "$WORK"
}
trap cleanup EXIT

echo "vantorel: measure-audio: the effects, one by one" >&2
SDL_AUDIODRIVER=disk SDL_VIDEODRIVER=dummy SDL_DISKAUDIOFILE=$WORK/effects.raw \
    "$PROBE" "$DATA" effects >"$WORK/lengths.txt" 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; exit 1; }

# The game in a private X server when there is one, else on SDL's dummy video.
if command -v Xvfb >/dev/null; then
    "$(dirname "$0")/private-xvfb.sh" 3 1024x768 3>"$WORK/display" 2>/dev/null &
    PIDS="$!"
    for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$WORK/display")"
    video=x11
else
    video=dummy
fi
seconds=$("$MEASURE" length "$DATA/music.mid")
mkdir "$WORK/game"
for f in cg.qda wave music.mid; do ln -s "$DATA/$f" "$WORK/game/$f"; done
echo "vantorel: measure-audio: the game on its title for $seconds s of tune and one restart" >&2
(cd "$WORK/game" && exec env SDL_VIDEODRIVER=$video SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$WORK/game.raw" "$GAME") >"$WORK/game.out" 2>"$WORK/game.err" &
game=$!
PIDS="$game $PIDS"
sleep "$(awk "BEGIN { print $seconds + 12 }")"
kill "$game"

"$MEASURE" report "$WORK/effects.raw" "$WORK/lengths.txt" "$WORK/game.raw" "$DATA/music.mid" "$DATA/wave"
echo
"$MEASURE" parts "$DATA/music.mid"
