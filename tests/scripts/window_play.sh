#!/bin/bash
# A game played through the X server in the real window: from the title to
# the weapon select, a weapon chosen, a few seconds of play with the fire
# button held; the first Esc freezes the picture and asks, the second goes
# back to the title, and Esc there ends; once plainly and once with F5
# pressed twice during play.  Each run ends normally with the
# ranking saved, and the screens on the way are the ones the headless
# runner shows for the same keys.
# Usage: window_play.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

# The right-hand panel of the weapon select and of play.
PANEL=160x480+480+0

# References from the headless runner: the title, the weapon select.
ref=$(make_game_dir ref)
printf '5 -\n1 Z\n5 -\n' >"$WORK/select.keys"
"$SIM" --data "$ref" --input "$WORK/select.keys" --shot "1:$WORK/title.png" \
    --shot "8:$WORK/select.png" >/dev/null || fail "vantorel-sim failed"

# The question's box stands over the game's picture dimmed to 3/8, as the
# menu's does: outside the box the window shows the game's own screenshot
# (F12, taken under the question) dimmed, in the field and in the panel.
asked_over_dimmed() {  # NAME
    local name=$1 under g n lit dim
    key F12
    poll_until 20 "$name: no screenshot under the question" compgen -G "$WORK/$name-pictures/vantorel/*.png"
    under=$(compgen -G "$WORK/$name-pictures/vantorel/*.png" | head -n 1)
    convert "$under" -evaluate multiply 0.375 "$WORK/$name-under-dimmed.png"
    for g in 480x40+0+0 480x40+0+420 160x100+480+0 160x60+480+420; do
        n=$(differing_pixels "$WORK/$name-under-dimmed.png" "$WORK/$name-asked-b.png" "$g")
        [ "$n" -le $((${g%%x*} / 4)) ] || fail "$name: around the question, $g is not the game's picture dimmed ($n pixels differ)"
        lit=$(convert "$under" -crop "$g" +repage -colorspace Gray -format '%[fx:mean * 255]' info:)
        dim=$(convert "$WORK/$name-asked-b.png" -sample '640x480!' -crop "$g" +repage -colorspace Gray -format '%[fx:mean * 255]' info:)
        [ "$(echo "$dim * 10 < $lit * 6" | bc)" = 1 ] || fail "$name: around the question, $g is not dimmed ($dim against $lit)"
    done
    echo "  $name: the question stands over the picture dimmed (panel $dim against $lit)"
}

play_once() {  # NAME [f5]
    local name=$1 dir n
    dir=$(make_game_dir "$name")
    # The player's settings as they come: Esc in a game asks first.
    mkdir -p "$WORK/$name-cfg" "$WORK/$name-pictures"
    start_game "$dir" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/$name-cfg" XDG_PICTURES_DIR="$WORK/$name-pictures"
    wait_window
    key Down
    key Up
    key z
    wait_shot "$WORK/$name-select.png" looks_like "$WORK/select.png" $PANEL $((160 * 480 / 50))
    n=$(differing_pixels "$WORK/select.png" "$WORK/$name-select.png" $PANEL)
    [ "$n" -le $((160 * 480 / 50)) ] || fail "$name: no weapon select after z ($n pixels differ)"
    key Right
    key Left
    key Right
    key z
    xdotool keydown z
    sleep 1.5
    if [ "$2" = f5 ]; then
        key F5
        wait_size 1024x768
        sleep 1
        key F5
        wait_size 640x480
    fi
    sleep 1.5
    shot "$WORK/$name-play.png"
    xdotool keyup z
    # Play shows the weapon select's panel with the HUD written over it.
    n=$(differing_pixels "$WORK/select.png" "$WORK/$name-play.png" $PANEL)
    [ "$n" -ge $((160 * 480 / 40)) ] || fail "$name: no HUD in the panel ($n pixels differ)"
    [ "$n" -le $((160 * 480 / 4)) ] || fail "$name: the panel is not shown in play ($n pixels differ)"
    key Escape
    # The question pauses the game: the picture settles and stays so.
    wait_still "$WORK/$name-asked-a.png"
    sleep 1
    shot "$WORK/$name-asked-b.png"
    n=$(pixels_apart "$WORK/$name-asked-a.png" "$WORK/$name-asked-b.png")
    [ "$n" -eq 0 ] || fail "$name: the game runs on after the first Esc ($n pixels moved)"
    n=$(differing_pixels "$WORK/title.png" "$WORK/$name-asked-b.png" 256x96+192+78)
    [ "$n" -gt $((256 * 96 / 100)) ] || fail "$name: the first Esc went back to the title at once"
    asked_over_dimmed "$name"
    key Escape
    wait_shot "$WORK/$name-title.png" looks_like "$WORK/title.png" 256x96+192+78 $((256 * 96 / 100))
    n=$(differing_pixels "$WORK/title.png" "$WORK/$name-title.png" 256x96+192+78)
    [ "$n" -le $((256 * 96 / 100)) ] || fail "$name: the second Esc did not return to the title"
    key Escape
    wait_exit 10
    [ -s "$dir/ranking.txt" ] || fail "$name: ranking.txt was not written"
    echo "  $name: played and ended normally"
}

start_x 1024x768
start_wm
play_once plain
play_once f5 f5
echo "window_play: ok"
