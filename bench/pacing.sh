#!/bin/bash
# The frame pacing measured on the real game: for each pacing, the title
# runs for SECONDS (default 20) in a window under a private Xvfb, and the
# main thread's CPU time and the spacing of the frame ends (from
# --frame-times) are reported side by side as a Markdown table.  A third
# row runs the sleeping pacing on SDL's dummy video driver, which draws
# nowhere: the program's own share, without Mesa's software rendering and
# the X server that the first two pay for.
# Usage: bench/pacing.sh BUILD_DIR [SECONDS]
set -eu
BUILD=$(cd "${1:?usage: pacing.sh BUILD_DIR [SECONDS]}" && pwd)
SECONDS_MEASURED=${2:-20}
WARMUP=3
. "$(dirname "$0")/../tools/run-kit.sh" pacing "$BUILD"
GAME_DIR=$(make_game_dir game)
start_x

# Nanoseconds the main thread has run (the first field of its schedstat).
run_ns() { awk '{print $1}' "/proc/$1/task/$1/schedstat"; }

# Runs one pacing, with the environment given after it; prints
# "cpu% mean p50 p99 max frames" (intervals in ms).
measure() {  # PACING NAME [VAR=VALUE]...
    local pacing=$1 name=$2 times=$WORK/times-$2.txt pid t0 t1 c0 c1
    shift 2
    # Never paused by a focus change: every second measured is frames.
    (cd "$GAME_DIR" && exec env SDL_AUDIODRIVER=dummy "$@" "$GAME" --pacing "$pacing" \
        --pause-on-focus-loss no --frame-times "$times") >/dev/null 2>"$WORK/$name.err" &
    pid=$!
    started $pid
    # On a busy machine opening the window can take seconds: the warm-up
    # starts with it (the dummy driver opens none and starts at once).
    case " $* " in
        *" SDL_VIDEODRIVER=dummy "*) ;;
        *) timeout 30 xdotool search --sync --name '^Vantorel$' >/dev/null ;;
    esac
    sleep "$WARMUP"
    c0=$(run_ns "$pid")
    t0=$(date +%s%N)
    sleep "$SECONDS_MEASURED"
    c1=$(run_ns "$pid")
    t1=$(date +%s%N)
    # SDL turns SIGTERM into the window's close, which ends the game
    # normally and writes the log.
    kill -TERM "$pid"
    wait "$pid"
    [ -n "${VANTOREL_BENCH_KEEP:-}" ] && cp "$times" "$VANTOREL_BENCH_KEEP-$name.txt"
    # Intervals between the frames of the measured seconds: after the
    # warm-up, up to the frame before the game was told to end.
    awk -v n=$((SECONDS_MEASURED * 50)) -v total="$(wc -l <"$times")" \
        'NR > total - n - 3 && NR < total - 2 { if (prev) print ($2 - prev) / 1000; prev = $2 }' "$times" |
        sort -n >"$WORK/intervals-$name.txt"
    awk -v cpu="$(echo "($c1 - $c0) * 100 / ($t1 - $t0)" | bc -l)" '
        { v[NR] = $1; sum += $1 }
        END {
            p50 = v[int(NR * 0.50 + 0.5)]; p99 = v[int(NR * 0.99 + 0.5)]
            printf "%.1f %.3f %.3f %.3f %.3f %d\n", cpu, sum / NR, p50, p99, v[NR], NR
        }' "$WORK/intervals-$name.txt"
}

echo "| pacing | main thread CPU (% of a core) | interval mean | p50 | p99 | max | frames |"
echo "|---|---|---|---|---|---|---|"
row() {  # LABEL PACING NAME [VAR=VALUE]...
    local label=$1 cpu mean p50 p99 max n
    shift
    read -r cpu mean p50 p99 max n < <(measure "$@")
    echo "| $label | $cpu | $mean ms | $p50 ms | $p99 ms | $max ms | $n |"
}
row sleep sleep sleep
row spin spin spin
row "sleep, dummy video driver" sleep dummy SDL_VIDEODRIVER=dummy
