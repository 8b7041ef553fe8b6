#!/bin/bash
# The game's real audio, captured through SDL's disk driver while it runs in
# a real window: the tune on the title; a pause holds it, silent, past the
# once-a-second poll, and the tune goes on from where it was held; without
# the tune the menu and play effects, each heard, none clipped, and silence
# while nothing sounds.
# Usage: audio_game.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/lib.sh" "$@"

start_x 1024x768

# The tune alone, on the title.
dir=$(make_game_dir music)
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/title.raw"
wait_window
sleep 7
key Escape
wait_exit 10
pcm "$WORK/title.raw" 1 5
[ "$loud" -ge $((windows * 7 / 10)) ] || fail "no tune on the title: $loud of $windows windows loud"
[ "$clipped" -eq 0 ] || fail "the tune clips in $clipped samples"

# Paused for three seconds after three seconds of the tune, with the
# player's usual settings: silent while held, then the tune goes on where it
# stopped (its quiet opening would show a restart).
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/paused.raw"
wait_window
sleep 3
key p
sleep 3
key p
sleep 3
key Escape
wait_exit 10
"$PCM_STATS" --envelope "$WORK/title.raw" >"$WORK/title.env"
"$PCM_STATS" --envelope "$WORK/paused.raw" >"$WORK/paused.env"
# The held stretch (silent windows), then the place in the plain run that
# best matches two seconds of the capture after the hold.
read -r held resumed best worst < <(awk '
    NR == FNR { plain[NR] = $1; n = NR; next }
    { q[FNR] = $1; m = FNR }
    END {
        for (i = 10; i <= m && q[i] > 20; i++);
        held = i
        for (; i <= m && q[i] <= 200; i++);
        resumed = i
        best = -1
        for (o = 1; o + 19 <= n; o++) {
            d = 0
            for (k = 0; k < 20; k++) d += (plain[o + k] > q[resumed + 2 + k] ? plain[o + k] - q[resumed + 2 + k] : q[resumed + 2 + k] - plain[o + k])
            if (best < 0 || d < bestD) { best = o; bestD = d }
            if (o == 1 || d > worstD) worstD = d
        }
        print held, resumed, best, (worstD > 0 ? bestD / worstD : 1)
    }' "$WORK/title.env" "$WORK/paused.env")
silent=$((resumed - held))
[ "$silent" -ge 25 ] && [ "$silent" -le 35 ] || fail "the pause held the tune for $silent windows of 100 ms, not 30"
pcm "$WORK/paused.raw" "$(awk -v w="$held" 'BEGIN { print w / 10 + 0.2 }')" \
    "$(awk -v w="$resumed" 'BEGIN { print w / 10 - 0.2 }')"
[ "$peak" -le 10 ] || fail "sound while paused (peak $peak)"
[ $((best - held)) -ge -1 ] && [ $((best - held)) -le 3 ] ||
    fail "after the pause the tune plays from $((best - 1)) tenths of a second, not from where it was held ($((held - 1)))"
echo "  held $silent tenths of a second at $held; goes on from $best (match $worst)"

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
