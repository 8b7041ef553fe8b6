#!/bin/bash
# The real game ended by a logout rather than by the player: a hang-up
# (SIGHUP, a closed terminal or session) on the title ends it normally;
# after a game that entered the ranking, a hang-up or the X server going
# away ("X connection broken") leaves the entry in ranking.txt, because the
# ranking is saved as soon as the entry is made.  The two games after a
# rank-in take about 50 s each and run side by side, each on its own X
# server.
# Usage: faults_logout.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/../scripts/lib.sh" "$@"

# Tables of negative scores only: any game enters place 1 of its table.
seed_ranking() {  # FILE
    local t p
    for t in 0 1 2; do
        for p in $(seq 0 9); do echo "-$((1000 * t + 10 * p + 1))"; done
        for p in $(seq 0 9); do echo "$(((p + t) % 3))"; done
        for p in $(seq 0 9); do echo "$((100 + 10 * t + p))"; done
    done | sed 's/$/\r/' >"$1"
}

# Starts an X server of its own; sets X_NUMBER and X_PID.
own_x() {  # NAME
    open_x 1024x768 "$WORK/xvfb-$1.log"
    X_PID=$XVFB_PID
    X_NUMBER=$XVFB_NUMBER
}

# Starts the game on display $2 in folder $1; sets GAME_PID.
game_on() {  # DIR DISPLAY NAME
    (cd "$1" && exec env DISPLAY=":$2" SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "$GAME") \
        >"$WORK/$3.out" 2>"$WORK/$3.err" &
    GAME_PID=$!
    started $GAME_PID
}

# Waits for the game's window and its title drawn: then it reads its keys.
await_window() {  # DISPLAY PID NAME
    local DISPLAY=":$1" WID deadline=$((SECONDS + StartLimit))
    export DISPLAY
    while [ "$SECONDS" -lt "$deadline" ]; do
        WID=$(xdotool search --name '^Vantorel$' 2>/dev/null | head -n 1)
        [ -n "$WID" ] && window_drawn && return 0
        kill -0 "$2" 2>/dev/null || break
        sleep 0.1
    done
    cat "$WORK/$3.err" >&2
    fail "$3: the game's window did not show its title in $StartLimit s"
}

# GAMESTART, the first weapon, then fly left into the enemies.
play_to_game_over() {  # DISPLAY
    DISPLAY=":$1" xdotool key --delay 100 z
    sleep 0.5
    DISPLAY=":$1" xdotool key --delay 100 z
    sleep 0.3
    DISPLAY=":$1" xdotool keydown Left
}

# The entry: place 1 of table 1 holds a score of 0 or more, and the seeded
# first place moved down to place 2.
has_entry() {  # FILE
    local first second
    first=$(sed -n 1p "$1" | tr -d '\r')
    second=$(sed -n 2p "$1" | tr -d '\r')
    [ "$first" -ge 0 ] 2>/dev/null && [ "$second" = -1 ]
}

# --- a hang-up on the title: a normal end ---
dir=$(make_game_dir title)
seed_ranking "$dir/ranking.txt"
own_x title
n=$X_NUMBER
game_on "$dir" "$n" title
pid=$GAME_PID
await_window "$n" "$pid" title
kill -HUP "$pid"
await_exit "$pid" $((ExitLimit * 10)) "a hang-up on the title did not end the game"
[ "$EXIT_STATUS" -eq 0 ] || fail "a hang-up on the title ended the game with status $EXIT_STATUS"
grep -v '^vantorel: ' "$WORK/title.err" && fail "the game wrote lines of others"
echo "  SIGHUP on the title: exit status 0, the normal end"

# --- a hang-up and a lost X server after a rank-in ---
declare -A DIR PID XPID DISPLAYN
for name in hangup xgone; do
    DIR[$name]=$(make_game_dir "$name")
    seed_ranking "${DIR[$name]}/ranking.txt"
    cp "${DIR[$name]}/ranking.txt" "$WORK/$name.seeded"
    own_x "$name"
    DISPLAYN[$name]=$X_NUMBER
    XPID[$name]=$X_PID
    game_on "${DIR[$name]}" "${DISPLAYN[$name]}" "$name"
    PID[$name]=$GAME_PID
done
for name in hangup xgone; do await_window "${DISPLAYN[$name]}" "${PID[$name]}" "$name"; done
for name in hangup xgone; do play_to_game_over "${DISPLAYN[$name]}"; done
began=$(date +%s)

# The rank-in is saved on its own frame: wait for ranking.txt to change.
# A game flown into the enemies is lost after about 50 s of play.
PlayLimit=180
pending="hangup xgone"
while [ "$(($(date +%s) - began))" -lt "$PlayLimit" ]; do
    for name in $pending; do
        kill -0 "${PID[$name]}" 2>/dev/null || fail "$name: the game ended during play"
        cmp -s "${DIR[$name]}/ranking.txt" "$WORK/$name.seeded" && continue
        echo "  $name: the rank-in reached ranking.txt $(($(date +%s) - began)) s into play"
        if [ "$name" = hangup ]; then
            kill -HUP "${PID[$name]}"
        else
            kill -KILL "${XPID[$name]}"
        fi
        pending=${pending/$name/}
    done
    [ -z "${pending// /}" ] && break
    sleep 0.1
done
[ -z "${pending// /}" ] || fail "no rank-in within $PlayLimit s of play:$pending"

await_exit "${PID[hangup]}" $((ExitLimit * 10)) "a hang-up after the rank-in did not end the game"
[ "$EXIT_STATUS" -eq 0 ] || fail "a hang-up after the rank-in ended the game with status $EXIT_STATUS"
has_entry "${DIR[hangup]}/ranking.txt" || fail "hangup: the entry is not in ranking.txt"
echo "  SIGHUP after the rank-in: exit status 0, the entry kept"

await_exit "${PID[xgone]}" $((ExitLimit * 10)) "the game went on without its X server"
has_entry "${DIR[xgone]}/ranking.txt" || fail "xgone: the entry is not in ranking.txt"
echo "  X server killed after the rank-in: exit status $EXIT_STATUS, the entry kept"
for name in hangup xgone; do
    left=$(cd "${DIR[$name]}" && ls | grep -v -x -e cg.qda -e wave -e music.mid -e ranking.txt \
        -e ranking.txt.lock)
    [ -z "$left" ] || fail "$name: left $left in the folder"
done
echo "faults_logout.sh: ok"
