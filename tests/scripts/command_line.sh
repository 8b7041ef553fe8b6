#!/usr/bin/env bash
# The built game's command line as a shell sees it: --help and --version on
# standard output with status 0 and nothing on standard error, and an
# unknown option as one line plus the usage on standard error with status 2.
# None of this may need a display or a sound card.
# The README shows the same usage.
# Usage: command_line.sh BIN_DIR DATA_DIR SOURCE_DIR
SOURCE_DIR=$3
. "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY

run() {  # WORDS... : sets status, and out/err hold the two streams
    status=0
    timeout 10 "$GAME" "$@" >"$WORK/out" 2>"$WORK/err" || status=$?
}

run --help
[ "$status" -eq 0 ] || fail "--help exits with $status"
[ ! -s "$WORK/err" ] || fail "--help writes to standard error: $(head -n1 "$WORK/err")"
[ "$(head -n1 "$WORK/out")" = "Usage: vantorel [OPTION]..." ] || fail "--help does not begin with the usage"
cp "$WORK/out" "$WORK/help"
for option in --fullscreen --window '--scale N' '--scaling MODE' '--pacing MODE' --mute --sound \
    '--settings FILE' '--frame-times FILE' --write-settings --version; do
    grep -q -- " $option\b" "$WORK/help" || fail "--help does not list $option"
done

# The README's copy of the option list is the program's own.
sed -n '/^vantorel \[OPTION\]\.\.\.$/,/^```$/p' "$SOURCE_DIR/README.md" | sed '1d;$d' >"$WORK/readme-options"
sed -n '/^Options:$/,/^$/p' "$WORK/help" | sed '1d;$d' | cmp -s - "$WORK/readme-options" ||
    fail "the README's option list differs from --help"

run --version
[ "$status" -eq 0 ] || fail "--version exits with $status"
[ ! -s "$WORK/err" ] || fail "--version writes to standard error"
grep -qx 'vantorel [0-9][0-9.]*' "$WORK/out" || fail "--version prints '$(cat "$WORK/out")'"

run --nonsense
[ "$status" -eq 2 ] || fail "--nonsense exits with $status, not 2"
[ ! -s "$WORK/out" ] || fail "--nonsense writes to standard output"
[ "$(head -n1 "$WORK/err")" = "vantorel: unknown option '--nonsense'" ] ||
    fail "--nonsense begins with '$(head -n1 "$WORK/err")'"
tail -n +2 "$WORK/err" | cmp -s - "$WORK/help" || fail "--nonsense is not followed by the usage alone"

run --scale 0 --mute
[ "$status" -eq 2 ] || fail "--scale 0 exits with $status, not 2"
[ "$(head -n1 "$WORK/err")" = "vantorel: --scale: '0' is not auto or a whole number from 1 to 8" ] ||
    fail "--scale 0 begins with '$(head -n1 "$WORK/err")'"

echo "command line: ok"
