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

SDL_DISKAUDIOFILE=$WORK/effects.raw "$AUDIO_PROBE" "$DATA_DIR" effects 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; fail "the effects could not be played"; }
pcm "$WORK/effects.raw" 0 5.8
[ "$clipped" -eq 0 ] || fail "the effects clip in $clipped samples"
# Effect i starts at 0.4 i seconds, on top of the capture's own start-up
# latency; each must be heard in its own slot.
for i in $(seq 0 11); do
    pcm "$WORK/effects.raw" "$(awk "BEGIN{print $i * 0.4}")" "$(awk "BEGIN{print $i * 0.4 + 0.4}")"
    [ "$peak" -ge 1000 ] || fail "effect $i is silent (peak $peak)"
done
echo "audio_probe: ok"
