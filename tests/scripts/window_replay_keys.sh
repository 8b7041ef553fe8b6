#!/bin/bash
# Every honest session verifies, whatever window keys it pressed, paused or
# not.  First a session with the pause around two window changes (p F11 F11
# p), F5 in play and Alt+Enter, ended by SIGTERM; then sessions of random
# keys, every key the game or the host reads among them (the pause, Esc, F5,
# F11, Alt+Enter, the keypad), each held a few frames, for SECONDS seconds
# per seed.  Every replay they leave must pass vantorel-sim --verify.
# Usage: window_replay_keys.sh BIN_DIR DATA_DIR [TOOLS_DIR]
# Environment: SEEDS (default "1 2"), SECONDS_PER_SEED (default 60).
. "$(dirname "$0")/lib.sh" "$@"

SEEDS=${SEEDS:-1 2}
SECONDS_PER_SEED=${SECONDS_PER_SEED:-60}
folder=$XDG_DATA_HOME/vantorel/replays

# Holds KEY (xdotool names, "+" joined) for about TENTHS tenths of a second.
hold() {
    local keys=${1//+/ } tenths=$2 k
    for k in $keys; do xdotool keydown "$k"; done
    sleep "0.$tenths"
    for k in $(echo "$keys" | tr ' ' '\n' | tac); do xdotool keyup "$k"; done
}

verify_all() {
    local r out
    for r in "$folder"/*.replay; do
        out=$("$SIM" --data "$DATA_DIR" --verify "$r" 2>&1) || { cp "$r" "$WORK/../failed-$(basename "$r")" 2>/dev/null; fail "$1: $(basename "$r") does not verify: $out"; }
        echo "  $1: $(echo "$out" | head -n 1 | sed 's|.*/||')"
    done
}

start_x 1024x768
start_wm
dir=$(make_game_dir keys)

# p F11 F11 p, then F5 in play and Alt+Enter, then SIGTERM.
start_game "$dir" SDL_AUDIODRIVER=dummy
wait_window
hold z 1; sleep 1
hold z 1; sleep 0.5    # the first weapon: in play
hold Left 5
hold p 1
hold F11 1; sleep 0.3
hold F11 1; sleep 0.3
hold p 1
hold Right 5
hold F5 1; sleep 1
hold alt+Return 1; sleep 1
hold z 8
kill -TERM "$GAME_PID"
wait_exit 10
[ "$(find "$folder" -name '*.replay' | wc -l)" -eq 1 ] || fail "the session left no replay"
verify_all "window keys"
rm -f "$folder"/*

# Random keys.
keys=(Left Right Up Down z x c a space Escape F5 F11 alt+Return KP_Enter p Pause KP_1 KP_2 KP_3 KP_4
      KP_6 KP_7 KP_8 KP_9 Left+z Right+Up+z Down+x)
for seed in $SEEDS; do
    RANDOM=$seed
    end=$((SECONDS + SECONDS_PER_SEED))
    sessions=0
    while [ $SECONDS -lt $end ]; do
        start_game "$dir" SDL_AUDIODRIVER=dummy
        wait_window
        sessions=$((sessions + 1))
        # Esc on the title ends a session: the next one starts where it left off.
        while [ $SECONDS -lt $end ] && kill -0 "$GAME_PID" 2>/dev/null; do
            k=${keys[$((RANDOM % ${#keys[@]}))]}
            # Fire and the start key more often, so that games are played.
            [ $((RANDOM % 3)) -eq 0 ] && k=z
            hold "$k" $((1 + RANDOM % 4))
            sleep "0.$((RANDOM % 4))"
        done
        if kill -0 "$GAME_PID" 2>/dev/null; then
            kill -TERM "$GAME_PID"
        fi
        await_exit "$GAME_PID" 100 "the game did not end on SIGTERM"
        [ "$EXIT_STATUS" -eq 0 ] || { cat "$WORK/game.err" >&2; fail "the game ended with status $EXIT_STATUS"; }
    done
    [ "$(find "$folder" -name '*.replay' | wc -l)" -eq "$sessions" ] || fail "seed $seed: not one replay per session"
    verify_all "seed $seed"
    rm -f "$folder"/*
done
echo "window_replay_keys: ok"
