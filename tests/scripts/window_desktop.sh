#!/bin/bash
# The game on a 1920 x 1080 desktop with a window manager: it opens at 2x,
# centred; P pauses (the picture freezes, dimmed) and resumes; losing the
# focus pauses and Esc resumes without leaving the title; a window resized
# to another shape shows the 4:3 picture between black bars; F11 and
# Alt+Enter toggle full screen through F5's path and give the window its
# size back; F12 saves the title as a 640 x 480 PNG in the pictures folder;
# started in full screen, F5 gives the centred 2x window.
# Usage: window_desktop.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

# The title picture, which does not move.
PICTURE=256x96+192+78

# Two shots a second apart: prints how many pixels differ.
motion() {  # NAME
    shot "$WORK/$1-a.png"
    sleep 1
    shot "$WORK/$1-b.png"
    pixels_apart "$WORK/$1-a.png" "$WORK/$1-b.png"
}

# The client area's place on the screen: "X Y".
client_place() {
    xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'
}

ref=$(make_game_dir ref)
"$SIM" --data "$ref" --frames 2 --shot "1:$WORK/title.png" >/dev/null || fail "vantorel-sim failed"

start_x 1920x1080
start_wm
home=$WORK/home
mkdir -p "$home/.config"
echo 'XDG_PICTURES_DIR="$HOME/Bilder"' >"$home/.config/user-dirs.dirs"
game=$(make_game_dir game)
start_game "$game" SDL_AUDIODRIVER=dummy HOME="$home" XDG_CONFIG_HOME= XDG_PICTURES_DIR=
wait_window

# 2x, centred on the desktop with the window manager's frame.
wait_size 1280x960
read -r left right top bottom < <(xprop -id "$WID" _NET_FRAME_EXTENTS | tr -d ',' | awk '{print $3, $4, $5, $6}')
read -r x y < <(client_place)
want_x=$(((1920 - 1280 - left - right) / 2 + left))
want_y=$(((1080 - 960 - top - bottom) / 2 + top))
[ $((x - want_x)) -ge -1 ] && [ $((x - want_x)) -le 1 ] && [ $((y - want_y)) -ge -1 ] && [ $((y - want_y)) -le 1 ] ||
    fail "the window is at $x,$y, not centred at $want_x,$want_y (frame $left $right $top $bottom)"
echo "  opens 1280x960 at $x,$y"

n=$(motion running)
[ "$n" -gt 0 ] || fail "the title does not move while running"
key p
n=$(motion paused)
[ "$n" -eq 0 ] || fail "the picture moves while paused ($n pixels)"
[ "$(pixels_apart "$WORK/running-b.png" "$WORK/paused-a.png")" -gt 100000 ] || fail "the paused picture is not dimmed"
key p
n=$(motion resumed)
[ "$n" -gt 0 ] || fail "the title does not move after a second P"
echo "  P pauses and resumes"

# Another window takes the focus: paused, and it stays paused on return.
xlogo -geometry 200x200+10+10 &
started $!
deadline=$((SECONDS + StartLimit))
while [ "$SECONDS" -lt "$deadline" ]; do
    other=$(xdotool search --name '^xlogo$' 2>/dev/null | head -n 1)
    [ -n "$other" ] && break
    sleep 0.1
done
[ -n "$other" ] || fail "no second window"
xdotool windowactivate --sync "$other"
sleep 0.5
n=$(motion unfocused)
[ "$n" -eq 0 ] || fail "the game runs on without the focus ($n pixels)"
xdotool windowactivate --sync "$WID"
sleep 0.5
n=$(motion refocused)
[ "$n" -eq 0 ] || fail "the game resumed by itself on getting the focus back"
key Escape
kill -0 "$GAME_PID" 2>/dev/null || fail "Esc during the pause ended the program"
n=$(motion after-esc)
[ "$n" -gt 0 ] || fail "Esc did not resume the game"
echo "  focus loss pauses; Esc resumes"

# Another shape: the 4:3 picture in the middle, bars at the sides.
xdotool windowsize "$WID" 1800 1000
wait_size 1800x1000
# The picture drawn at the new shape: the title between the bars.
between_bars() {
    region_black "$1" 233x1000+0+0 &&
        [ "$(differing_pixels "$WORK/title.png" "$1" $PICTURE 1333x1000+233+0)" -le $((256 * 96 / 100)) ]
}
wait_shot "$WORK/resized.png" between_bars
region_black "$WORK/resized.png" 233x1000+0+0 || fail "no black bar left of the picture"
region_black "$WORK/resized.png" 233x1000+1567+0 || fail "no black bar right of the picture"
n=$(differing_pixels "$WORK/title.png" "$WORK/resized.png" $PICTURE 1333x1000+233+0)
[ "$n" -le $((256 * 96 / 100)) ] || fail "the picture between the bars is not the title ($n pixels differ)"
echo "  1800x1000 shows 1333x1000 between bars"

# F11 and Alt+Enter go through F5: each toggles the full screen the other
# entered, and the window gets its size back.
place=$(client_place)
key F11
wait_size 1920x1080
key F5
wait_size 1800x1000
[ "$(client_place)" = "$place" ] || fail "the window came back at $(client_place), not at $place"
key alt+Return
wait_size 1920x1080
key F11
wait_size 1800x1000
echo "  F11, Alt+Enter and F5 toggle the same full screen"

key F12
deadline=$((SECONDS + StartLimit))
while [ "$SECONDS" -lt "$deadline" ]; do
    saved=$(ls "$home/Bilder/vantorel/"vantorel-*.png 2>/dev/null | head -n 1)
    [ -n "$saved" ] && break
    sleep 0.1
done
[ -n "$saved" ] || { cat "$WORK/game.err" >&2; fail "F12 saved no picture in the pictures folder"; }
[ "$(identify -format '%m %wx%h' "$saved")" = "PNG 640x480" ] || fail "$saved is not a 640x480 PNG"
# The title outside its two moving parts: the credit line that scrolls
# along the bottom and the menu cursor's animation.
mask() { convert "$1" -fill black -draw "rectangle 0,436 639,475" -draw "rectangle 236,296 259,319" "$2"; }
mask "$saved" "$WORK/saved-masked.png"
mask "$WORK/title.png" "$WORK/title-masked.png"
n=$(pixels_apart "$WORK/title-masked.png" "$WORK/saved-masked.png")
[ "$n" -eq 0 ] || fail "the saved picture differs from the title in $n pixels"
ls "$home/Bilder/vantorel/" | grep -q tmp && fail "a temporary file was left beside the picture"
echo "  F12 saved $(basename "$saved")"

key Escape
wait_exit 10

# Started in full screen: the desktop's size, and F5 gives the 2x window,
# centred as when opened in it.
GAME_ARGS="--fullscreen"
start_game "$game" SDL_AUDIODRIVER=dummy HOME="$home" XDG_CONFIG_HOME= XDG_PICTURES_DIR=
wait_window
wait_size 1920x1080
key F5
wait_size 1280x960
read -r x y < <(client_place)
[ $((x - want_x)) -ge -1 ] && [ $((x - want_x)) -le 1 ] && [ $((y - want_y)) -ge -1 ] && [ $((y - want_y)) -le 1 ] ||
    fail "out of full screen the window is at $x,$y, not centred at $want_x,$want_y"
echo "  --fullscreen starts at 1920x1080; F5 gives 1280x960 at $x,$y"
key Escape
wait_exit 10
echo "window_desktop: ok"
