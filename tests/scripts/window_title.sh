#!/bin/bash
# The title in a real window, at 1x on a small desktop, centred: the
# picture the X server shows matches the headless runner's frame, a
# resized window shows it scaled to its new size, F5 twice goes to full
# screen and back to the window's size with the pictures intact, a
# still screen comes back whole after the window was hidden, and Esc ends
# the program normally with the ranking saved.  Nearest-neighbour
# scaling, so that a shot sampled back to 640 x 480 gives the game's own
# pixels.
# Usage: window_title.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

# Regions of the title that do not move: the title picture and the menu
# items (the animated cursor left of them is not compared).
PICTURE=256x96+192+78
MENU=144x56+256+300

# Checks a shot of the title against the reference; the picture fills the
# shot unless SHOWN_GEOMETRY says where it lies.
check_title() {  # SHOT [SHOWN_GEOMETRY]
    local n
    n=$(differing_pixels "$WORK/title.png" "$1" $PICTURE "$2")
    [ "$n" -le $((256 * 96 / 100)) ] || fail "$1: title picture differs in $n pixels"
    n=$(differing_pixels "$WORK/title.png" "$1" $MENU "$2")
    [ "$n" -le $((144 * 56 / 100)) ] || fail "$1: menu text differs in $n pixels"
    echo "  $(basename "$1"): picture and menu as the reference"
}

# The reference: frame 1 of the same data, run headless.
ref=$(make_game_dir ref)
"$SIM" --data "$ref" --frames 2 --shot "1:$WORK/title.png" >/dev/null || fail "vantorel-sim failed"
region_black "$WORK/title.png" $PICTURE && fail "the reference title has no picture"

start_x 1024x768
start_wm
game=$(make_game_dir game)
# Never paused by a focus change, so that hiding the window shows the
# game's picture coming back rather than the paused one.
GAME_ARGS="--scaling nearest --pause-on-focus-loss no"
start_game "$game" SDL_AUDIODRIVER=dummy
wait_window
wait_size 640x480
# At 1x the window opens centred on the desktop, frame and all.
read -r left right top bottom < <(xprop -id "$WID" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
read -r x y < <(xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}')
[ $((x - left)) -eq $(((1024 - 640 - left - right) / 2)) ] && [ $((y - top)) -eq $(((768 - 480 - top - bottom) / 2)) ] ||
    fail "the 1x window's frame is at $((x - left)),$((y - top)), not centred"
shot "$WORK/window.png"
check_title "$WORK/window.png"

# A window resized by the user shows the picture over all of it.
xdotool windowsize "$WID" 960 720
wait_size 960x720
sleep 0.5
shot "$WORK/stretched.png"
check_title "$WORK/stretched.png"

key F5
wait_size 1024x768
sleep 0.5
shot "$WORK/full.png"
check_title "$WORK/full.png"
key F5
wait_size 960x720
sleep 0.5
shot "$WORK/back.png"
check_title "$WORK/back.png"

# The ranking screen does not move, so the game has nothing new to show; a
# window hidden and shown again has lost its contents all the same, and
# must get the picture back.
key Down
key z
sleep 1
shot "$WORK/still.png"
xdotool windowunmap --sync "$WID"
sleep 0.5
xdotool windowmap --sync "$WID"
sleep 0.5
shot "$WORK/still-again.png"
n=$(pixels_apart "$WORK/still.png" "$WORK/still-again.png")
[ "$n" -eq 0 ] || fail "the still screen came back with $n pixels changed"
region_black "$WORK/still-again.png" 960x720+0+0 && fail "the still screen came back black"
echo "  a still screen comes back whole after the window was hidden"
key z
sleep 0.5

key Escape
wait_exit 10
[ -s "$game/ranking.txt" ] || fail "ranking.txt was not written"
[ "$(wc -l <"$game/ranking.txt")" -eq 90 ] || fail "ranking.txt does not have 90 lines"

# On a wide screen full screen keeps the 4:3 picture between black bars.
kill $STARTED_PIDS 2>/dev/null
wait 2>/dev/null
STARTED_PIDS=""
start_x 1280x720
start_wm
start_game "$game" SDL_AUDIODRIVER=dummy
wait_window
key F5
wait_size 1280x720
sleep 0.5
shot "$WORK/wide.png"
region_black "$WORK/wide.png" 160x720+0+0 || fail "no black bar left of the picture"
region_black "$WORK/wide.png" 160x720+1120+0 || fail "no black bar right of the picture"
check_title "$WORK/wide.png" 960x720+160+0
key Escape
wait_exit 10
echo "window_title: ok"
