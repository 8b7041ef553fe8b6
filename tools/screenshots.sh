#!/bin/sh
# Retakes the README's screenshots with the headless runner: each picture is
# one frame of a recorded input script in docs/screenshots, so the same
# build gives the same pictures.  The runs play in a scratch folder, so no
# ranking file is written beside the game data.
# Usage: tools/screenshots.sh [BUILD_DIR]        (default: build)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build}" && pwd)
shots=$here/docs/screenshots
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for f in cg.qda wave music.mid; do
  [ -e "$build/data/$f" ] || { echo "vantorel: screenshots: $build/data/$f is missing; build the game first" >&2; exit 1; }
  ln -s "$build/data/$f" "$scratch/$f"
done
# name:frame, one per picture; the script is docs/screenshots/NAME.txt.
for shot in title:60 play:459 weapon-select:137 hyper:4302 barrier:2324; do
  name=${shot%%:*}
  frame=${shot#*:}
  "$build/vantorel-sim" --data "$scratch" --input "$shots/$name.txt" --frames "$frame" \
    --shot "$frame:$shots/$name.png"
  echo "$shots/$name.png"
done
