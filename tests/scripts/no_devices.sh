#!/bin/bash
# The game on a machine with no sound card and no display: it says so in
# its own lines and stops, and nothing else reaches standard error; the
# libraries underneath (ALSA, Wayland) would otherwise add lines of their
# own.  A bad settings line on the way is one of our lines too.
# Usage: no_devices.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

dir=$(make_game_dir game)
mkdir -p "$WORK/cfg/vantorel"
printf 'scale = 2\nvolume = 11\n' >"$WORK/cfg/vantorel/vantorel.ini"
status=0
(cd "$dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR XDG_CONFIG_HOME="$WORK/cfg" \
    SDL_AUDIODRIVER=alsa AUDIODEV=hw:99 timeout 20 "$GAME") >"$WORK/out" 2>"$WORK/err" || status=$?
cat "$WORK/err"
[ "$status" -eq 1 ] || fail "the game ended with status $status, not 1"
grep -q '^vantorel: no sound device (.*); playing silently$' "$WORK/err" || fail "no line about the missing sound device"
grep -q '^vantorel: cannot open the display (.*); the game needs one and stops$' "$WORK/err" ||
    fail "no line about the missing display"
grep -qF "vantorel: $WORK/cfg/vantorel/vantorel.ini:2: unknown setting 'volume'" "$WORK/err" ||
    fail "no line about the bad setting"
others=$(grep -vc '^vantorel: ' "$WORK/err")
[ "$others" -eq 0 ] || fail "$others lines on standard error are not the game's own"
[ "$(wc -l <"$WORK/err")" -eq 3 ] || fail "expected three lines on standard error"
echo "no devices: ok"
