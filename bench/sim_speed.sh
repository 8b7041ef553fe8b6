#!/usr/bin/env bash
# How fast vantorel-sim plays a long session (six games of stage 3 with
# fire held while sweeping, about 27 000 frames), without and with its
# trace, and how long it takes to start and stop with no frame at all.
# Given a second build, both are measured in turn, run by run, for a side
# by side table.  Usage: bench/sim_speed.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]
set -euo pipefail
builds=("$(cd "${1:?usage: sim_speed.sh BUILD_DIR [OTHER_BUILD_DIR] [RUNS]}" && pwd)")
[ -n "${2:-}" ] && builds+=("$(cd "$2" && pwd)")
runs=${3:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-sim-speed.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The start-up runs get a folder of their own: its ranking file never
# changes, so the exit's save (which waits for the disk) is not timed.
mkdir "$work/startup"
for f in cg.qda wave music.mid; do
    ln -s "${builds[0]}/data/$f" "$work/$f"
    ln -s "${builds[0]}/data/$f" "$work/startup/$f"
done
{
    for game in 1 2 3 4 5 6; do
        echo "# game $game: stage 3, GAMESTART, first weapon"
        printf '1 -\n1 Right\n1 -\n1 Right\n1 -\n1 Z\n1 -\n1 Z\n'
        for i in $(seq 75); do [ $((i % 2)) = 1 ] && echo "60 Z+Left" || echo "60 Z+Right"; done
        printf '1 -\n1 Z\n60 -\n'   # back to the title after GAME OVER
    done
    printf '1 Esc\n1 -\n1 Esc\n'
} > "$work/session.txt"
python3 - "$work" "$runs" "${builds[@]}" <<'PY'
import os, resource, statistics, subprocess, sys, time
work, runs, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
# Wall seconds of a run, or with cpu=True its CPU seconds (user + system):
# a run of no frame is mostly the exit's ranking save waiting for the disk.
def sim(build, *args, data=work, cpu=False):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    t0 = time.monotonic()
    subprocess.run([build + "/vantorel-sim", "--data", data, *args], check=True,
                   stdout=subprocess.DEVNULL)
    wall = time.monotonic() - t0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    return (after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime) if cpu else wall
trace = work + "/trace.jsonl"
sim(builds[0], "--input", work + "/session.txt", "--trace", trace)
frames = sum(1 for _ in open(trace)) - 1
os.remove(trace)
for b in builds:
    sim(b, "--frames", "0", data=work + "/startup")  # writes the ranking file once
cases = [("without trace", ["--input", work + "/session.txt"], frames),
         ("with --trace", ["--input", work + "/session.txt", "--trace", trace], frames),
         ("start-up and exit, no frame (CPU)", ["--frames", "0"], 0)]
print("session of %d frames; median of %d runs, builds taken in turn" % (frames, runs))
print("| run | " + " | ".join(os.path.relpath(b) for b in builds) + " |")
print("|---|" + "---|" * len(builds))
for name, args, n in cases:
    times = {b: [] for b in builds}
    for _ in range(runs):
        for b in builds:
            times[b].append(sim(b, *args, data=work if n else work + "/startup", cpu=not n))
    cells = []
    for b in builds:
        m = statistics.median(times[b])
        cells.append("%.0f frames/s (%.3f s)" % (n / m, m) if n else "%.1f ms" % (m * 1000))
    print("| %s | %s |" % (name, " | ".join(cells)))
PY
