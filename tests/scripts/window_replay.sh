#!/bin/bash
# A session played through the real window is recorded: two short games,
# each left with Esc, then Esc on the title ends it.  Its replay is in
# replays/ of the player's folder; vantorel-sim --verify accepts it, ending
# on the game's own final state; the same replay with one input line changed
# is refused, naming the first stored frame that differs; and --game 2 starts
# at the second game's weapon select, in the sim and in the window, where the
# pause holds it and Esc ends it.  A later
# session closed with the window's close mid-game is recorded to the close.
# Usage: window_replay.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

PANEL=160x480+480+0
ref=$(make_game_dir ref)
printf '5 -\n1 Z\n5 -\n' >"$WORK/select.keys"
"$SIM" --data "$ref" --input "$WORK/select.keys" --shot "8:$WORK/select.png" >/dev/null ||
    fail "vantorel-sim failed"

start_x 1024x768
dir=$(make_game_dir session)
start_game "$dir" SDL_AUDIODRIVER=dummy
wait_window
for game in 1 2; do
    key z             # GAMESTART
    sleep 1
    key z             # the first weapon
    xdotool keydown z
    sleep 1
    xdotool keyup z
    if [ $game = 1 ]; then
        key p         # the host's pause; Esc ends it and goes no further
        sleep 0.5
        key Escape
    fi
    xdotool keydown z
    sleep 0.5
    xdotool keyup z
    key Escape        # back to the title
    sleep 0.5
done
key Escape
wait_exit 10

folder=$XDG_DATA_HOME/vantorel/replays
count=$(find "$folder" -name '*.replay' | wc -l)
[ "$count" -eq 1 ] || fail "$count replays in $folder, not 1"
replay=$(find "$folder" -name '*.replay')
[ "$(grep -c '^# game ' "$replay")" -eq 2 ] || fail "the replay does not hold two games"
[ "$(grep -cE '^[0-9]+ (.*\+)?Esc(\+|$)' "$replay")" -eq 3 ] || fail "the Esc that ended the pause reached the game"
final=$(awk '$2 == "final" {print $3}' "$replay")

# The game's own replay verifies, to the frame the game ended on.
out=$("$SIM" --verify "$replay" 2>&1) || fail "--verify refused the game's replay: $out"
case "$out" in *"verified, $final frames, 2 games"*) ;; *) fail "--verify said: $out" ;; esac
echo "  $out"

# The longest held fire, now held while moving left: the run goes another
# way from that line's first poll, and the first stored hash at or after it
# is the one named.
line=$(awk '/^[0-9]+ Z$/ {print $1, NR}' "$replay" | sort -n | tail -n 1 | cut -d' ' -f2)
first=$(awk -v stop="$line" '/^[0-9]+ / && NR < stop {n += $1} END {print n + 1}' "$replay")
expected=$(awk -v p="$first" -v f="$final" \
    '$2 == "hash" && $3 >= p && !found {print $3; found = 1} END {if (!found) print f}' "$replay")
sed "${line}s/ Z\$/ Z+Left/" "$replay" >"$WORK/changed.replay"
status=0
out=$("$SIM" --verify "$WORK/changed.replay" 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "--verify of a changed replay exits $status: $out"
case "$out" in *"at frame $expected;"*) ;; *) fail "expected frame $expected to be named: $out" ;; esac
echo "  changed line $line (poll $first): $out"

# --game 2 in the sim: the first frame written is the second game's entry
# into its weapon select.
start2=$(awk '$2 == "game" && $3 == 2 {print $5}' "$replay")
"$SIM" --replay "$replay" --game 2 --trace "$WORK/game2.jsonl" >/dev/null || fail "--replay --game 2 failed"
head -n 1 "$WORK/game2.jsonl" | grep -q "^{\"frame\":$start2,\"GameState\":9," ||
    fail "--game 2 starts with: $(head -c 80 "$WORK/game2.jsonl")"

# And in the window: the first picture shown is that weapon select.  The
# player's ranking.txt is neither read nor written, and no replay is made.
cp "$dir/ranking.txt" "$WORK/ranking-before"
(cd "$dir" && exec env SDL_AUDIODRIVER=dummy "$GAME" --replay 1 --game 2) >"$WORK/watch.out" 2>"$WORK/watch.err" &
GAME_PID=$!
started $GAME_PID
wait_window
seen=""
for i in $(seq 15); do
    shot "$WORK/watch-$i.png"
    n=$(differing_pixels "$WORK/select.png" "$WORK/watch-$i.png" $PANEL)
    [ "$n" -le $((160 * 480 / 50)) ] && { seen=$i; break; }
    sleep 0.2
done
[ -n "$seen" ] || fail "--replay 1 --game 2 never showed the weapon select"
# The host's pause holds the watching: the picture stays as it is.
key p
shot "$WORK/paused-1.png"
sleep 1
shot "$WORK/paused-2.png"
n=$(pixels_apart "$WORK/paused-1.png" "$WORK/paused-2.png")
[ "$n" -eq 0 ] || fail "the watching went on while paused ($n pixels changed)"
key p
key Escape
wait_exit 10
cmp -s "$dir/ranking.txt" "$WORK/ranking-before" || fail "watching changed ranking.txt"
[ "$(find "$folder" -name '*.replay' | wc -l)" -eq 1 ] || fail "watching made a replay"

# SIGTERM while watching ends it as Esc does: its play folder is removed.
mkdir "$WORK/tmp"
(cd "$dir" && exec env SDL_AUDIODRIVER=dummy TMPDIR="$WORK/tmp" "$GAME" --replay 1) >"$WORK/watch.out" 2>"$WORK/watch.err" &
GAME_PID=$!
started $GAME_PID
wait_window
[ -n "$(ls -A "$WORK/tmp")" ] || fail "watching made no play folder"
kill -TERM $GAME_PID
wait_exit 10
[ -z "$(ls -A "$WORK/tmp")" ] || fail "SIGTERM while watching left $(ls -A "$WORK/tmp")"

# A session whose window is closed (through the window manager) in the
# middle of a game: the replay ends with the close, the game in it is not
# over, and it verifies.
start_wm
start_game "$dir" SDL_AUDIODRIVER=dummy
wait_window
key z
sleep 1
key z
xdotool keydown z
sleep 1
xdotool keyup z
xdotool windowactivate --sync "$WID" 2>/dev/null
xdotool key alt+F4
wait_exit 10
closed=$(find "$folder" -name '*.replay' -newer "$replay")
[ "$(echo "$closed" | wc -w)" -eq 1 ] || fail "the closed session left no replay of its own"
[ "$(grep -v '^#' "$closed" | tail -n 1)" = close ] || fail "the replay does not end with the close"
grep -q '^# game 1 .* over 0$' "$closed" || fail "the game cut short by the close counts as over"
out=$("$SIM" --verify "$closed" 2>&1) || fail "--verify refused the closed session: $out"
echo "  $out"
echo "window_replay: ok"
