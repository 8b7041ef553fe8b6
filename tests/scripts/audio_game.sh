#!/bin/bash
# The game's real audio, captured through SDL's disk driver while it runs in
# a real window: the tune on the title, and without the tune the menu and
# play effects, each heard, none clipped, and silence while nothing sounds.
# Usage: audio_game.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/lib.sh" "$@"

start_x 1024x768

# The tune alone, on the title.
dir=$(make_game_dir music)
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/title.raw"
wait_window
sleep 5
key Escape
wait_exit 10
pcm "$WORK/title.raw" 1 5
[ "$loud" -ge $((windows * 7 / 10)) ] || fail "no tune on the title: $loud of $windows windows loud"
[ "$clipped" -eq 0 ] || fail "the tune clips in $clipped samples"

# The effects alone: menu clicks, then a game with the fire button held.
dir=$(make_game_dir effects nomusic)
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/play.raw"
wait_window
sleep 1.5
pcm "$WORK/play.raw" 0 1
[ "$peak" -lt 100 ] || fail "sound on the title without the tune (peak $peak)"
t0=$("$PCM_STATS" "$WORK/play.raw" | sed 's/seconds=\([0-9.]*\).*/\1/')
key Down
key Up
key z
key Right
key z
sleep 0.5
xdotool keydown z
sleep 5
xdotool keyup z
key Escape
key Escape
wait_exit 10
pcm "$WORK/play.raw" "$t0" 3
[ "$loud" -ge 2 ] || fail "no menu sounds: $loud loud windows"
pcm "$WORK/play.raw" 4 8
[ "$loud" -ge 3 ] || fail "no play sounds: $loud loud windows"
pcm "$WORK/play.raw" 0
[ "$clipped" -eq 0 ] || fail "the effects clip in $clipped samples"
[ -s "$dir/ranking.txt" ] || fail "ranking.txt was not written"
echo "audio_game: ok"
