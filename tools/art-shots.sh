#!/bin/bash
# The pictures docs/art.md shows: the headless runner's frames of the big
# moments of the whole game in tools/measure-play.txt (dense play, hyper
# mode's flash, a bomb, the ship's destruction, the barrier rising), the
# title and the ranking screen.
# Usage: tools/art-shots.sh DATA_DIR OUT_DIR [BUILD_DIR]   (default: build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
data=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)
build=$(cd "${3:-build}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for f in cg.qda wave music.mid; do ln -s "$data/$f" "$scratch/$f"; done
# name:frame in the whole game.
shots=""
for shot in dense:4302 hyper:3909 bomb:4350 destroyed:6463 barrier:3308; do
    shots="$shots --shot ${shot#*:}:$out/${shot%%:*}.png"
done
"$build/vantorel-sim" --data "$scratch" --input "$here/measure-play.txt" --frames 6470 $shots
"$build/vantorel-sim" --data "$scratch" --input "$here/../docs/screenshots/title.txt" --frames 60 \
    --shot "60:$out/title.png"
# The ranking screen: the title's second item.
printf '3 -\n1 Down\n1 -\n1 Z\n40 -\n' >"$scratch/to-ranking.txt"
"$build/vantorel-sim" --data "$scratch" --input "$scratch/to-ranking.txt" --frames 48 --shot "48:$out/ranking.png"
ls "$out"
