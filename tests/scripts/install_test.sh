#!/usr/bin/env bash
# Installs the built game into a scratch prefix and uses it as a player
# would: the layout, the desktop entry, the metainfo and the man page as the
# desktop tools see them, then the installed game in a real window under
# Xvfb, started once through the desktop entry's command and once from a
# shell, each time from an unrelated folder and quit with Esc.  Then the
# same for Debian's games layout, from a second build configured for it.
set -euo pipefail

build="${1:?usage: install_test.sh BUILD_DIR SOURCE_DIR}"
source="${2:?usage: install_test.sh BUILD_DIR SOURCE_DIR}"
build="$(cd "$build" && pwd)"
scratch="$(mktemp -d /tmp/vantorel-install.XXXXXX)"
xserver=
trap '[ -z "$xserver" ] || kill "$xserver" 2>/dev/null; rm -rf "$scratch"' EXIT

fail() {
  echo "install test: $*" >&2
  exit 1
}

prefix="$scratch/prefix"
cmake --install "$build" --prefix "$prefix" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; }
programs="$prefix/bin"
data="$(readlink -f "$prefix/share/vantorel")"
# The data folder the build was configured for, as the man page must name it.
configured_data="$(sed -n 's/^CMAKE_INSTALL_PREFIX:PATH=//p' "$build/CMakeCache.txt")/share/vantorel"

check_layout() {
  local f size
  for f in vantorel vantorel-sim; do
    [ -x "$programs/$f" ] || fail "$programs/$f is missing or not executable"
  done
  for f in cg.qda music.mid; do
    cmp -s "$build/data/$f" "$data/$f" || fail "$data/$f differs from the built one"
  done
  [ "$(ls "$build/data/wave" | wc -l)" -eq 12 ] || fail "the build has not 12 sound effects"
  for f in "$build"/data/wave/*.wav; do
    cmp -s "$f" "$data/wave/${f##*/}" || fail "$data/wave/${f##*/} is missing or differs"
  done
  for size in 32 64 128 256; do
    f="$prefix/share/icons/hicolor/${size}x${size}/apps/vantorel.png"
    [ -f "$f" ] || fail "no ${size}x${size} icon"
    [ "$(identify -format '%wx%h' "$f")" = "${size}x${size}" ] || fail "$f is not ${size}x${size}"
  done
}

check_desktop_files() {
  local desktop="$prefix/share/applications/vantorel.desktop" metainfo out
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects vantorel.desktop"
  grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "desktop entry categories"
  grep -qx 'Icon=vantorel' "$desktop" || fail "desktop entry icon"
  metainfo=("$prefix"/share/metainfo/*.metainfo.xml)
  [ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "expected one metainfo file"
  appstreamcli validate --pedantic --no-net "${metainfo[0]}" >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log" >&2; fail "appstreamcli rejects ${metainfo[0]##*/}"; }
  grep -q '<launchable type="desktop-id">vantorel.desktop</launchable>' "${metainfo[0]}" ||
    fail "the metainfo does not launch vantorel.desktop"
  out="$(MANPAGER=cat MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/vantorel.6" 2>"$scratch/man.err")" ||
    fail "man -l cannot render vantorel.6"
  [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "vantorel.6 renders with warnings"; }
  grep -q '^NAME' <<<"$out" && grep -q 'vantorel' <<<"$out" || fail "vantorel.6 renders no NAME section"
  grep -qF "$configured_data/" <<<"$out" || fail "vantorel.6 does not name the data folder $configured_data"
  ! grep -q '@[A-Z_]*@' "$prefix/share/man/man6/vantorel.6" || fail "vantorel.6 holds an unconfigured @NAME@"
  # Every option of --help is in the man page.
  for option in $("$programs/vantorel" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -qE -- "(^|[ ,])$option\b" <<<"$out" || fail "vantorel.6 does not list $option"
  done
  # The sim's page: rendered cleanly, and every option of its --help listed.
  out="$(MANPAGER=cat MANWIDTH=80 man --warnings -l "$prefix/share/man/man6/vantorel-sim.6" 2>"$scratch/man.err")" ||
    fail "man -l cannot render vantorel-sim.6"
  [ ! -s "$scratch/man.err" ] || { cat "$scratch/man.err" >&2; fail "vantorel-sim.6 renders with warnings"; }
  ! grep -q '@[A-Z_]*@' "$prefix/share/man/man6/vantorel-sim.6" || fail "vantorel-sim.6 holds an unconfigured @NAME@"
  for option in $("$programs/vantorel-sim" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -qE -- "(^|[ ,|\[])$option\b" <<<"$out" || fail "vantorel-sim.6 does not list $option"
  done
  grep -q '<project_license>MIT</project_license>' "${metainfo[0]}" || fail "the metainfo's licence is not MIT"
  grep -q '<metadata_license>CC0-1.0</metadata_license>' "${metainfo[0]}" || fail "the metadata's licence is not CC0-1.0"
  grep -q '<developer_name>The Vantorel project</developer_name>' "${metainfo[0]}" || fail "the metainfo names no developer"
  grep -q '<content_attribute id="violence-cartoon">mild</content_attribute>' "${metainfo[0]}" ||
    fail "the metainfo's content rating is not cartoon violence, mild"
  [ -f "$prefix/share/doc/vantorel/LICENSE" ] || fail "no LICENSE in share/doc/vantorel"
  grep -qF "its data is in \`$configured_data/\`." "$prefix/share/doc/vantorel/README.md" ||
    fail "the installed README does not name the data folder $configured_data"
}

# Everything under the prefix with size, time and mode, to prove the game
# writes nothing there.
snapshot() { (cd "$prefix" && find . -printf '%p %s %T@ %m %l\n' | sort); }

# A private X server on a display number it picks itself, so that tests
# running side by side never race for one.
start_x_server() {
  "$source/tools/private-xvfb.sh" 3 800x600 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  xserver=$!
  for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    kill -0 "$xserver" 2>/dev/null || { cat "$scratch/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.1
  done
  [ -s "$scratch/display" ] || fail "Xvfb gave no display"
  export DISPLAY=":$(head -n1 "$scratch/display")"
}

# Runs the game, waits for its window, presses Esc (the title's quit key)
# until it ends, and leaves its exit status in $rc.
play_and_quit() {
  local game window
  "$@" &
  game=$!
  window="$(timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n1)" || true
  if [ -z "$window" ]; then
    kill "$game" 2>/dev/null || true
    fail "the installed game showed no window"
  fi
  for _ in $(seq 30); do
    kill -0 "$game" 2>/dev/null || break
    xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
    sleep 0.5
  done
  if kill -0 "$game" 2>/dev/null; then
    kill "$game"
    fail "Esc on the title did not end the game"
  fi
  rc=0
  wait "$game" || rc=$?
}

check_player_folder() {
  local folder="$1" name
  [ "$rc" = 0 ] || fail "the installed game exited with status $rc"
  [ -f "$folder/ranking.txt" ] || fail "no ranking.txt in $folder"
  [ "$(wc -l <"$folder/ranking.txt")" -eq 90 ] || fail "ranking.txt has not 90 lines"
  for name in cg.qda wave music.mid; do
    [ -L "$folder/$name" ] || fail "$folder/$name is no link"
    [ "$(readlink "$folder/$name")" = "$data/$name" ] || fail "$folder/$name points elsewhere"
  done
  [ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the game wrote into its working directory"
  snapshot | cmp -s - "$scratch/prefix.before" || fail "the game wrote into the install prefix"
}

check_layout
check_desktop_files

start_x_server
export SDL_AUDIODRIVER=dummy
export HOME="$scratch/home"
mkdir -p "$HOME" "$scratch/elsewhere"
snapshot >"$scratch/prefix.before"
cd "$scratch/elsewhere"

# From the desktop entry: its command, with the prefix on PATH as a desktop
# would have it, and a data home that does not exist yet.
launch="$(sed -n 's/^Exec=//p' "$prefix/share/applications/vantorel.desktop" | sed 's/ %[fFuUick]//g')"
[ -n "$launch" ] || fail "the desktop entry has no Exec line"
XDG_DATA_HOME="$scratch/data/home" PATH="$programs:$PATH" play_and_quit $launch
check_player_folder "$scratch/data/home/vantorel"
[ "$(stat -c %a "$scratch/data")" = 700 ] || fail "the data home was not made private"

# From a shell, without XDG_DATA_HOME, over scores from an earlier session:
# the game must read them from ~/.local/share/vantorel and keep them.
folder="$HOME/.local/share/vantorel"
mkdir -p "$folder"
{ echo 20000; seq 9000 -1000 1000; for _ in 1 2 3; do printf '%s\n' 0 1 2; done; echo 0; seq 10 -1 1
  for _ in 1 2; do seq 10000 -1000 1000; for _ in 1 2 3; do printf '%s\n' 0 1 2; done; echo 0; seq 10 -1 1; done
} | sed 's/$/\r/' >"$folder/ranking.txt"
cp "$folder/ranking.txt" "$scratch/ranking.before"
unset XDG_DATA_HOME
play_and_quit "$programs/vantorel"
check_player_folder "$folder"
cmp -s "$scratch/ranking.before" "$folder/ranking.txt" || fail "the earlier scores were not kept"

echo "install test: standard layout ok"

# Debian's games layout, from a build configured for it under a prefix of
# its own, so that the configured data folder is the installed one.
prefix="$scratch/games-prefix"
games_build="$scratch/games-build"
{ cmake -S "$source" -B "$games_build" -DCMAKE_BUILD_TYPE=Release -DVANTOREL_TESTS=OFF -DVANTOREL_BENCH=OFF \
    -DVANTOREL_GAMES_LAYOUT=ON -DCMAKE_INSTALL_PREFIX="$prefix" &&
  cmake --build "$games_build" -j"${VANTOREL_TEST_JOBS:-4}" &&
  cmake --install "$games_build"; } >"$scratch/games.log" 2>&1 ||
  { tail -n 30 "$scratch/games.log" >&2; fail "the games layout did not build and install"; }
build="$games_build"
programs="$prefix/games"
data="$prefix/share/games/vantorel"
configured_data="$data"
[ ! -e "$prefix/bin" ] || fail "the games layout has a bin/ folder"
[ ! -e "$prefix/share/vantorel" ] || fail "the games layout has share/vantorel"
check_layout
check_desktop_files
rm -rf "$HOME" "$scratch/elsewhere" "$scratch/data"
mkdir -p "$HOME" "$scratch/elsewhere"
snapshot >"$scratch/prefix.before"
cd "$scratch/elsewhere"
launch="$(sed -n 's/^Exec=//p' "$prefix/share/applications/vantorel.desktop" | sed 's/ %[fFuUick]//g')"
XDG_DATA_HOME="$scratch/data/home" PATH="$programs:$PATH" play_and_quit $launch
check_player_folder "$scratch/data/home/vantorel"
echo "install test: games layout ok"
