#!/bin/sh
# Becomes a private Xvfb for the tests, benchmarks and measurements that run
# the game in a real window.  The server picks a free display number itself
# (so runs may go side by side) and writes it to descriptor FD; it listens on
# its local socket only.
#
# -noreset: by default an X server resets itself whenever its last client
# leaves (the readiness probe, or one game before the next), and a client
# whose connection arrives while that close is still pending is cut off
# ("Connection reset by peer").  SDL then finds no X11 display and the game
# stops.  On a busy machine the server is late often enough for this to fail
# runs; a server that never resets has no such moment.
# Usage: private-xvfb.sh FD WIDTHxHEIGHT
exec Xvfb -displayfd "${1:?usage: private-xvfb.sh FD WIDTHxHEIGHT}" \
    -screen 0 "${2:?usage: private-xvfb.sh FD WIDTHxHEIGHT}x24" -nolisten tcp -noreset
