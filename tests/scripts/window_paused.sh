#!/bin/bash
# The paused game sleeps: the dimmed picture is drawn once and the program
# then waits for events, using next to no processor time (the main
# thread's share is measured over a few seconds); the picture still comes
# back after the window was hidden and shown again, and is drawn anew at
# the size the window is given while paused.  Paused in play, the window
# shows the game's last picture dimmed (the play field and the panel,
# whose rows the game seldom draws on) under the menu's "PAUSED".
# Usage: window_paused.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

# Far above the paused game's share (about 0.2 % of a core) and well below
# what a game that keeps drawing the paused picture costs.
MAX_PAUSED_PERCENT=3
MEASURED_SECONDS=4

# Clock ticks a process has run, all its threads (utime + stime).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# The title, from the headless runner: where Esc in play leads.
printf '5 -\n' >"$WORK/title.keys"
"$SIM" --data "$(make_game_dir ref)" --input "$WORK/title.keys" --shot "1:$WORK/title.png" >/dev/null ||
    fail "vantorel-sim failed"

start_x 1024x768
XVFB_PID=${STARTED_PIDS%% *}
start_wm
game=$(make_game_dir game)
shots=$WORK/pictures
mkdir -p "$shots"
start_game "$game" SDL_AUDIODRIVER=dummy XDG_PICTURES_DIR="$shots"
wait_window
sleep 1
key p
sleep 1
shot "$WORK/paused.png"
# The game's threads (Mesa's rasterisers draw for it) and the X server
# that shows what it draws.
c0=$(ticks "$GAME_PID")
x0=$(ticks "$XVFB_PID")
t0=$(date +%s%N)
sleep $MEASURED_SECONDS
c1=$(ticks "$GAME_PID")
x1=$(ticks "$XVFB_PID")
t1=$(date +%s%N)
hz=$(getconf CLK_TCK)
percent=$(echo "scale=2; ($c1 - $c0) * 100 * 1000000000 / $hz / ($t1 - $t0)" | bc)
xpercent=$(echo "scale=2; ($x1 - $x0) * 100 * 1000000000 / $hz / ($t1 - $t0)" | bc)
echo "  paused: the game ran $percent % of a core over $MEASURED_SECONDS s, the X server $xpercent %"
[ "$(echo "$percent < $MAX_PAUSED_PERCENT" | bc)" = 1 ] || fail "the paused game does not sleep ($percent % of a core)"

# Hidden and shown again: the window's contents are gone and the paused
# picture must be drawn again.
xdotool windowunmap --sync "$WID"
sleep 0.3
xdotool windowmap --sync "$WID"
sleep 0.5
shot "$WORK/shown-again.png"
n=$(pixels_apart "$WORK/paused.png" "$WORK/shown-again.png")
[ "$n" -eq 0 ] || fail "the paused picture came back with $n pixels changed"
region_black "$WORK/shown-again.png" 640x480+0+0 && fail "the paused picture came back black"

# Resized while paused: the paused picture fills the new size.
xdotool windowsize "$WID" 960 720
wait_size 960x720
sleep 0.5
shot "$WORK/resized.png"
convert "$WORK/paused.png" -sample '960x720!' "$WORK/paused-960.png"
n=$(compare -metric AE -fuzz 25% "$WORK/paused-960.png" "$WORK/resized.png" null: 2>&1 | awk '{printf "%d\n", $1}')
[ "$n" -le $((960 * 720 / 20)) ] || fail "resized while paused, the window does not show the paused picture ($n pixels differ)"
echo "  the paused picture comes back after hiding and fills a window resized while paused"
key p

# Mean brightness (0 to 255) of region GEOMETRY of a 640 x 480 picture.
brightness() {  # PICTURE GEOMETRY
    convert "$1" -crop "$2" +repage -colorspace Gray -format '%[fx:mean * 255]' info:
}
# Whether A is below 6/10 of B: the dimming takes 5/8 away.
well_below() { [ "$(echo "$1 * 10 < $2 * 6" | bc)" = 1 ]; }

# In play, paused: the game's own screenshot of the picture under the
# pause, dimmed to 3/8, is what the window shows around the menu's panel
# (its margin), in the play field and in the panel alike.
xdotool windowsize "$WID" 640 480
wait_size 640x480
key Down
key Up
key z
sleep 1
key Right
key Left
key Right
key z
xdotool keydown z
sleep 1
xdotool keyup z
sleep 0.5
shot "$WORK/play.png"
key p
wait_still "$WORK/play-paused.png"
key F12
poll_until 20 "no screenshot of the paused game" compgen -G "$shots/vantorel/*.png"
under=$(compgen -G "$shots/vantorel/*.png" | head -n 1)
convert "$under" -evaluate multiply 0.375 "$WORK/under-dimmed.png"
FIELD_MARGIN=("480x20+0+0" "480x20+0+460" "20x480+0+0")
PANEL_MARGIN=("160x20+480+0" "160x20+480+460" "20x480+620+0")
for g in "${FIELD_MARGIN[@]}" "${PANEL_MARGIN[@]}"; do
    n=$(differing_pixels "$WORK/under-dimmed.png" "$WORK/play-paused.png" "$g")
    [ "$n" -le $((${g%%x*} / 4)) ] || fail "paused in play, $g is not the game's picture dimmed ($n pixels differ)"
done
# Both plainly darker than the picture under the pause: the panel's
# background is never black, the field's bottom holds the ship's flame and
# stars.  (The shot taken while running is of another frame, whose bottom
# band may hold less light than the paused one: it is no measure here.)
for g in 480x20+0+460 20x480+620+0; do
    for ref in "$under"; do
        lit=$(brightness "$ref" $g)
        dim=$(brightness "$WORK/play-paused.png" $g)
        well_below "$dim" "$lit" || fail "paused in play, $g is not dimmed ($dim against $lit in $(basename "$ref"))"
    done
done
# The sign: the menu's white title over the dimmed picture, which reaches
# 3/8 of white at most.
sign=$(convert "$WORK/play-paused.png" -crop 160x24+240+36 +repage -colorspace Gray -format '%[fx:maxima * 255]' info:)
[ "$(echo "$sign > 200" | bc)" = 1 ] || fail "paused in play, no PAUSED over the picture (brightest $sign)"
echo "  paused in play: the field and the panel dimmed to 3/8 around the menu (panel $dim against $lit)"
key p
key Escape
wait_shot "$WORK/title-again.png" looks_like "$WORK/title.png" 256x96+192+78 $((256 * 96 / 100)) ||
    fail "Esc in play did not go back to the title"
key Escape
wait_exit 10
echo "window_paused: ok"
