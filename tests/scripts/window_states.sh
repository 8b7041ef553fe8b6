#!/bin/bash
# The window's states under a window manager, as players meet them.  On
# 1920 x 1080: a maximised window goes to full screen and comes back
# maximised (the window manager's state and its geometry), and a double
# click on its title bar still restores the size and place it had before;
# a moved and resized window comes back exactly.  On 1366 x 768: the 1x
# window opens centred with a placement hint that names that place, cannot
# be made smaller than half the picture, a --scale too large for the
# desktop is cut with one line, and full screen at 1.6x in the sharp mode
# has steeper edges than the smooth mode.
# Usage: window_states.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

EDGES=$(dirname "$0")/edge_steepness.py

# The client area: "WxH+X+Y".
geometry() {
    xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h "+" x "+" y}'
}

# Waits until the client area is $1 (WxH+X+Y).
wait_geometry() {
    for _ in $(seq 50); do
        [ "$(geometry)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window is $(geometry), not $1"
}

maximised() { xprop -id "$WID" _NET_WM_STATE | grep -q '_NET_WM_STATE_MAXIMIZED_VERT, _NET_WM_STATE_MAXIMIZED_HORZ'; }

frame_extents() {  # sets left right top bottom
    read -r left right top bottom < <(xprop -id "$WID" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
}

stop_game() {
    key Escape
    wait_exit 10
}

game=$(make_game_dir game)

# --- 1920 x 1080 ---------------------------------------------------------
start_x 1920x1080
start_wm
GAME_ARGS="--pause-on-focus-loss no"
start_game "$game" SDL_AUDIODRIVER=dummy
wait_window
wait_size 1280x960
normal=$(geometry)
wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
for _ in $(seq 30); do maximised && break; sleep 0.1; done
maximised || fail "the window manager did not maximise the window"
sleep 0.5
max=$(geometry)
[ "$max" != "$normal" ] || fail "maximising did not change the window"
key F5
wait_geometry 1920x1080+0+0
xprop -id "$WID" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "full screen is not the window manager's"
key F5
wait_geometry "$max"
for _ in $(seq 30); do maximised && break; sleep 0.1; done
maximised || fail "back from full screen the window is not maximised: $(xprop -id "$WID" _NET_WM_STATE)"
echo "  maximised $max -> full screen -> maximised $(geometry)"
# A double click on the title bar restores the window from before.
frame_extents
IFS='x+' read -r w _ x y <<<"$max"
xdotool mousemove $((x + w / 2)) $((y - top / 2)) click --repeat 2 --delay 80 1
wait_geometry "$normal"
maximised && fail "the double click left the window maximised"
echo "  a double click on the title bar restores $normal"

# Moved and resized by hand: full screen and back gives exactly that.
xdotool windowsize "$WID" 1000 700
wait_size 1000x700
xdotool windowmove "$WID" 100 80
sleep 0.5
moved=$(geometry)
key F11
wait_geometry 1920x1080+0+0
key F11
wait_geometry "$moved"
echo "  moved and resized $moved -> full screen -> $(geometry)"
stop_game
kill $STARTED_PIDS 2>/dev/null
wait 2>/dev/null
STARTED_PIDS=""

# --- 1366 x 768 ----------------------------------------------------------
start_x 1366x768
start_wm
start_game "$game" SDL_AUDIODRIVER=dummy
wait_window
wait_size 640x480
frame_extents
want_x=$(((1366 - 640 - left - right) / 2 + left))
want_y=$(((768 - 480 - top - bottom) / 2 + top))
wait_geometry "640x480+$want_x+$want_y"
hint=$(xprop -id "$WID" WM_NORMAL_HINTS | sed -n 's/.*user specified location: //p')
[ -z "$hint" ] || [ "$hint" = "$((want_x - left)), $((want_y - top))" ] ||
    fail "the placement hint says $hint, not the frame's corner $((want_x - left)), $((want_y - top))"
echo "  1x opens centred at $want_x,$want_y (hint: ${hint:-none})"
xdotool windowsize "$WID" 100 80
sleep 0.5
wait_size 320x240
echo "  the smallest window is 320x240"
stop_game
grep -q 'does not fit' "$WORK/game.err" && fail "a fitting window was reported as cut"

GAME_ARGS="--scale 8"
start_game "$game" SDL_AUDIODRIVER=dummy
wait_window
wait_size 640x480
wait_geometry "640x480+$want_x+$want_y"
stop_game
[ "$(grep -c 'does not fit' "$WORK/game.err")" -eq 1 ] || { cat "$WORK/game.err" >&2; fail "--scale 8 was not cut with one line"; }
grep -qx 'vantorel: scale 8 (5120 x 3840) does not fit the 1366 x 768 desktop; the window opens at 1x' "$WORK/game.err" ||
    fail "--scale 8 says: $(grep 'does not fit' "$WORK/game.err")"
echo "  --scale 8: $(grep 'does not fit' "$WORK/game.err")"

# Full screen is 1.6x: the picture 1024x768 between bars.  The title
# picture's region there, in each mode.
TITLE=410x154+478+125
for mode in sharp smooth nearest; do
    GAME_ARGS="--fullscreen --scaling $mode"
    start_game "$game" SDL_AUDIODRIVER=dummy
    wait_window
    wait_size 1366x768
    sleep 1
    shot "$WORK/$mode.png"
    stop_game
done
n=$(pixels_apart "$WORK/sharp.png" "$WORK/smooth.png")
[ "$n" -gt 10000 ] || fail "sharp and smooth at 1.6x differ in only $n pixels"
read -r sharp smooth nearest < <(python3 "$EDGES" $TITLE "$WORK/sharp.png" "$WORK/smooth.png" "$WORK/nearest.png")
echo "  edge steepness at 1.6x: sharp $sharp, smooth $smooth, nearest $nearest ($n pixels differ)"
python3 -c "import sys; s, m, n = map(float, sys.argv[1:]); sys.exit(0 if s > m * 1.1 and s < n else 1)" \
    "$sharp" "$smooth" "$nearest" || fail "sharp is not crisper than smooth (and softer than nearest)"
echo "window_states: ok"
