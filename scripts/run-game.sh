#!/usr/bin/env bash
# Starts the built game in the player's own folder, which holds links to the
# built data, so that ranking.txt survives rebuilds and `make clean`.
set -euo pipefail
build="${1:?usage: run-game.sh BUILD_DIR}"
build="$(cd "$build" && pwd)"
home="${XDG_DATA_HOME:-$HOME/.local/share}/vantorel"
mkdir -p "$home"
for name in cg.qda wave music.mid; do
  ln -sfn "$build/data/$name" "$home/$name"
done
cd "$home"
exec "$build/vantorel"
