#!/usr/bin/env bash
# Serves the built page on this machine only and prints its address.
# Usage: scripts/serve-web.sh DIR [PORT]
set -euo pipefail
DIR=${1:-build/web}
PORT=${2:-8640}
[ -f "$DIR/index.html" ] || { echo "vantorel: no page in $DIR (make web builds it)" >&2; exit 1; }
echo "vantorel: the game is at http://127.0.0.1:$PORT/ (Ctrl+C stops the server)"
exec python3 -m http.server "$PORT" --bind 127.0.0.1 --directory "$DIR"
