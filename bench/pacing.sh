#!/bin/bash
# The frame pacing measured on the real game: for each pacing, the title
# runs for SECONDS (default 20) in a window under a private Xvfb, and the
# main thread's CPU time and the spacing of the frame ends (from
# --frame-times) are reported side by side as a Markdown table.
# Usage: bench/pacing.sh BUILD_DIR [SECONDS]
set -eu
BUILD=$(cd "${1:?usage: pacing.sh BUILD_DIR [SECONDS]}" && pwd)
SECONDS_MEASURED=${2:-20}
WARMUP=3
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-pacing.XXXXXX")
PIDS=""
cleanup() {
    for p in $PIDS; do kill "$p" 2>/dev/null || true; done
    rm -rf "$WORK"
}
trap cleanup EXIT

for f in cg.qda wave music.mid; do ln -s "$BUILD/data/$f" "$WORK/$f"; done
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$WORK/display" 2>/dev/null &
PIDS="$! $PIDS"
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$WORK/display")"

# Nanoseconds the main thread has run (the first field of its schedstat).
run_ns() { awk '{print $1}' "/proc/$1/task/$1/schedstat"; }

# Runs one pacing; prints "cpu% mean p50 p99 max" (intervals in ms).
measure() {
    local pacing=$1 times=$WORK/times-$1.txt pid t0 t1 c0 c1
    (cd "$WORK" && exec env SDL_AUDIODRIVER=dummy "$BUILD/vantorel" --pacing "$pacing" \
        --frame-times "$times") >/dev/null 2>"$WORK/$pacing.err" &
    pid=$!
    PIDS="$pid $PIDS"
    sleep "$WARMUP"
    c0=$(run_ns "$pid")
    t0=$(date +%s%N)
    sleep "$SECONDS_MEASURED"
    c1=$(run_ns "$pid")
    t1=$(date +%s%N)
    # Esc on the title ends the game normally, which writes the log.
    xdotool search --name "^Vantorel$" key Escape >/dev/null
    wait "$pid"
    [ -n "${VANTOREL_BENCH_KEEP:-}" ] && cp "$times" "$VANTOREL_BENCH_KEEP-$pacing.txt"
    # Intervals between the frames of the measured seconds: after the
    # warm-up, up to the frame before the Esc was sent.
    awk -v n=$((SECONDS_MEASURED * 50)) -v total="$(wc -l <"$times")" \
        'NR > total - n - 3 && NR < total - 2 { if (prev) print ($2 - prev) / 1000; prev = $2 }' "$times" |
        sort -n >"$WORK/intervals-$pacing.txt"
    awk -v cpu="$(echo "($c1 - $c0) * 100 / ($t1 - $t0)" | bc -l)" '
        { v[NR] = $1; sum += $1 }
        END {
            p50 = v[int(NR * 0.50 + 0.5)]; p99 = v[int(NR * 0.99 + 0.5)]
            printf "%.1f %.3f %.3f %.3f %.3f %d\n", cpu, sum / NR, p50, p99, v[NR], NR
        }' "$WORK/intervals-$pacing.txt"
}

read -r sleep_cpu sleep_mean sleep_p50 sleep_p99 sleep_max sleep_n < <(measure sleep)
read -r spin_cpu spin_mean spin_p50 spin_p99 spin_max spin_n < <(measure spin)

echo "| pacing | main thread CPU (% of a core) | interval mean | p50 | p99 | max | frames |"
echo "|---|---|---|---|---|---|---|"
echo "| sleep | $sleep_cpu | $sleep_mean ms | $sleep_p50 ms | $sleep_p99 ms | $sleep_max ms | $sleep_n |"
echo "| spin | $spin_cpu | $spin_mean ms | $spin_p50 ms | $spin_p99 ms | $spin_max ms | $spin_n |"
