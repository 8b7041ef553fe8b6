#!/usr/bin/env bash
# How fast vantorel-sim renders a 3000-frame game (60 s of play) to an MP4
# at the default 2x, pinned to one core and then on all cores, against real
# time.  Goals: at least 4x faster than real time on one core, 8x on all.
# Usage: bench/video_render.sh BUILD_DIR [RUNS]
set -euo pipefail
build=$(cd "${1:?usage: video_render.sh BUILD_DIR [RUNS]}" && pwd)
runs=${2:-3}
work=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-video-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
for f in cg.qda wave music.mid; do ln -s "$build/data/$f" "$work/$f"; done
cat > "$work/game.txt" <<'SCRIPT'
5 -
1 Z
30 -
1 Z
500 Z+Left
500 Z+Right
1 X
500 Z+Up
500 C+Z+Left
463 Z
500 Z+Right
SCRIPT
command -v ffmpeg >/dev/null || { echo "video_render: ffmpeg is not installed" >&2; exit 1; }
# Wall time is what a player waits; the CPU time of the sim and both ffmpeg
# passes together is the figure that a busy machine does not blur.
python3 - "$build/vantorel-sim" "$work" "$runs" "$(nproc)" <<'PY'
import resource, subprocess, sys, time
sim, work, runs, cores = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
for label, pin in (("one core", ["taskset", "-c", "0"]), ("all %s cores" % cores, [])):
    best_wall = best_cpu = None
    walls, cpus = [], []
    for i in range(runs):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        t0 = time.monotonic()
        subprocess.run(pin + [sim, "--data", work, "--input", work + "/game.txt",
                              "--video", work + "/game.mp4", "--overwrite"], check=True)
        wall = time.monotonic() - t0
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
        print("%s, run %d: wall %.2f s (%.1fx real time), cpu %.2f s (%.1fx)" % (label, i + 1, wall, 60 / wall, cpu, 60 / cpu))
        walls.append(wall)
        cpus.append(cpu)
        best_wall = wall if best_wall is None else min(best_wall, wall)
        best_cpu = cpu if best_cpu is None else min(best_cpu, cpu)
    print("video render, 3000 frames at 2x on %s: best wall %.2f s (%.1fx real time), "
          "cpu %.2f s (%.1fx); goal >= %s" % (label, best_wall, 60 / best_wall, best_cpu, 60 / best_cpu,
                                             "4x" if pin else "8x"))
    mid_wall, mid_cpu = sorted(walls)[len(walls) // 2], sorted(cpus)[len(cpus) // 2]
    print("video render, 3000 frames at 2x on %s: median wall %.2f s (%.1fx real time), cpu %.2f s (%.1fx)"
          % (label, mid_wall, 60 / mid_wall, mid_cpu, 60 / mid_cpu))
PY
