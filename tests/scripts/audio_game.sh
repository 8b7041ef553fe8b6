#!/bin/bash
# The game's real audio, captured through SDL's disk driver while it runs in
# a real window: the tune on the title; a pause holds it, silent, past the
# once-a-second poll, and the tune goes on from where it was held; without
# the tune the menu and play effects, each heard, none clipped, and silence
# while nothing sounds.
# Usage: audio_game.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/lib.sh" "$@"

start_x 1024x768

# Every wait below is for the capture itself to hold so much sound (the
# disk driver writes at its own pace, behind the clock on a busy machine),
# counted from where the tune or the title began in it.

# The seconds of capture FILE where its first sound begins, once there is
# one.
onset_of() {  # FILE
    local at deadline=$((SECONDS + StartLimit))
    while at=$("$PCM_STATS" --onset "$1") && [ "$at" = -1 ]; do
        [ "$SECONDS" -lt "$deadline" ] || { echo "FAIL: no sound in $(basename "$1") after $StartLimit s" >&2; echo -1; return; }
        sleep 0.1
    done
    echo "$at"
}

# The tune alone, on the title: five seconds of it past its first sound.
dir=$(make_game_dir music)
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/title.raw"
wait_window
on=$(onset_of "$WORK/title.raw")
[ "$on" != -1 ] || fail "the tune did not start on the title"
wait_captured "$WORK/title.raw" "$(awk -v t="$on" 'BEGIN { print t + 5.5 }')"
key Escape
wait_exit
pcm "$WORK/title.raw" "$(awk -v t="$on" 'BEGIN { print t + 0.5 }')" "$(awk -v t="$on" 'BEGIN { print t + 4.5 }')"
[ "$loud" -ge $((windows * 7 / 10)) ] || fail "no tune on the title: $loud of $windows windows loud"
[ "$clipped" -eq 0 ] || fail "the tune clips in $clipped samples"

# Paused for three seconds after three seconds of the tune, with the
# player's usual settings: silent while held, then the tune goes on where it
# stopped (its quiet opening would show a restart).
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/paused.raw"
wait_window
on=$(onset_of "$WORK/paused.raw")
[ "$on" != -1 ] || fail "the tune did not start on the title"
wait_captured "$WORK/paused.raw" "$(awk -v t="$on" 'BEGIN { print t + 3 }')"
for _ in held resumed; do
    at=$(captured "$WORK/paused.raw")
    key p
    wait_captured "$WORK/paused.raw" "$(awk -v t="$at" 'BEGIN { print t + 3 }')"
done
key Escape
wait_exit
# Envelopes of 10 ms windows: coarser ones differ between two captures by
# where the windows fall on the notes, by more than between two bars of the
# tune's repeating intro.
"$PCM_STATS" --envelope "$WORK/title.raw" 10 >"$WORK/title.env"
"$PCM_STATS" --envelope "$WORK/paused.raw" 10 >"$WORK/paused.env"
# The hold (the first half second of silence a second after the tune's first
# sound), and
# how well two seconds of the capture from the resume match the plain run:
# at its best place, and at the place where the tune was held (the same
# time after the tune's first sound in the plain run, give or take 0.1 s:
# how long the tune takes to start after the capture does varies with the
# machine's load, by 0.3 s and more on a busy one).  A tune that restarted
# would bring its quiet opening, one that ran on while held a later bar; the
# repeating bars may match as well elsewhere, so the held place must match
# as well as the best, not be it, and far better than most places: within
# twice its difference lie only the places next to it and a few bars like it.
read -r held there resumed best bestD heldD near < <(awk '
    NR == FNR { plain[NR] = $1; n = NR; if (!startP && $1 > 20) startP = NR; next }
    { q[FNR] = $1; m = FNR; if (!startQ && $1 > 20) startQ = FNR }
    END {
        run = 0
        for (i = startQ + 100; i <= m; i++) {
            if (q[i] > 20) run = 0
            else if (++run == 50) break
        }
        held = i - 49
        there = held - startQ + startP
        for (; i <= m && q[i] <= 20; i++);
        resumed = i
        span = 200
        best = -1; heldD = -1
        for (o = 1; o + span - 1 <= n; o++) {
            d = 0
            for (k = 0; k < span; k++) { x = plain[o + k] - q[resumed + k]; d += x < 0 ? -x : x }
            D[o] = d
            if (best < 0 || d < bestD) { best = o; bestD = d }
            if (o >= there - 10 && o <= there + 10 && (heldD < 0 || d < heldD)) heldD = d
        }
        places = o - 1; near = 0
        for (o = 1; o <= places; o++) if (D[o] <= 2 * heldD) near++
        print held, there, resumed, best, bestD, heldD, int(near * 1000 / places)
    }' "$WORK/title.env" "$WORK/paused.env")
silent=$(((resumed - held) / 10))
[ "$silent" -ge 25 ] && [ "$silent" -le 35 ] || fail "the pause held the tune for $silent windows of 100 ms, not 30"
pcm "$WORK/paused.raw" "$(awk -v w="$held" 'BEGIN { print w / 100 + 0.2 }')" \
    "$(awk -v w="$resumed" 'BEGIN { print w / 100 - 0.2 }')"
[ "$peak" -le 10 ] || fail "sound while paused (peak $peak)"
[ "$heldD" -ge 0 ] && [ "$heldD" -le $((bestD + bestD / 10)) ] && [ "$near" -le 100 ] ||
    fail "after the pause the tune does not go on from where it was held at $((held - 1)) hundredths of a second, $((there - 1)) in the plain run (there it differs by $heldD, at $((best - 1)) by $bestD; $near per mille of places within twice that)"
echo "  held $silent tenths of a second at $held hundredths; goes on from there (difference $heldD, best $bestD at $best, $near per mille of places near)"

# The effects alone: menu clicks, then a game with the fire button held;
# each stretch is marked by how much the capture held when it began.
dir=$(make_game_dir effects nomusic)
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/play.raw"
wait_window
wait_captured "$WORK/play.raw" 1
t0=$(captured "$WORK/play.raw")
pcm "$WORK/play.raw" 0 "$t0"
[ "$peak" -lt 100 ] || fail "sound on the title without the tune (peak $peak)"
key Down
key Up
key z
key Right
key z
t1=$(captured "$WORK/play.raw")
wait_captured "$WORK/play.raw" "$(awk -v t="$t1" 'BEGIN { print t + 0.5 }')"
xdotool keydown z
t2=$(captured "$WORK/play.raw")
wait_captured "$WORK/play.raw" "$(awk -v t="$t2" 'BEGIN { print t + 5 }')"
xdotool keyup z
t3=$(captured "$WORK/play.raw")
key Escape
key Escape
wait_exit
pcm "$WORK/play.raw" "$t0" "$t1"
[ "$loud" -ge 2 ] || fail "no menu sounds: $loud loud windows"
pcm "$WORK/play.raw" "$t2" "$t3"
[ "$loud" -ge 3 ] || fail "no play sounds: $loud loud windows"
pcm "$WORK/play.raw" 0
[ "$clipped" -eq 0 ] || fail "the effects clip in $clipped samples"
[ -s "$dir/ranking.txt" ] || fail "ranking.txt was not written"
echo "audio_game: ok"
