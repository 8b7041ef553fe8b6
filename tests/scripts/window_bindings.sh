#!/bin/bash
# Rebound keys in the real window: a settings file binds shoot to K.  Z then
# neither chooses on the title nor shoots in play; K does both, and the
# ship's shots stand in a column above it in the screenshot.
# Usage: window_bindings.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

# The column above the ship at its starting place, where its shots fly.
COLUMN=30x380+225+20

# Pixels of the shots' column that are bright, in a shot of the window
# sampled back to 640 x 480.
bright_in_column() {
    convert "$1" -sample '640x480!' -crop $COLUMN +repage -colorspace gray -threshold 50% \
        -format '%[fx:round(mean*w*h)]' info:
}

# The title and the weapon select as the headless runner shows them.
ref=$(make_game_dir ref)
printf '5 -\n1 Z\n5 -\n' >"$WORK/select.keys"
"$SIM" --data "$ref" --input "$WORK/select.keys" --shot "1:$WORK/title.png" \
    --shot "8:$WORK/select.png" >/dev/null || fail "vantorel-sim failed"

mkdir -p "$WORK/cfg/vantorel"
printf '# shoot on K only\nkey-shoot = K\n' >>"$WORK/cfg/vantorel/vantorel.ini"
dir=$(make_game_dir game)
start_x 1024x768
start_game "$dir" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$WORK/cfg"
wait_window

key z
shot "$WORK/after-z.png"
n=$(differing_pixels "$WORK/title.png" "$WORK/after-z.png" 640x480+0+0)
[ "$n" -le $((640 * 480 / 100)) ] || fail "Z still chooses on the title ($n pixels differ from it)"
key k
wait_shot "$WORK/after-k.png" looks_like "$WORK/select.png" 160x480+480+0 $((160 * 480 / 50))
n=$(differing_pixels "$WORK/select.png" "$WORK/after-k.png" 160x480+480+0)
[ "$n" -le $((160 * 480 / 50)) ] || fail "K does not choose on the title ($n pixels differ from the weapon select)"
key k
sleep 1

xdotool keydown z
sleep 1
shot "$WORK/play-z.png"
xdotool keyup z
with_z=$(bright_in_column "$WORK/play-z.png")
# K held: shots fly up the screen, however long a busy machine takes to
# draw a second of them.
shoots() { [ "$(bright_in_column "$1")" -ge 1000 ]; }
xdotool keydown k
sleep 1
wait_shot "$WORK/play-k.png" shoots
xdotool keyup k
with_k=$(bright_in_column "$WORK/play-k.png")
echo "  bright pixels above the ship: $with_z with Z held, $with_k with K held"
[ "$with_z" -le 300 ] || fail "Z still shoots ($with_z bright pixels above the ship)"
[ "$with_k" -ge 1000 ] || fail "K does not shoot ($with_k bright pixels above the ship)"

key Escape
key Escape
wait_exit 10
[ ! -s "$WORK/game.err" ] || { cat "$WORK/game.err" >&2; fail "the game complained about the settings"; }
[ -n "$VANTOREL_TEST_KEEP" ] && cp "$WORK"/play-*.png "$WORK/.." 2>/dev/null
echo "window_bindings: ok"
