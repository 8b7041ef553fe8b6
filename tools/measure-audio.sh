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

. "$(dirname "$0")/run-kit.sh" measure-audio "$(cd "${1:-build}" && pwd)"
PROBE=$BIN_DIR/tests/scripts/vantorel-audio-probe
MEASURE=$BIN_DIR/tools/audiomeasure/vantorel-audio-measure
need_built "$GAME" "$PROBE" "$MEASURE" "$DATA_DIR/music.mid"

echo "vantorel: measure-audio: the effects, one by one" >&2
SDL_AUDIODRIVER=disk SDL_VIDEODRIVER=dummy SDL_DISKAUDIOFILE=$WORK/effects.raw \
    "$PROBE" "$DATA_DIR" effects >"$WORK/lengths.txt" 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; exit 1; }

start_x_if_installed
seconds=$("$MEASURE" length "$DATA_DIR/music.mid")
dir=$(make_game_dir game)
echo "vantorel: measure-audio: the game on its title for $seconds s of tune and one restart" >&2
(cd "$dir" && exec env SDL_VIDEODRIVER=$VIDEO_DRIVER SDL_AUDIODRIVER=disk \
    SDL_DISKAUDIOFILE="$WORK/game.raw" "$GAME") >"$WORK/game.out" 2>"$WORK/game.err" &
game=$!
started $game
sleep "$(awk "BEGIN { print $seconds + 12 }")"
kill "$game"

"$MEASURE" report "$WORK/effects.raw" "$WORK/lengths.txt" "$WORK/game.raw" "$DATA_DIR/music.mid" "$DATA_DIR/wave"
echo
"$MEASURE" parts "$DATA_DIR/music.mid"
