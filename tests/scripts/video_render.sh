#!/usr/bin/env bash
# vantorel-sim --video: a 600-frame replay becomes a 1280 x 960, 50 fps, 12 s
# video whose sound starts where the run's effects were started; a progress
# bar on standard error only when it is a terminal; without ffmpeg one line
# says so and no file is left; bad scales are refused; a file that takes
# no H.264 is still made (by ffmpeg's own encoder); a run without a video
# loads none of the libraries a video needs.

. "$(dirname "$0")/lib.sh" "$1" "$2" "$3"

dir=$(make_game_dir game nomusic)   # no tune: the effects alone are heard
cat > "$WORK/run.txt" <<'SCRIPT'
40 -
1 Z
30 -
1 Z
200 Z+Left
1 X
200 Z+Right
127 Z
SCRIPT

"$SIM" --data "$dir" --input "$WORK/run.txt" --frames 600 --record "$WORK/run.replay" ||
    fail "recording the run failed"
"$SIM" --data "$dir" --replay "$WORK/run.replay" --trace "$WORK/trace.jsonl" \
    --video "$WORK/run.mp4" 2>"$WORK/err" || { cat "$WORK/err"; fail "the render failed"; }
[ -s "$WORK/run.mp4" ] || fail "no video written"
[ -s "$WORK/err" ] && { cat "$WORK/err"; fail "progress written where standard error is no terminal"; }
ls -a "$WORK" | grep -q '^\.run\.mp4\.' && fail "partial files left beside the video"

probe() { ffprobe -v error -select_streams "$1" -show_entries "stream=$2" -of default=nw=1:nk=1 "$WORK/run.mp4"; }
[ "$(probe v:0 width)x$(probe v:0 height)" = 1280x960 ] || fail "size $(probe v:0 width)x$(probe v:0 height)"
[ "$(probe v:0 r_frame_rate)" = 50/1 ] || fail "rate $(probe v:0 r_frame_rate)"
[ "$(probe v:0 nb_frames)" = 600 ] || fail "frames $(probe v:0 nb_frames)"
duration=$(probe v:0 duration)
[ "${duration%0000}" = 12.00 ] || fail "duration $duration"
[ "$(probe a:0 codec_name)" = aac ] || fail "no AAC sound"

ffmpeg -v error -i "$WORK/run.mp4" -f s16le -ac 1 -ar 44100 "$WORK/sound.raw" || fail "sound not decoded"
python3 - "$WORK/trace.jsonl" "$WORK/sound.raw" <<'PY' || fail "the sound does not follow the effects"
import json, struct, sys
starts = [json.loads(l)["frame"] for l in open(sys.argv[1]) if json.loads(l)["sounds"]]
raw = open(sys.argv[2], "rb").read()
pcm = struct.unpack("<%dh" % (len(raw) // 2), raw)
def rms(frame_from, frame_to):
    seg = pcm[(frame_from - 1) * 882:(frame_to - 1) * 882]
    return (sum(v * v for v in seg) / max(len(seg), 1)) ** 0.5
first = starts[0]
quiet, loud = rms(1, first - 1), rms(first, first + 3)
print("first effect at frame %d; rms before %.1f, after %.1f" % (first, quiet, loud))
sys.exit(0 if quiet < 30 and loud > 300 else 1)
PY

# A replay's second game alone: its frames from its weapon select to its
# end, and a relative --video lands in the current folder, not in --data.
{ echo "5 -"; echo "1 Z"; echo "30 -"; echo "1 Z"; echo "100 Z"; echo "1 Esc"; echo "10 -"
  echo "1 Z"; echo "30 -"; echo "1 Z"; echo "120 Z+Left"; echo "1 Esc"; echo "10 -"; echo "1 Esc"; } > "$WORK/two.txt"
(cd "$WORK" && "$SIM" --data "$dir" --input two.txt --record two.replay) || fail "recording failed"
(cd "$WORK" && "$SIM" --replay two.replay --game 2 --trace g2.jsonl --video g2.mp4) 2>"$WORK/err" ||
    { cat "$WORK/err"; fail "the replay's video failed"; }
[ -s "$WORK/g2.mp4" ] && [ ! -e "$dir/g2.mp4" ] || fail "a relative --video did not land in the current folder"
frames=$(wc -l < "$WORK/g2.jsonl")
[ "$(ffprobe -v error -select_streams v:0 -show_entries stream=nb_frames -of default=nw=1:nk=1 "$WORK/g2.mp4")" = "$frames" ] ||
    fail "game 2's video does not hold its $frames frames"

# Without ffmpeg: one line, exit 1, nothing left behind.
mkdir -p "$WORK/bin" "$WORK/noff"
for t in env; do ln -s "$(command -v $t)" "$WORK/bin/$t"; done
PATH="$WORK/bin" "$SIM" --data "$dir" --input "$WORK/run.txt" --frames 20 \
    --video "$WORK/noff/x.mp4" 2>"$WORK/err"
rc=$?
[ $rc = 1 ] || fail "without ffmpeg: exit $rc"
[ "$(wc -l < "$WORK/err")" = 1 ] && grep -q "^vantorel-sim: --video .*ffmpeg is not installed" "$WORK/err" ||
    { cat "$WORK/err"; fail "without ffmpeg: not one clear line"; }
[ -z "$(ls -A "$WORK/noff")" ] || fail "without ffmpeg: files left: $(ls -A "$WORK/noff")"

# On a terminal: one line redrawn with a carriage return, ending full.
script -qec "'$SIM' --data '$dir' --input '$WORK/run.txt' --frames 100 --video '$WORK/tty.mp4'" \
    /dev/null >"$WORK/tty.out" || fail "the render on a terminal failed"
tr '\r' '\n' <"$WORK/tty.out" | grep -q '^vantorel-sim: video \[#\{30\}\] 100% frame 100/100$' ||
    { cat -v "$WORK/tty.out"; fail "no progress bar on a terminal"; }
[ "$(tr -cd '\r' <"$WORK/tty.out" | wc -c)" -ge 4 ] || fail "the progress bar is not redrawn in place"

# Other scales and a bad one.
"$SIM" --data "$dir" --input "$WORK/run.txt" --frames 10 --video-scale 1 --video "$WORK/small.mkv" ||
    fail "scale 1 failed"
[ "$(ffprobe -v error -show_entries stream=width -of default=nw=1:nk=1 "$WORK/small.mkv" | head -1)" = 640 ] ||
    fail "scale 1 is not 640 wide"
"$SIM" --data "$dir" --input "$WORK/run.txt" --frames 30 --video "$WORK/other.avi" || fail "an AVI failed"
[ "$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=nb_read_frames -of default=nw=1:nk=1 "$WORK/other.avi")" = 30 ] ||
    fail "the AVI does not hold its 30 frames"
"$SIM" --data "$dir" --input "$WORK/run.txt" --video-scale 5 --video "$WORK/big.mp4" 2>"$WORK/err"
[ $? = 2 ] && grep -q -- "--video-scale" "$WORK/err" || fail "scale 5 not refused"

# The encoder and the synthesiser are opened only for a video.
LD_DEBUG=libs "$SIM" --data "$dir" --input "$WORK/run.txt" --frames 30 --trace "$WORK/t.jsonl" 2>"$WORK/libs" ||
    fail "the traced run failed"
grep -q "calling init" "$WORK/libs" || fail "LD_DEBUG shows no library loaded"
grep "calling init" "$WORK/libs" | grep -E "libx264|libfluidsynth|libSDL" &&
    fail "a run without a video loaded a video's library"

# A video never replaces a file unasked, and says so before rendering.
cp "$WORK/small.mkv" "$WORK/kept.mkv"
"$SIM" --data "$dir" --input "$WORK/run.txt" --frames 10 --video "$WORK/small.mkv" 2>"$WORK/err"
[ $? = 1 ] && grep -q "is there already; --overwrite replaces it" "$WORK/err" || { cat "$WORK/err"; fail "an existing video was not refused"; }
cmp -s "$WORK/small.mkv" "$WORK/kept.mkv" || fail "the existing video changed"
"$SIM" --data "$dir" --input "$WORK/run.txt" --frames 20 --video "$WORK/small.mkv" --overwrite || fail "--overwrite failed"
cmp -s "$WORK/small.mkv" "$WORK/kept.mkv" && fail "--overwrite left the old video"
mkdir "$WORK/folder.mp4"
"$SIM" --data "$dir" --replay "$WORK/run.replay" --video "$WORK/folder.mp4" --overwrite 2>"$WORK/err"
[ $? = 1 ] && grep -q "is there and is not a file" "$WORK/err" || { cat "$WORK/err"; fail "a folder as the video was not refused"; }

# A signal ends a render or a check with nothing of theirs left: a replay
# whose last line holds a million polls runs long enough to be stopped.
mkdir "$WORK/tmp"
sed 's/^128 Z$/1000000 Z/' "$WORK/run.replay" >"$WORK/long.replay"
stopped() {  # SIGNAL STATUS WHAT ARGS...
    local signal=$1 status=$2 what=$3 pid rc
    shift 3
    TMPDIR=$WORK/tmp "$SIM" --data "$dir" "$@" >/dev/null 2>"$WORK/err" &
    pid=$!
    for _ in $(seq 300); do
        [ -n "$(ls -A "$WORK/tmp")" ] && break
        sleep 0.1
    done
    [ -n "$(ls -A "$WORK/tmp")" ] || fail "$what: no play folder was made"
    sleep 0.5
    kill "-$signal" $pid
    wait $pid
    rc=$?
    [ $rc = "$status" ] || { cat "$WORK/err"; fail "$what: exit $rc, not $status"; }
    [ -z "$(ls -A "$WORK/tmp")" ] || fail "$what: left $(ls -A "$WORK/tmp")"
    ls -a "$WORK" | grep -q '^\.long\.mp4\.' && fail "$what: partial files of the video left"
    [ -e "$WORK/long.mp4" ] && fail "$what: a video was left"
    echo "  $what: exit $rc, nothing left"
}
stopped INT 130 "SIGINT during --video" --replay "$WORK/long.replay" --video "$WORK/long.mp4"
stopped TERM 143 "SIGTERM during --verify" --verify "$WORK/long.replay"
stopped HUP 129 "SIGHUP during --replay" --replay "$WORK/long.replay"
echo "PASS: video render"
