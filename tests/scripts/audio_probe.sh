#!/bin/bash
# The built tune and the twelve built effects, played through the SDL back
# end into SDL's disk driver: each comes out as real sound, none clipped.
# Usage: audio_probe.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/lib.sh" "$@"

export SDL_AUDIODRIVER=disk SDL_VIDEODRIVER=dummy

SDL_DISKAUDIOFILE=$WORK/music.raw "$AUDIO_PROBE" "$DATA_DIR" music 6 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; fail "the tune could not be played"; }
# From half a second in to the capture's own end: the disk driver may have
# written less than the six seconds the probe waited.
pcm "$WORK/music.raw" 0.5
[ "$loud" -ge $((windows * 8 / 10)) ] || fail "the tune is silent in $((windows - loud)) of $windows windows"
[ "$clipped" -eq 0 ] || fail "the tune clips in $clipped samples"

SDL_DISKAUDIOFILE=$WORK/effects.raw "$AUDIO_PROBE" "$DATA_DIR" effects >"$WORK/effects.txt" 2>"$WORK/probe.err" ||
    { cat "$WORK/probe.err" >&2; fail "the effects could not be played"; }
pcm "$WORK/effects.raw" 0
[ "$clipped" -eq 0 ] || fail "the effects clip in $clipped samples"
# Each effect is heard for its length and the device is quiet after it:
# found by its onset in the capture, its length from the data.
[ "$(grep -c '^effect ' "$WORK/effects.txt")" -eq 12 ] || fail "not all twelve effects played"
python3 "$(dirname "$0")/effects_heard.py" "$WORK/effects.raw" "$WORK/effects.txt" || exit 1
echo "audio_probe: ok"
