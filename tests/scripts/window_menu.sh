#!/bin/bash
# The host's menu in the real window, with keys held a few frames as a
# player presses them: P opens it over the frozen picture; the music volume
# lowered there is heard at once (the disk-audio capture gets quieter) and
# is in vantorel.ini at once, the player's comment and unknown line kept;
# shoot bound to J by pressing J (J chooses and shoots, Z does neither, and
# a restart keeps it); full screen from the menu; F12 with its line on
# screen, which the saved picture does not hold; every item of the menu
# used in one session, whose replay verifies; a replay chosen in the weapon
# select asked about first, then watched, and the game back after it.
# Usage: window_menu.sh BIN_DIR DATA_DIR TOOLS_DIR
. "$(dirname "$0")/lib.sh" "$@"

# A key held for a few frames, then a moment for the game to answer.
press() {
    xdotool keydown "$1"
    sleep 0.12
    xdotool keyup "$1"
    sleep 0.25
}
# The same key N times.
presses() { for _ in $(seq "$2"); do press "$1"; done; }

# The column above the ship at its starting place, where its shots fly.
COLUMN=30x380+225+20
bright_in_column() {
    convert "$1" -sample '640x480!' -crop $COLUMN +repage -colorspace gray -threshold 50% \
        -format '%[fx:round(mean*w*h)]' info:
}
motion() {  # NAME
    shot "$WORK/$1-a.png"
    sleep 1
    shot "$WORK/$1-b.png"
    pixels_apart "$WORK/$1-a.png" "$WORK/$1-b.png"
}
# Waits up to three seconds for a line in a file.
wait_line() {  # FILE LINE
    for _ in $(seq 30); do
        grep -qxF "$2" "$1" && return 0
        sleep 0.1
    done
    return 1
}
# Whether the game's process (the same one, started again in itself) runs
# as the replay viewer now.
watching_now() { tr '\0' ' ' <"/proc/$GAME_PID/cmdline" 2>/dev/null | grep -q -- '--replay'; }
# Whether the window shows the REPLAY sign in its corner.
replay_sign_shown() {
    grab "$WORK/sign.png" 2>/dev/null || return 1
    local lit
    lit=$(convert "$WORK/sign.png" -crop 96x16+8+4 +repage -colorspace gray -threshold 50% \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$lit" -ge 100 ]
}
# Seconds since the capture began.
since_start() { echo "$(date +%s.%N) - $STARTED_AT" | bc; }

ini=$WORK/player/vantorel/vantorel.ini
mkdir -p "$WORK/player/vantorel"
printf '# my own settings\nfuture-setting = 7\nscale = 1\n' >"$ini"
shots="$WORK/pictures"
mkdir -p "$shots"

start_x 1024x768
start_wm
dir=$(make_game_dir game)
start_game "$dir" SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$WORK/music.raw" XDG_CONFIG_HOME="$WORK/player" \
    XDG_PICTURES_DIR="$shots"
STARTED_AT=$(date +%s.%N)
wait_window
sleep 4
loud_to=$(since_start)

# P: the menu over the frozen picture.
press p
n=$(motion menu)
[ "$n" -eq 0 ] || fail "the picture moves under the menu ($n pixels)"
# Options, then the music volume down from 100 to 20.
press Down
press Return
presses Left 8
wait_line "$ini" 'music-volume = 20' || { cat "$ini" >&2; fail "vantorel.ini does not hold the new volume"; }
grep -qx '# my own settings' "$ini" && grep -qx 'future-setting = 7' "$ini" ||
    fail "the player's own lines were lost"
press Escape   # back to the first page
press Escape   # and back to the game
n=$(motion resumed)
[ "$n" -gt 0 ] || fail "the title does not move after the menu"
quiet_from=$(since_start)
sleep 4
quiet_to=$(since_start)

# F12: its line on the window, not in the picture saved.
press F12
sleep 0.3
shot "$WORK/message.png"
saved=$(ls "$shots"/vantorel/vantorel-*.png 2>/dev/null | head -n 1)
[ -n "$saved" ] || fail "F12 saved no picture"
strip=640x24+0+448
n=$(differing_pixels "$saved" "$WORK/message.png" $strip)
[ "$n" -gt 1500 ] || fail "no line on screen after F12 ($n pixels differ at the bottom)"
convert "$saved" -crop $strip +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info: >"$WORK/saved-strip"
echo "  F12 saved $(basename "$saved"); its line differs in $n pixels at the bottom of the window"

# Controls: shoot bound to J by pressing J.
press p
presses Down 2
press Return
presses Down 4
press Return
press j
wait_line "$ini" 'key-shoot = J' || { cat "$ini" >&2; fail "vantorel.ini does not hold the new binding"; }
press Escape
press Escape
sleep 0.5

# Options: full screen and back.
press p
press Down
press Return
presses Down 3
press Return
wait_size 1024x768
press Return
wait_size 640x480
echo "  full screen from the menu and back"
press Escape
press Escape
sleep 0.5

# Replays and How to play looked at; Back to the title from play.
press p
presses Down 3
press Return
shot "$WORK/replays.png"
press Escape
press Down
press Return
shot "$WORK/how-to-play.png"
press Escape
press Escape
sleep 0.5
press j        # J chooses on the title
press j        # and the weapon
sleep 1
xdotool keydown z
sleep 1
shot "$WORK/play-z.png"
xdotool keyup z
xdotool keydown j
sleep 1
shot "$WORK/play-j.png"
xdotool keyup j
with_z=$(bright_in_column "$WORK/play-z.png")
with_j=$(bright_in_column "$WORK/play-j.png")
echo "  bright pixels above the ship: $with_z with Z held, $with_j with J held"
[ "$with_z" -le 300 ] || fail "Z still shoots ($with_z bright pixels above the ship)"
[ "$with_j" -ge 1000 ] || fail "J does not shoot ($with_j bright pixels above the ship)"
press p
presses Down 5
press Return   # back to the title
sleep 0.5
shot "$WORK/back.png"
press p
presses Up 1
press Return   # quit
wait_exit 10

# The tune's bars differ in loudness, so the loudest note and the mean are
# both asked to fall well below what they were: at a fifth of the volume
# the peak comes to about a quarter.
pcm "$WORK/music.raw" 1 "$loud_to"
loud_rms=$rms loud_peak=$peak
pcm "$WORK/music.raw" "$(echo "$quiet_from + 0.5" | bc)" "$quiet_to"
awk -v a="$loud_rms" -v b="$rms" -v p="$loud_peak" -v q="$peak" 'BEGIN { exit !(b > 0 && b < a * 0.7 && q < p * 0.5) }' ||
    fail "the music is not quieter at volume 20 (rms $loud_rms, then $rms; peak $loud_peak, then $peak)"

# The session verifies, every menu item used in it.
replay=$(ls "$XDG_DATA_HOME"/vantorel/replays/*.replay | head -n 1)
[ -n "$replay" ] || fail "no replay was saved"
"$SIM" --data "$dir" --verify "$replay" >"$WORK/verify.out" 2>&1 || { cat "$WORK/verify.out" >&2; fail "the session's replay does not verify"; }
grep -q verified "$WORK/verify.out" || fail "vantorel-sim said: $(cat "$WORK/verify.out")"
echo "  $(head -n 1 "$WORK/verify.out")"

# A restart keeps J.
start_game "$dir" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/player"
wait_window
ref=$(make_game_dir ref)
printf '5 -\n1 Z\n5 -\n' >"$WORK/select.keys"
"$SIM" --data "$ref" --input "$WORK/select.keys" --shot "8:$WORK/select.png" >/dev/null || fail "vantorel-sim failed"
press j
shot "$WORK/restart-j.png"
# Above the bottom rows, where the line about the unknown setting is shown.
n=$(differing_pixels "$WORK/select.png" "$WORK/restart-j.png" 160x440+480+0)
[ "$n" -le $((160 * 440 / 50)) ] || fail "after a restart J does not choose ($n pixels differ from the weapon select)"

# A replay chosen in the weapon select asks first, over the list; back
# returns to the list at the same row, and yes ends the session, watches
# the replay and starts the game again.  Above the bottom rows again.
press p
presses Down 3
press Return
shot "$WORK/list.png"
press Return
shot "$WORK/watch-question.png"
watching_now && fail "choosing a replay in the weapon select ended the session without asking"
n=$(differing_pixels "$WORK/list.png" "$WORK/watch-question.png" 640x440+0+0)
[ "$n" -ge 2000 ] || fail "no question over the replays page ($n pixels differ)"
press Escape
shot "$WORK/list-again.png"
n=$(differing_pixels "$WORK/list.png" "$WORK/list-again.png" 640x440+0+0)
[ "$n" -eq 0 ] || fail "back from the question does not show the list at the same row ($n pixels differ)"
press Return
press Return
# The same process goes on as the viewer, in a window of its own.
poll_until $StartLimit "the session did not end for the replay" watching_now
wait_window
poll_until $StartLimit "no REPLAY sign after yes to the question" replay_sign_shown
echo "  a replay chosen in the weapon select asked first; back kept the row, yes watched it"
press Escape   # the viewer ends, and the game starts again
poll_until $StartLimit "the viewer did not end at Esc" eval '! watching_now'
wait_window
press j        # J still chooses
press Escape   # asks, in the weapon select
press Escape   # to the title
press Escape   # and out
wait_exit 10

# The session watched, fast: the REPLAY sign in the corner, and at the end
# the last picture held with "end of replay" until a key.
GAME_ARGS="--replay $replay" start_game "$dir" SDL_AUDIODRIVER=dummy
wait_window
shot "$WORK/watch.png"
lit=$(convert "$WORK/watch.png" -crop 96x16+8+4 +repage -colorspace gray -threshold 50% -format '%[fx:round(mean*w*h)]' info:)
[ "$lit" -ge 100 ] || fail "no REPLAY sign while watching ($lit bright pixels)"
xdotool keydown Right
for _ in $(seq 200); do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the viewer ended without holding the replay's end"
    shot "$WORK/watch-end.png"
    lit=$(convert "$WORK/watch-end.png" -crop 208x16+216+212 +repage -colorspace gray -threshold 50% \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$lit" -ge 300 ] && break
    sleep 0.2
done
xdotool keyup Right
[ "$lit" -ge 300 ] || fail "no \"end of replay\" at the end"
sleep 1
kill -0 "$GAME_PID" 2>/dev/null || fail "the held end did not wait for a key"
press z
wait_exit 10
echo "  watched with its sign; its end held until a key"
[ -n "$VANTOREL_TEST_KEEP" ] && cp "$WORK"/message.png "$saved" "$WORK/.." 2>/dev/null
echo "window_menu: ok"
