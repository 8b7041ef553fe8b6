#!/bin/bash
# The built programs started as a new player or a packager starts them: from
# an empty folder, not from their data folder.  Beside the build tree's data
# the game shows the title in its window and plays in the player's folder,
# which links that data; the sim plays there too and leaves nothing behind.
# Where no data can be found at all (a copy of the programs on its own) each
# says where it looked in one line and exits 1 without writing a file or
# opening a window.
# Usage: window_first_start.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

PICTURE=256x96+192+78

ref=$(make_game_dir ref)
"$SIM" --data "$ref" --frames 2 --shot "1:$WORK/title.png" >/dev/null || fail "vantorel-sim failed"
data=$(readlink -f "$DATA_DIR")

# Everything under a folder, to show that nothing was written there.
listing() { (cd "$1" && find . | sort); }

# The sim from an empty folder: the golden run's trace, and the folder
# still empty afterwards.
mkdir -p "$WORK/empty-sim"
printf '5 -\n1 Z\n20 -\n' >"$WORK/keys.txt"
"$SIM" --data "$ref" --input "$WORK/keys.txt" --trace "$WORK/ref.jsonl" || fail "the reference run failed"
(cd "$WORK/empty-sim" && "$SIM" --input "$WORK/keys.txt" --trace "$WORK/away.jsonl") 2>"$WORK/sim.err" ||
    { cat "$WORK/sim.err" >&2; fail "the sim found no data beside itself"; }
cmp -s "$WORK/ref.jsonl" "$WORK/away.jsonl" || fail "the sim away from its data ran another game"
[ -z "$(ls -A "$WORK/empty-sim")" ] || fail "the sim wrote into the folder it started in: $(ls -A "$WORK/empty-sim")"
[ ! -s "$WORK/sim.err" ] || fail "the sim complained: $(head -n1 "$WORK/sim.err")"
echo "  vantorel-sim from an empty folder plays with the build's data and writes nothing there"

start_x 1024x768
start_wm
mkdir -p "$WORK/empty-game"
start_game "$WORK/empty-game" SDL_AUDIODRIVER=dummy XDG_DATA_HOME="$WORK/player"
wait_window
# The title shows once the first frames are drawn (polled, for a busy machine).
for _ in $(seq 50); do
    shot "$WORK/first.png"
    n=$(differing_pixels "$WORK/title.png" "$WORK/first.png" $PICTURE)
    [ "$n" -le $((256 * 96 / 100)) ] && break
    sleep 0.2
done
[ "$n" -le $((256 * 96 / 100)) ] || fail "the window does not show the title ($n pixels differ)"
key Escape
wait_exit 10
grep -q 'cannot open' "$WORK/game.err" && fail "the game missed data: $(grep -m1 'cannot open' "$WORK/game.err")"
[ -z "$(ls -A "$WORK/empty-game")" ] || fail "the game wrote into the folder it started in: $(ls -A "$WORK/empty-game")"
for name in cg.qda wave music.mid; do
    [ "$(readlink "$WORK/player/vantorel/$name")" = "$data/$name" ] ||
        fail "the player's $name does not link the build's data"
done
[ -s "$WORK/player/vantorel/ranking.txt" ] || fail "no ranking.txt in the player's folder"
echo "  vantorel from an empty folder shows the title and plays in the player's folder"

# A copy of both programs on its own, with no data anywhere it looks.
configured=$(strings "$GAME" | grep -m1 '/share/\(games/\)\?vantorel$' || true)
if [ -n "$configured" ] && [ -e "$configured/cg.qda" ]; then
    echo "  (skipped the case without data: $configured holds an installed copy)"
else
    mkdir -p "$WORK/lone/bin" "$WORK/lone/here"
    cp "$GAME" "$SIM" "$WORK/lone/bin/"
    for program in vantorel vantorel-sim; do
        before=$(listing "$WORK/lone")
        status=0
        (cd "$WORK/lone/here" && exec env XDG_DATA_HOME="$WORK/lone/player" SDL_AUDIODRIVER=dummy \
            timeout 20 "$WORK/lone/bin/$program") >"$WORK/lone.out" 2>"$WORK/lone.err" || status=$?
        [ "$status" -eq 1 ] || fail "$program without data exits with $status, not 1"
        [ "$(wc -l <"$WORK/lone.err")" -eq 1 ] || { cat "$WORK/lone.err" >&2; fail "$program without data says more than one line"; }
        grep -q "^$program: no game data (cg.qda, wave/, music.mid) in $WORK/lone/here, $WORK/lone/bin/data, .* or $WORK/lone/player/vantorel; " \
            "$WORK/lone.err" || fail "$program without data says: $(cat "$WORK/lone.err")"
        [ "$(listing "$WORK/lone")" = "$before" ] || fail "$program without data wrote files"
        [ ! -s "$WORK/lone.out" ] || fail "$program without data wrote to standard output"
        echo "  $program without data: $(cut -c1-60 "$WORK/lone.err")..., exit 1, nothing written"
    done
    [ -z "$(xdotool search --name '^Vantorel$' 2>/dev/null)" ] || fail "a window opened without data"
fi
echo "window_first_start: ok"
