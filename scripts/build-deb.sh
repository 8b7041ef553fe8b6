#!/usr/bin/env bash
# Builds the Debian package with Debian's tools (debian/rules over CMake),
# in a build tree of its own inside BUILD_DIR, so that a second run only
# rebuilds what changed; the package lands in OUT_DIR (default BUILD_DIR)
# as vantorel_VERSION_ARCH.deb, and its path is printed.
# Usage: scripts/build-deb.sh BUILD_DIR [OUT_DIR]
set -euo pipefail
source="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: build-deb.sh BUILD_DIR [OUT_DIR]}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"
out="${2:-$build}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cd "$source"
dpkg-checkbuilddeps
version="$(dpkg-parsechangelog -S Version)"
arch="$(dpkg-architecture -qDEB_HOST_ARCH)"
# What dpkg-buildpackage would set, without its files beside the sources.
export DEB_RULES_REQUIRES_ROOT=no
export VANTOREL_DEB_BUILD="$build/deb-build" VANTOREL_DEB_OUT="$out"
export DEB_BUILD_OPTIONS="${DEB_BUILD_OPTIONS:-parallel=$(nproc)}"
# debhelper's marks of an earlier run would skip the build and keep its
# staged files: only the CMake tree is kept from one run to the next.
rm -rf debian/debhelper-build-stamp debian/.debhelper debian/vantorel debian/files debian/*.substvars
debian/rules build >"$build/deb-build.log" 2>&1 && debian/rules binary >>"$build/deb-build.log" 2>&1 ||
  { tail -n 40 "$build/deb-build.log" >&2; echo "build-deb.sh: the package did not build (log: $build/deb-build.log)" >&2; exit 1; }
echo "$out/vantorel_${version}_${arch}.deb"
