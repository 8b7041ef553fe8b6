#!/bin/bash
# Damaged sounds and a damaged tune played by the real game through
# SDL_mixer: each case is one game in its own private X server, its audio
# captured by SDL's disk driver, ended with Esc.  The game must go on and
# end normally; a damaged effect is silent or no longer than the part of it
# that is left, the undamaged ones sound in full, and nothing crashes.
# Usage: faults_audio.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/../scripts/lib.sh" "$@"
FAULTS=$(cd "$(dirname "$0")" && pwd)
DAMAGE="python3 $FAULTS/damage.py"
BURSTS="python3 $FAULTS/bursts.py"
WAVES="click05 click06 guard01 metal04 slash01 piko1 hit01 metal01 laser03 bom03 bom04 bse15"

# A game folder whose wave/ holds copies, so single files can be damaged.
copy_game_dir() {  # NAME [nomusic]
    local dir
    dir=$(make_game_dir "$1" "$2")
    rm "$dir/wave"
    cp -r "$DATA_DIR/wave" "$dir/wave"
    echo "$dir"
}

# Starts the game of case NAME in folder DIR on an X server of its own.
launch() {  # NAME DIR
    start_x 800x600
    echo "${STARTED_PIDS%% *}" >"$WORK/$1.xpid"
    mv "$WORK/xvfb.log" "$WORK/$1.xvfb.log"
    echo "$2" >"$WORK/$1.dir"
    echo "$DISPLAY" >"$WORK/$1.display"
    (cd "$2" && exec env ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME="$WORK/cfg" SDL_AUDIODRIVER=disk \
        SDL_DISKAUDIOFILE="$WORK/$1.raw" "$GAME") >"$WORK/$1.out" 2>"$WORK/$1.err" &
    started $!
    echo $! >"$WORK/$1.pid"
}

# Plays the key sequence KEYS_FUNCTION in the game of case NAME, once its
# window is there.  Runs in the background beside the other cases.
drive() {  # NAME KEYS_FUNCTION
    local DISPLAY WID="" deadline=$((SECONDS + StartLimit))
    DISPLAY=$(cat "$WORK/$1.display")
    export DISPLAY
    while [ "$SECONDS" -lt "$deadline" ]; do
        WID=$(xdotool search --name '^Vantorel$' 2>/dev/null | head -n 1)
        [ -n "$WID" ] && window_drawn && break
        WID=""
        kill -0 "$(cat "$WORK/$1.pid")" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$WID" ] || { echo "no picture in a window on $DISPLAY after $StartLimit s" >"$WORK/$1.fail"; return; }
    CASE=$1 "$2"
}

# Seconds of sound captured so far for the current case, noted under TAG:
# the disk driver may run behind the clock when the machine is busy.
note_time() {  # TAG
    captured "$WORK/$CASE.raw" >"$WORK/$CASE.$1"
}

# Waits until the current case's capture holds SECONDS more than it does
# now: sound the game has really made, however slowly a busy machine lets
# the driver write it.
let_sound() {  # SECONDS
    local at
    at=$(captured "$WORK/$CASE.raw")
    # The drivers run in the background: a failure is noted for finish.
    (wait_captured "$WORK/$CASE.raw" "$(awk -v t="$at" -v s="$1" 'BEGIN { print t + s }')" \
        "$(cat "$WORK/$CASE.pid")") 2>"$WORK/$CASE.why" ||
        sed 's/^FAIL: //' "$WORK/$CASE.why" >"$WORK/$CASE.fail"
}

# Waits for the game of case NAME to end by itself, with status 0 and with
# no sanitizer report, and ends its X server; sets LINES to the game's own
# lines of standard error (SDL's notes about its drivers left out).
finish() {  # NAME
    local pid rc
    pid=$(cat "$WORK/$1.pid")
    [ -e "$WORK/$1.fail" ] && { cat "$WORK/$1.err" "$WORK/$1.xvfb.log" >&2; fail "$1: $(cat "$WORK/$1.fail")"; }
    await_exit "$pid" $((ExitLimit * 10)) "$1: the game did not end after Esc"
    rc=$EXIT_STATUS
    grep -qE 'Sanitizer|runtime error' "$WORK/$1.err" && { cat "$WORK/$1.err" >&2; fail "$1: sanitizer report"; }
    [ "$rc" -eq 0 ] || { cat "$WORK/$1.err" >&2; fail "$1: the game ended with status $rc"; }
    LINES=$(grep -v -e '^CRITICAL: ' -e '^error: XDG_RUNTIME_DIR' "$WORK/$1.err")
    end_x "$1"
}

end_x() {  # NAME
    local pid
    pid=$(cat "$WORK/$1.xpid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    STARTED_PIDS=$(echo "$STARTED_PIDS" | sed "s/\b$pid\b//")
}

# Standard error may only name the files that were damaged (and carry the
# MIDI synthesiser's own complaints about a damaged tune, which stop once
# the game gives the tune up).
only_lines_about() {  # NAME LINES FILE...
    local name=$1 lines=$2 line ok f
    shift 2
    while IFS= read -r line; do
        [ -z "$line" ] && continue
        ok=""
        for f in "$@"; do
            case $line in
                "vantorel: cannot load sound /"*"/wave/$f.wav: "*) ok=1 ;;
                "vantorel: cannot load music /"*"/$f: "* | "fluidsynth: "* | \
                "vantorel: the music cannot be played; going on without it")
                    [ "$f" = music.mid ] && ok=1 ;;
            esac
        done
        [ -n "$ok" ] || fail "$name: unexpected line on standard error: $line"
    done <<<"$lines"
}

# The game reads the keys once a frame, so each is held for several frames
# even when a busy machine slows the game down; and each sound is let finish
# (a second of it in the capture) before Esc ends the game.
press() { xdotool keydown "$1"; sleep 0.15; xdotool keyup "$1"; sleep 0.3; }
menu_keys() { press Down; press Up; press Down; press z; let_sound 1; press Escape; press Escape; }
tune_keys() { let_sound 3; note_time keys; press Down; press Up; let_sound 1; press Escape; }
play_keys() {
    let_sound 2  # past the tune's quiet opening bars
    note_time keys
    press z
    press z
    xdotool keydown z
    let_sound 3
    xdotool keyup z
    press Escape
    press Escape
}

# Frames of sound a cut wave file still holds (16-bit mono, 44-byte header).
frames_left() {  # FILE
    local n
    n=$((($(stat -c %s "$1") - 44) / 2))
    [ "$n" -gt 0 ] && echo "$n" || echo 0
}

# ---- 1. The menu click (channel 0) damaged, the confirm click (1) intact. ----
# Down, Up, Down each start click05; z on "RANKING" starts click06 and
# opens the ranking screen, which is silent (the weapon select's
# demonstration is not).  The capture holds three click05 bursts (or none),
# then one click06 burst of full length.
CLICK_CASES="empty riff-only mid-fmt header-only tenth half fmt-flipped magic-flipped
  data-size-huge riff-size-zero random body-noise"
for c in $CLICK_CASES; do
    dir=$(copy_game_dir "click-$c" nomusic)
    $DAMAGE "$c" "$DATA_DIR/wave/click05.wav" "$dir/wave/click05.wav"
    echo "$dir" >"$WORK/click-$c.dir"
done
DRIVERS=""
CASES=""
drive_all() {  # KEYS_FUNCTION NAME...
    local keys=$1
    shift
    for name in "$@"; do
        echo "$keys" >"$WORK/$name.keys_function"
        drive "$name" "$keys" &
        DRIVERS="$DRIVERS $!"
        CASES="$CASES $name"
    done
}
# Waits for the drivers.  A game that could not open its display lost its
# X server to another one starting at the same moment (servers of other
# tests come and go beside ours): that case is run once more.
wait_drivers() {
    local name pid again=""
    for pid in $DRIVERS; do wait "$pid"; done
    for name in $CASES; do
        grep -q 'cannot open the display' "$WORK/$name.err" || continue
        echo "  $name: the game found no X server; once more"
        pid=$(cat "$WORK/$name.pid")
        wait "$pid"
        STARTED_PIDS=$(echo "$STARTED_PIDS" | sed "s/\b$pid\b//")
        end_x "$name"
        rm -f "$WORK/$name.fail" "$WORK/$name.raw"
        launch "$name" "$(cat "$WORK/$name.dir")"
        again="$again $name"
    done
    DRIVERS=""
    CASES=""
    for name in $again; do
        drive "$name" "$(cat "$WORK/$name.keys_function")" &
        DRIVERS="$DRIVERS $!"
    done
    for pid in $DRIVERS; do wait "$pid"; done
    DRIVERS=""
}
# Games run a few at a time: a dozen side by side on two busy cores draw
# so few frames that a key held for a fraction of a second can fall
# between two of them, and a lost Up makes the z on the menu quit.
BATCH=4
play_in_batches() {  # KEYS_FUNCTION NAME...
    local keys=$1 batch=()
    shift
    for name in "$@"; do
        batch+=("$name")
        [ ${#batch[@]} -lt $BATCH ] && [ "$name" != "${!#}" ] && continue
        for b in "${batch[@]}"; do launch "$b" "$(cat "$WORK/$b.dir")"; done
        drive_all "$keys" "${batch[@]}"
        wait_drivers
        batch=()
    done
}
play_in_batches menu_keys $(printf 'click-%s ' $CLICK_CASES)

full05=$(frames_left "$DATA_DIR/wave/click05.wav")
full06=$(frames_left "$DATA_DIR/wave/click06.wav")
for c in $CLICK_CASES; do
    name=click-$c
    finish "$name"
    lines=$LINES
    only_lines_about "$name" "$lines" click05
    left=$(frames_left "$WORK/$name/wave/click05.wav")
    [ "$left" -gt "$full05" ] && left=$full05
    mapfile -t found < <($BURSTS "$WORK/$name.raw")
    refused=$(grep -c 'click05' <<<"$lines")
    case ${#found[@]} in
        1) last=${found[0]} ;;
        4) last=${found[3]}
           [ "$refused" -eq 0 ] || fail "$name: click05 was refused yet sounded"
           for b in "${found[@]:0:3}"; do
               set -- $b
               [ "$2" -le $((left + 32)) ] ||
                   fail "$name: click05 sounds for $2 frames, only $left are left in the file"
           done ;;
        *) fail "$name: ${#found[@]} sounds heard instead of 4 (or 1): ${found[*]}" ;;
    esac
    set -- $last
    [ "$2" -ge $((full06 * 95 / 100)) ] && [ "$2" -le $((full06 + 32)) ] ||
        fail "$name: click06 lasted $2 frames instead of about $full06"
    heard=$(( ${#found[@]} == 4 ? 1 : 0 ))
    echo "  $name: click05 $( ((heard)) && echo "heard, at most $left frames" || echo silent)," \
         "click06 in full${lines:+; }$(echo "$lines" | tr '\n' ' ')"
done

# ---- 2. The tune damaged. ----
# Three seconds of the title with the tune, then two menu clicks.  The
# damaged tune may play what is left of it or nothing; the game goes on.
# When nothing of it is heard the clicks must come through in full.
TUNE_CASES="intact empty tenth half random magic-flipped mid-header-only mid-track-head
  mid-head-flipped mid-track-huge mid-events-noise"
for c in $TUNE_CASES; do
    dir=$(make_game_dir "tune-$c" nomusic)
    if [ "$c" = intact ]; then
        cp "$DATA_DIR/music.mid" "$dir/music.mid"
    else
        $DAMAGE "$c" "$DATA_DIR/music.mid" "$dir/music.mid"
    fi
    echo "$dir" >"$WORK/tune-$c.dir"
done
# ---- 3. Every effect damaged at once, in two arrangements, and played. ----
KINDS=(empty riff-only mid-fmt header-only tenth half fmt-flipped magic-flipped data-size-huge
       riff-size-zero random body-noise)
for shift in 0 6; do
    dir=$(copy_game_dir "play-$shift")
    i=$shift
    for w in $WAVES; do
        $DAMAGE "${KINDS[$((i % 12))]}" "$DATA_DIR/wave/$w.wav" "$dir/wave/$w.wav"
        i=$((i + 1))
    done
    echo "$dir" >"$WORK/play-$shift.dir"
done
play_in_batches tune_keys $(printf 'tune-%s ' $TUNE_CASES)
play_in_batches play_keys play-0 play-6

# From half a second after the intact tune's first sound to the first key.
on=$("$PCM_STATS" --onset "$WORK/tune-intact.raw")
pcm "$WORK/tune-intact.raw" "$(awk -v t="$on" 'BEGIN { print t + 0.5 }')" "$(cat "$WORK/tune-intact.keys")"
intact_loud=$loud
[ "$intact_loud" -ge $((windows * 7 / 10)) ] || fail "the undamaged tune is not heard ($loud of $windows windows)"
for c in $TUNE_CASES; do
    name=tune-$c
    finish "$name"
    lines=$LINES
    only_lines_about "$name" "$lines" music.mid
    [ "$(grep -c '^vantorel' <<<"$lines")" -le 1 ] || fail "$name: more than one line about the tune"
    keys_at=$(cat "$WORK/$name.keys")
    pcm "$WORK/$name.raw" 0.5 "$keys_at"
    said=""
    [ -n "$lines" ] && said=$(sort <<<"$lines" | uniq -c | sed 's/^ *//' | tr '\n' ' ')
    if [ "$peak" -le 1 ]; then
        mapfile -t found < <($BURSTS "$WORK/$name.raw" "$keys_at")
        [ ${#found[@]} -eq 2 ] || fail "$name: silent tune, yet ${#found[@]} clicks instead of 2"
        for b in "${found[@]}"; do
            set -- $b
            [ "$2" -ge $((full05 * 95 / 100)) ] || fail "$name: a click lasted $2 frames, not $full05"
        done
        echo "  $name: tune silent, clicks in full${said:+; }$said"
    else
        echo "  $name: tune heard in $loud of $windows windows${said:+; }$said"
    fi
done

for shift in 0 6; do
    name=play-$shift
    finish "$name"
    lines=$LINES
    only_lines_about "$name" "$lines" $WAVES
    # From the first key on: the game is up by then, however long a busy
    # machine kept it starting, and the tune has begun.
    keys_at=$(cat "$WORK/$name.keys")
    pcm "$WORK/$name.raw" "$keys_at" "$(awk -v k="$keys_at" 'BEGIN { print k + 3 }')"
    [ "$loud" -ge $((windows * 7 / 10)) ] || fail "$name: the tune is not heard beside the damaged effects"
    [ -s "$WORK/$name/ranking.txt" ] || fail "$name: ranking.txt was not written"
    echo "  $name: $(grep -c . <<<"$lines") sounds refused, the game played on"
done
echo "faults_audio: ok"
