#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# As root it runs apt-get; otherwise it prints the command and stops.
set -euo pipefail

PACKAGES=(
  g++ cmake make pkg-config clang libclang-rt-14-dev
  libsdl2-dev libsdl2-mixer-dev timgm6mb-soundfont
  libcairo2-dev libfreetype-dev libfontconfig-dev fonts-dejavu-core libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils x11-apps xdotool wmctrl imagemagick openbox libx11-dev
  appstream desktop-file-utils man-db python3
  libfluidsynth-dev libx264-dev ffmpeg
  debhelper dpkg-dev lintian debootstrap
  emscripten nodejs chromium fluidsynth
)
# npm comes with some builds of nodejs (which then conflict with Debian's
# npm package); Debian's own nodejs needs it named.
command -v npm >/dev/null || PACKAGES+=(npm)

# The browser tests' npm packages, exactly as locked (puppeteer-core only:
# it drives the system's Chromium and downloads no browser).
web_test_packages() {
  local dir
  dir=$(cd "$(dirname "$0")/../tests/web" && pwd)
  [ -d "$dir/node_modules/puppeteer-core" ] && return 0
  command -v npm >/dev/null || return 0
  echo "Installing the browser tests' npm packages (tests/web/package-lock.json)"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error)
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  web_test_packages
  exit 0
fi

cmd="apt-get -o DPkg::Lock::Timeout=600 update && DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
  echo "Some packages are missing. Run as root:" >&2
  echo "  $cmd" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
sh -c "$cmd"
web_test_packages
