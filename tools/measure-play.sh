#!/bin/bash
# Measures a whole scripted game as a player hears it and prints the tables
# of docs/audio.md's "A whole game": the play against the tune alone second
# by second, and each effect's share of the effects' energy.  The game of
# tools/measure-play.txt is heard twice: through the real game, watching a
# replay of it with SDL's disk audio driver in real time (once with the
# effects, once with their volume at 0), and through the headless runner's
# --video (the same two ways).  Takes the game's length plus about 20 s.
# Usage: tools/measure-play.sh [BUILD_DIR]     (default: build)
#        VANTOREL_KEEP=1 keeps the captures and names their folder.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
. "$here/run-kit.sh" measure-play "$(cd "${1:-build}" && pwd)"
MEASURE=$BIN_DIR/tools/audiomeasure/vantorel-audio-measure
SCRIPT=$here/measure-play.txt
FRAMES=6700
need_built "$GAME" "$SIM" "$MEASURE" "$DATA_DIR/music.mid"
command -v ffmpeg >/dev/null || fail "ffmpeg is needed for --video"

# Two game folders: everything, and the tune without the effects' files.
full=$(make_game_dir full)
tune=$(make_game_dir tune noeffects)

echo "vantorel: measure-play: the game through the headless runner" >&2
"$SIM" --data "$full" --input "$SCRIPT" --frames $FRAMES --trace "$WORK/full.jsonl" \
    --record "$WORK/game.replay" --video "$WORK/full.mkv" --video-scale 1
"$SIM" --data "$tune" --input "$SCRIPT" --frames $FRAMES --video "$WORK/tune.mkv" \
    --video-scale 1 2>/dev/null  # says that each effect's file is missing
for kind in full tune; do
    ffmpeg -hide_banner -loglevel error -y -i "$WORK/$kind.mkv" -f s16le -ar 44100 -ac 2 "$WORK/video-$kind.raw"
done

start_x_if_installed
seconds=$((FRAMES / 50 + 5))
echo "vantorel: measure-play: the game through the real game, $seconds s, twice at once" >&2
for kind in full tune; do
    effects=100
    [ $kind = tune ] && effects=0
    # Each its own home (two games on one player folder would share its
    # lock), and neither pauses for the other's window having the focus.
    home=$WORK/home-$kind
    mkdir -p "$home"
    (cd "$full" && exec env HOME="$home" XDG_CONFIG_HOME="$home" \
        XDG_DATA_HOME="$home" SDL_VIDEODRIVER=$VIDEO_DRIVER SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$WORK/game-$kind.raw" "$GAME" --replay "$WORK/game.replay" --sound \
        --pause-on-focus-loss no \
        --effects-volume $effects --music-volume 100) >"$WORK/game-$kind.out" 2>&1 &
    started $!
done
sleep "$seconds"

echo "## The real game (disk audio)"
echo
"$MEASURE" play "$WORK/game-full.raw" "$WORK/game-tune.raw" "$WORK/full.jsonl" "$DATA_DIR/wave"
echo
echo "## The headless runner (--video)"
echo
"$MEASURE" play "$WORK/video-full.raw" "$WORK/video-tune.raw" "$WORK/full.jsonl" "$DATA_DIR/wave"
