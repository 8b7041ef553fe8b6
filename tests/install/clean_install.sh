#!/usr/bin/env bash
# The Debian package on a Debian 12 that has nothing else: a minimal
# bookworm root made with debootstrap in a temporary folder, where, in a
# chroot, `apt-get install ./vantorel_*.deb` must pull in everything the
# game needs from the archive.  There, with its dependencies alone
# (--no-install-recommends), the installed programs answer --version, the
# sim plays a golden script frame for frame, and the desktop entry's command
# shows the title in a real window (the X server runs outside, its socket is
# shared in; the chroot gets no X package of its own).  Purged, none of the
# package's files are left, and its dependencies go with `autoremove`.  Then
# installed again as a player does, with the recommended packages, the sim
# makes a video with its own H.264 encoder and FluidSynth; purged again.
#
# By hand, as root, not part of `make test`: it downloads a system (about a
# minute and 200 MB) and then the packages.  The root is deleted at the end,
# also on failure.  `make deb-clean-check` runs it.
# Usage: clean_install.sh BUILD_DIR SOURCE_DIR
#   MIRROR (default http://deb.debian.org/debian), SECURITY_MIRROR (default
#   http://deb.debian.org/debian-security); KEEP_SHOT=FILE keeps the title's
#   screenshot; DEB=FILE checks that package instead of building one.
set -euo pipefail

build="$(cd "${1:?usage: clean_install.sh BUILD_DIR SOURCE_DIR}" && pwd)"
source="$(cd "${2:?usage: clean_install.sh BUILD_DIR SOURCE_DIR}" && pwd)"
mirror="${MIRROR:-http://deb.debian.org/debian}"
security_mirror="${SECURITY_MIRROR:-http://deb.debian.org/debian-security}"
golden="$source/tests/golden"

say() { echo "clean install: $*"; }
fail() {
  echo "clean install: $*" >&2
  exit 1
}

[ "$(id -u)" -eq 0 ] || fail "debootstrap and chroot need root: run it as root"
command -v debootstrap >/dev/null || fail "no debootstrap (apt-get install debootstrap, or make deps)"

scratch="$(mktemp -d /tmp/vantorel-clean-install.XXXXXX)"
root="$scratch/root"
xserver=

# Every mount under the root, deepest first.
mounts_under_root() {
  awk -v root="$root" '$2 == root || index($2, root "/") == 1 {print $2}' /proc/self/mounts | sort -r
}

# Nothing may outlive the check: programs still running in the root are
# stopped, its mounts undone, and only then is the root deleted, never
# across a mount that would not come off.
cleanup() {
  local pid left
  [ -z "$xserver" ] || kill "$xserver" 2>/dev/null || true
  for pid in $(ls /proc | grep -E '^[0-9]+$'); do
    [ "$(readlink "/proc/$pid/root" 2>/dev/null)" = "$root" ] && kill -9 "$pid" 2>/dev/null
  done
  for left in $(mounts_under_root); do
    umount "$left" 2>/dev/null || umount -l "$left" || true
  done
  if [ -n "$(mounts_under_root)" ]; then
    echo "clean install: still mounted, $scratch is kept: $(mounts_under_root | tr '\n' ' ')" >&2
    return
  fi
  rm -rf --one-file-system "$scratch"
}
trap cleanup EXIT

# A command in the chroot, with a plain environment as a fresh system has.
in_root() {
  chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"
}

# The names of the installed packages, one a line.
installed_packages() { in_root dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | awk '$1 == "ii" {print $2}' | sort; }

# What apt-get said it would download and add to the disk.
apt_sizes() {  # LOG
  sed -n 's/^Need to get \([^ ]* [kMG]*B\).*/\1 downloaded/p; s/^After this operation, \([^ ]* [kMG]*B\) of additional.*/\1 on disk/p' "$1" |
    paste -sd, | sed 's/,/, /'
}

# Plays the golden script with the installed sim from an empty folder; the
# trace is compared outside, where python is.
golden_run() {  # NAME
  mkdir -p "$root/tmp/run-$1" "$root/tmp/home-$1"
  in_root sh -c "cd /tmp/run-$1 && HOME=/tmp/home-$1 exec /usr/games/vantorel-sim --input /tmp/golden/start-a-game.txt \
    --trace /tmp/$1.jsonl" 2>"$scratch/$1.err" || { cat "$scratch/$1.err" >&2; fail "the installed sim did not play the golden script"; }
  python3 "$golden/difftrace.py" "$golden/start-a-game.jsonl" "$root/tmp/$1.jsonl" --ignore-credit >"$scratch/$1.diff" ||
    { cat "$scratch/$1.diff" >&2; fail "the installed sim plays the golden script differently"; }
  [ -z "$(ls -A "$root/tmp/run-$1")" ] || fail "the installed sim wrote into the folder it started in"
  say "the golden script through /usr/games/vantorel-sim: $(cat "$scratch/$1.diff")"
}

# No library a program of the package names may be missing.
libraries_found() {
  local program
  for program in /usr/games/vantorel /usr/games/vantorel-sim; do
    ! in_root ldd "$program" | grep 'not found' || fail "$program lacks libraries in a clean system"
  done
}

# Purges the package and checks that none of its files are left (folders
# other packages share aside) and that `autoremove` takes back what it
# pulled in, down to the system it was installed on.
purge_and_check() {  # BEFORE-PACKAGES-FILE
  in_root dpkg -L vantorel | grep -vx "/\." >"$scratch/contents"
  in_root apt-get purge -y vantorel >>"$scratch/apt.log" 2>&1 || fail "apt-get cannot purge the package"
  in_root apt-get autoremove --purge -y >>"$scratch/apt.log" 2>&1 || fail "apt-get cannot remove what the package pulled in"
  in_root dpkg-query -W -f='${db:Status-Abbrev}' vantorel 2>/dev/null | grep -q '^[ic]' && fail "the package is still there"
  local path left=""
  while read -r path; do
    [ -e "$root$path" ] || [ -L "$root$path" ] || continue
    [ -d "$root$path" ] && [ ! -L "$root$path" ] && [ -n "$(in_root dpkg -S "$path" 2>/dev/null)" ] && continue
    left="$left $path"
  done <"$scratch/contents"
  [ -z "$left" ] || fail "purging the package left$left"
  installed_packages >"$scratch/after"
  comm -23 "$1" "$scratch/after" >"$scratch/lost"
  [ ! -s "$scratch/lost" ] || fail "purging the package took away $(paste -sd' ' "$scratch/lost")"
  local kept
  kept="$(packages_kept_by_the_system "$1" "$scratch/after")" || fail "autoremove left$kept"
  say "purged: none of its $(wc -l <"$scratch/contents") files and folders left, autoremove took back every package it pulled in${kept:+ but$kept}"
}

# apt keeps a package that an installed one recommends, so what the package
# pulled in and the system's own packages ask for stays (apt recommends
# ca-certificates).  Each package left over must be asked for, through
# Depends, Pre-Depends or Recommends, by the system as it was or by another
# one so kept; those are told, any other is a leftover and fails.
packages_kept_by_the_system() {  # BEFORE-PACKAGES-FILE AFTER-PACKAGES-FILE
  in_root dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\t${Depends}, ${Pre-Depends}, ${Recommends}\n' |
    python3 -c '
import re, sys
before = set(open(sys.argv[1]).read().split())
after = set(open(sys.argv[2]).read().split())
wants = {}
for line in sys.stdin:
    status, name, relations = line.rstrip("\n").split("\t")
    if status.startswith("ii"):
        wants[name] = {re.sub(r"[ (:].*", "", alt.strip()) for rel in relations.split(",") for alt in rel.split("|") if alt.strip()}
kept, why = set(before), {}
grew = True
while grew:
    grew = False
    for name in sorted(after - kept):
        askers = sorted(p for p in kept if name in wants.get(p, ()))
        if askers:
            kept.add(name); why[name] = askers[0]; grew = True
left = sorted(after - kept)
print("".join(" %s (for %s)" % (n, why[n]) for n in sorted(why)) if not left else "".join(" " + n for n in left))
sys.exit(1 if left else 0)
' "$1" "$2"
}

if [ -n "${DEB:-}" ]; then
  deb="$(realpath "$DEB")"
else
  deb="$("$source/scripts/build-deb.sh" "$build")" || fail "the package did not build"
fi
[ -f "$deb" ] || fail "no $deb"
version="$(dpkg-deb -f "$deb" Version)"

# --- a clean Debian 12 -----------------------------------------------------
started=$(date +%s)
debootstrap --variant=minbase bookworm "$root" "$mirror" >"$scratch/debootstrap.log" 2>&1 ||
  { tail -n 20 "$scratch/debootstrap.log" >&2; fail "debootstrap could not make a bookworm root from $mirror"; }
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
# No daemon is started in the root.
printf '#!/bin/sh\nexit 101\n' >"$root/usr/sbin/policy-rc.d"
chmod +x "$root/usr/sbin/policy-rc.d"
# debootstrap made the device nodes; programs need /proc and a /dev/shm.
mount -t proc proc "$root/proc"
mount -t tmpfs -o mode=1777,size=256m shm "$root/dev/shm"
in_root apt-get update >"$scratch/apt.log" 2>&1 || { tail -n 20 "$scratch/apt.log" >&2; fail "apt-get update failed in the root"; }
installed_packages >"$scratch/base"
say "a minimal bookworm root with $(wc -l <"$scratch/base") packages ($(du -sh --one-file-system "$root" | cut -f1)) in $(($(date +%s) - started)) s"

mkdir -p "$root/tmp/golden"
cp "$golden/start-a-game.txt" "$root/tmp/golden/"
cp "$deb" "$root/tmp/"
package="/tmp/$(basename "$deb")"

# --- its dependencies alone ------------------------------------------------
started=$(date +%s)
in_root apt-get install -y --no-install-recommends "$package" >"$scratch/install.log" 2>&1 ||
  { tail -n 20 "$scratch/install.log" >&2; fail "apt-get cannot install the package in a clean system"; }
installed_packages >"$scratch/with-depends"
say "installed with its dependencies alone in $(($(date +%s) - started)) s: $(comm -13 "$scratch/base" "$scratch/with-depends" | wc -l) packages, $(apt_sizes "$scratch/install.log")"
libraries_found
[ "$(in_root /usr/games/vantorel --version)" = "vantorel $version" ] || fail "/usr/games/vantorel --version says $(in_root /usr/games/vantorel --version)"
sim_version="$(in_root /usr/games/vantorel-sim --version)"
[ "$sim_version" = "vantorel-sim $version" ] || fail "/usr/games/vantorel-sim --version says $sim_version"
say "--version: $(in_root /usr/games/vantorel --version); $sim_version"
golden_run depends

# The desktop entry's command, as the menu starts it: /usr/games on the
# PATH, from the player's home, in a window on an X server whose socket is
# shared into the root; Esc on the title ends it.
"$source/tools/private-xvfb.sh" 3 800x600 3>"$scratch/display" 2>"$scratch/xvfb.log" &
xserver=$!
for _ in $(seq 100); do [ -s "$scratch/display" ] && break; sleep 0.1; done
[ -s "$scratch/display" ] || fail "no X server"
display=":$(head -n1 "$scratch/display")"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
launch="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/vantorel.desktop" | sed 's/ %[fFuUick]//g')"
[ -n "$launch" ] || fail "the desktop entry has no Exec"
mkdir -p "$root/home/player"
chroot "$root" env -i DISPLAY="$display" HOME=/home/player PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games \
  LANG=C.UTF-8 SDL_AUDIODRIVER=dummy sh -c "cd /home/player && exec $launch" 2>"$scratch/game.err" &
game=$!
window="$(DISPLAY="$display" timeout 30 xdotool search --sync --onlyvisible --pid "$game" 2>/dev/null | head -n1)" || true
[ -n "$window" ] || { kill "$game" 2>/dev/null; cat "$scratch/game.err" >&2; fail "the desktop entry's command ($launch) showed no window"; }
# The title has come up once the picture is no longer one colour.
shot="$scratch/title.png"
for _ in $(seq 60); do
  DISPLAY="$display" import -window "$window" "$shot" 2>/dev/null &&
    [ "$(convert "$shot" -format '%k' info:)" -gt 8 ] && break
  sleep 0.5
done
colours="$(convert "$shot" -format '%k' info:)"
[ "$colours" -gt 8 ] || fail "the installed game's window stays blank ($colours colours)"
[ -z "${KEEP_SHOT:-}" ] || cp "$shot" "$KEEP_SHOT"
for _ in $(seq 30); do
  kill -0 "$game" 2>/dev/null || break
  DISPLAY="$display" xdotool windowfocus --sync "$window" key Escape 2>/dev/null || true
  sleep 0.5
done
kill -0 "$game" 2>/dev/null && { kill "$game"; fail "Esc on the title did not end the installed game"; }
rc=0
wait "$game" || rc=$?
[ "$rc" = 0 ] || { cat "$scratch/game.err" >&2; fail "the installed game ended with status $rc"; }
# A missing library, or the game telling of anything it could not find
# (data, the soundfont, the music), is a dependency the package lacks.
! grep -E 'error while loading shared libraries|cannot open shared object|^vantorel: ' "$scratch/game.err" ||
  fail "the installed game misses something"
[ "$(readlink "$root/home/player/.local/share/vantorel/cg.qda")" = /usr/share/games/vantorel/cg.qda ] ||
  fail "the player's folder does not link the installed data"
say "the desktop entry's command ($launch) showed the title ($colours colours) and ended on Esc; its messages: $(wc -l <"$scratch/game.err") lines"
[ ! -s "$scratch/game.err" ] || sed 's/^/  | /' "$scratch/game.err"
umount "$root/tmp/.X11-unix"
kill "$xserver" 2>/dev/null || true
xserver=

purge_and_check "$scratch/base"

# --- as a player installs it: with the recommended packages -----------------
started=$(date +%s)
in_root apt-get install -y "$package" >"$scratch/install-recommends.log" 2>&1 ||
  { tail -n 20 "$scratch/install-recommends.log" >&2; fail "apt-get cannot install the package with its recommends"; }
installed_packages >"$scratch/with-recommends"
for p in ffmpeg libx264-164 libfluidsynth3; do
  grep -qx "$p" "$scratch/with-recommends" || fail "$p was not installed with the package"
done
say "installed with its recommends in $(($(date +%s) - started)) s: $(comm -13 "$scratch/base" "$scratch/with-recommends" | wc -l) packages, $(apt_sizes "$scratch/install-recommends.log")"
golden_run recommends

# The sim must open x264 and FluidSynth itself (the loader's trace names the
# program that loaded them), and ffmpeg take its stream into an MP4.
mkdir -p "$root/tmp/video" "$root/tmp/lddebug"
in_root sh -c 'cd /tmp/video && HOME=/tmp/video LD_DEBUG=files LD_DEBUG_OUTPUT=/tmp/lddebug/trace \
  exec /usr/games/vantorel-sim --input /tmp/golden/start-a-game.txt --video /tmp/video/start.mp4' 2>"$scratch/video.err" ||
  { cat "$scratch/video.err" >&2; fail "the installed sim made no video"; }
[ -s "$root/tmp/video/start.mp4" ] || fail "the video is empty"
for lib in libx264.so.164 libfluidsynth.so.3; do
  grep -qs "file=$lib .*dynamically loaded by /usr/games/vantorel-sim" "$root"/tmp/lddebug/trace.* ||
    fail "the installed sim did not load $lib itself"
done
streams="$(in_root ffprobe -v error -show_entries stream=codec_name,width,height,avg_frame_rate -of csv=p=0 /tmp/video/start.mp4 | paste -sd' ')"
case "$streams" in
  *h264,*,50/1*) ;;
  *) fail "the video has no 50 fps H.264 stream: $streams" ;;
esac
case "$streams" in
  *aac,*) ;;
  *) fail "the video has no AAC sound: $streams" ;;
esac
say "--video: $(du -h "$root/tmp/video/start.mp4" | cut -f1) MP4 ($streams), encoded by the sim's libx264, music through its FluidSynth"
rm -rf "$root/tmp/video" "$root/tmp/lddebug"

purge_and_check "$scratch/base"
say "all checks passed"
