#!/bin/bash
# Takes the pictures of the host's menu pages for docs/screenshots from the
# real window under a private X server (the menu is the host's, drawn over
# the window's picture, so the headless runner never shows it): the first
# page, options, controls, replays, how to play, the question before a
# replay chosen in a game is watched, the question of the first Esc in a
# game, and a line on screen after F12 beside the picture F12 saved.
# Usage: tools/menu-screenshots.sh [BUILD_DIR]        (default: build)
set -u
VANTOREL_TEST_KEEP=${VANTOREL_TEST_KEEP:-}
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
. "$here/tests/scripts/lib.sh" "$build" "$build/data"
out=$here/docs/screenshots

press() { xdotool keydown "$1"; sleep 0.12; xdotool keyup "$1"; sleep 0.3; }
page() { shot "$out/menu-$1.png"; echo "$out/menu-$1.png"; }

mkdir -p "$WORK/player/vantorel" "$WORK/pictures"
dir=$(make_game_dir game music)
start_x 1024x768
# Two short sessions first, so that the replays page has something to list.
for stage in Right Left; do
    start_game "$dir" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/player"
    wait_window
    press $stage; press z; sleep 1; press z
    xdotool keydown z; sleep 3; xdotool keyup z
    press Escape; press Escape; press Escape
    wait_exit 10
    sleep 1  # replays are named by the second they start
done
start_game "$dir" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/player" XDG_PICTURES_DIR="$WORK/pictures"
wait_window
sleep 1
press p; page main
press Down; press Return; page options; press Escape
press Down; press Return; page controls; press Escape
press Down; press Return; page replays; press Escape
press Down; press Return; page how-to-play; press Escape
press Escape
sleep 0.5
press F12
sleep 0.3
shot "$out/message-window.png"
cp "$WORK"/pictures/vantorel/vantorel-*.png "$out/message-f12.png"
echo "$out/message-window.png $out/message-f12.png"
sleep 4.5
press z; press z
sleep 1.5
press p; press Down; press Down; press Down; press Return; press Return; page watch
press Escape; press Escape; press Escape
press Escape; page leaving
press Escape
press Escape
wait_exit 10
