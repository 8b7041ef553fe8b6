#!/bin/bash
# The built tune and the twelve built effects, played through the SDL back
# end into SDL's disk driver: each comes out as real sound, none clipped.
# Usage: audio_probe.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/lib.sh" "$@"

export SDL_AUDIODRIVER=disk SDL_VIDEODRIVER=dummy

SDL_DISKAUDIOFILE=$WORK/music.raw "$AUDIO_PROBE" "$DATA_DIR" music 6 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; fail "the tune could not be played"; }
pcm "$WORK/music.raw" 0.5 6
[ "$loud" -ge $((windows * 8 / 10)) ] || fail "the tune is silent in $((windows - loud)) of $windows windows"
[ "$clipped" -eq 0 ] || fail "the tune clips in $clipped samples"

SDL_DISKAUDIOFILE=$WORK/effects.raw "$AUDIO_PROBE" "$DATA_DIR" effects >"$WORK/effects.txt" 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; fail "the effects could not be played"; }
pcm "$WORK/effects.raw" 0
[ "$clipped" -eq 0 ] || fail "the effects clip in $clipped samples"
# Each effect is heard while it plays and the device is quiet between two.
# (The capture starts with the device, a little before the probe's clock;
# on a busy machine the sound lands up to 0.1 s after the clock says it
# ended, which a 50 ms effect such as the shot's hit could otherwise miss.)
[ "$(grep -c '^effect ' "$WORK/effects.txt")" -eq 12 ] || fail "not all twelve effects played"
while read -r _ i from to; do
    pcm "$WORK/effects.raw" "$(awk "BEGIN{print $from / 1000}")" "$(awk "BEGIN{print $to / 1000 + 0.1}")"
    [ "$peak" -ge 1000 ] || fail "effect $i is silent (peak $peak)"
    pcm "$WORK/effects.raw" "$(awk "BEGIN{print $to / 1000 + 0.1}")" "$(awk "BEGIN{print $to / 1000 + 0.25}")"
    [ "$peak" -lt 100 ] || fail "effect $i goes on after its end (peak $peak)"
done <"$WORK/effects.txt"
echo "audio_probe: ok"
