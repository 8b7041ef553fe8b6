#!/usr/bin/env bash
# The Debian package as a packager and a player meet it: built with
# Debian's tools (scripts/build-deb.sh, the tree of `make deb`), clean
# under lintian, laid out as Debian's games are, and its vantorel-sim,
# unpacked into a temporary root, plays a golden script frame for frame
# with the data beside it.  In CI (CI=true, as root) the package is also
# installed with apt-get, its programs answer from /usr/games, the game
# starts from the desktop entry's command in a real window, and removing
# the package leaves none of its files behind.
# Usage: package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

build="$(cd "${1:?usage: package_test.sh BUILD_DIR SOURCE_DIR}" && pwd)"
source="$(cd "${2:?usage: package_test.sh BUILD_DIR SOURCE_DIR}" && pwd)"
scratch="$(mktemp -d /tmp/vantorel-package.XXXXXX)"
xserver=
installed=
# Another apt-get (the system's own updates, another build's test) may hold
# the package lock for a while: wait for it rather than fail.
apt_get() { DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
cleanup() {
  [ -z "$xserver" ] || kill "$xserver" 2>/dev/null || true
  if [ -n "$installed" ]; then apt_get remove -y vantorel >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

golden="$source/tests/golden"

# Plays the golden script with SIM from an empty folder and compares the
# trace with the reference.
golden_run() {  # SIM NAME
  local here="$scratch/run-$2"
  mkdir -p "$here"
  (cd "$here" && HOME="$scratch/home-$2" XDG_DATA_HOME= "$1" --input "$golden/start-a-game.txt" \
    --trace "$scratch/$2.jsonl") 2>"$scratch/$2.err" || { cat "$scratch/$2.err" >&2; fail "$1 did not play the golden script"; }
  python3 "$golden/difftrace.py" "$golden/start-a-game.jsonl" "$scratch/$2.jsonl" --ignore-credit >"$scratch/$2.diff" ||
    { cat "$scratch/$2.diff" >&2; fail "$1 plays the golden script differently"; }
  [ -z "$(ls -A "$here")" ] || fail "$1 wrote into the folder it started in"
  echo "package test: $1: the golden script, $(cat "$scratch/$2.diff")"
}

deb="$("$source/scripts/build-deb.sh" "$build")" || fail "the package did not build"
[ -f "$deb" ] || fail "no $deb"
version="$("$build/vantorel" --version | awk '{print $2}')"
[ "$(basename "$deb")" = "vantorel_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).deb" ] ||
  fail "the package is $(basename "$deb"), not of version $version"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not the game's $version"

# lintian: no error and no warning (its notice about running as root aside).
lintian --fail-on error,warning "$deb" >"$scratch/lintian.out" 2>&1 || { cat "$scratch/lintian.out" >&2; fail "lintian fails the package"; }
! grep -E '^[EW]: ' "$scratch/lintian.out" || fail "lintian reports errors or warnings"
echo "package test: lintian clean"

# The games layout and everything a desktop needs.
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/vantorel usr/games/vantorel-sim; do
  [ -x "$root/$f" ] || fail "no /$f"
done
[ ! -e "$root/usr/bin" ] || fail "the package has /usr/bin"
for f in cg.qda music.mid; do
  cmp -s "$build/data/$f" "$root/usr/share/games/vantorel/$f" || fail "/usr/share/games/vantorel/$f differs from the built one"
done
[ "$(ls "$root/usr/share/games/vantorel/wave" | wc -l)" -eq 12 ] || fail "not 12 sound effects"
for f in usr/share/applications/vantorel.desktop usr/share/metainfo/io.github.vantorel.vantorel.metainfo.xml \
    usr/share/man/man6/vantorel.6.gz usr/share/man/man6/vantorel-sim.6.gz usr/share/doc/vantorel/copyright \
    usr/share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/vantorel.png; do
  [ -s "$root/$f" ] || fail "no /$f"
done
grep -q '^License: MIT' "$root/usr/share/doc/vantorel/copyright" || fail "the copyright file names no MIT licence"
zcat "$root/usr/share/man/man6/vantorel.6.gz" | grep -q '/usr/share/games/vantorel/' ||
  fail "the man page does not name /usr/share/games/vantorel"
echo "package test: laid out in /usr/games and /usr/share/games/vantorel"

golden_run "$root/usr/games/vantorel-sim" unpacked

if [ "${CI:-}" != true ] || [ "$(id -u)" -ne 0 ]; then
  echo "package test: installing with apt-get is left to CI (CI=true, as root)"
  exit 0
fi

# --- installed -------------------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|; s|/$||' | grep -v '^/$' >"$scratch/contents"
installed=yes
apt_get install -y --no-install-recommends "$deb" >"$scratch/apt.log" 2>&1 ||
  { tail -n 20 "$scratch/apt.log" >&2; fail "apt-get cannot install the package"; }
[ "$(dpkg-query -W -f='${Status}' vantorel)" = "install ok installed" ] || fail "the package is not installed"
[ "$(/usr/games/vantorel --version)" = "vantorel $version" ] || fail "/usr/games/vantorel --version says $(/usr/games/vantorel --version)"
golden_run /usr/games/vantorel-sim installed

# The desktop entry's command, with /usr/games on the PATH as a desktop
# session has it, in a real window; Esc on the title ends it.
"$source/tools/private-xvfb.sh" 3 800x600 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xserver=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "no X server"
launch="$(sed -n 's/^Exec=//p' /usr/share/applications/vantorel.desktop | sed 's/ %[fFuUick]//g')"
mkdir -p "$scratch/desktop" "$scratch/desktop-home"
(cd "$scratch/desktop" && exec env DISPLAY=":$(head -n1 "$scratch/display")" SDL_AUDIODRIVER=dummy \
  HOME="$scratch/desktop-home" XDG_DATA_HOME= PATH="/usr/games:$PATH" $launch) 2>"$scratch/game.err" &
game=$!
window="$(DISPLAY=":$(head -n1 "$scratch/display")" timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n1)" || true
[ -n "$window" ] || { kill "$game" 2>/dev/null; cat "$scratch/game.err" >&2; fail "the desktop entry's command showed no window"; }
for _ in $(seq 30); do
  kill -0 "$game" 2>/dev/null || break
  DISPLAY=":$(head -n1 "$scratch/display")" xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
  sleep 0.5
done
kill -0 "$game" 2>/dev/null && { kill "$game"; fail "Esc on the title did not end the installed game"; }
rc=0
wait "$game" || rc=$?
[ "$rc" = 0 ] || { cat "$scratch/game.err" >&2; fail "the installed game ended with status $rc"; }
[ "$(readlink "$scratch/desktop-home/.local/share/vantorel/cg.qda")" = /usr/share/games/vantorel/cg.qda ] ||
  fail "the player's folder does not link the installed data"
echo "package test: installed; --version, the golden script and the desktop entry's command work"

apt_get remove -y vantorel >>"$scratch/apt.log" 2>&1 || fail "apt-get cannot remove the package"
installed=
dpkg-query -W -f='${Status}' vantorel 2>/dev/null | grep -q 'install ok installed' && fail "the package is still installed"
left=""
while read -r path; do
  [ -e "$path" ] || [ -L "$path" ] || continue
  [ -d "$path" ] && [ ! -L "$path" ] && [ -n "$(dpkg -S "$path" 2>/dev/null)" ] && continue  # shared folders
  left="$left $path"
done <"$scratch/contents"
[ -z "$left" ] || fail "removing the package left$left"
echo "package test: removed, nothing left"
