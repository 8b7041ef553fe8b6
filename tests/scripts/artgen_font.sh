#!/bin/bash
# The art generator finds its typeface through fontconfig.  On a machine
# without that family it stops the build with one line that names the
# family, rather than drawing the text in whatever font is nearest.
# Usage: artgen_font.sh BIN_DIR
set -u
ARTGEN=$1/tools/artgen/vantorel-artgen
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-font.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fontconfig that knows no fonts at all.
cat >"$WORK/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><dir>$WORK/no-fonts</dir><cachedir>$WORK/cache</cachedir></fontconfig>
CONF
status=0
FONTCONFIG_FILE="$WORK/fonts.conf" "$ARTGEN" "$WORK/out" >"$WORK/out.txt" 2>"$WORK/err.txt" || status=$?
cat "$WORK/err.txt"
[ "$status" -eq 1 ] || fail "the art generator ended with status $status, not 1"
[ "$(wc -l <"$WORK/err.txt")" -eq 1 ] || fail "expected one line on standard error"
grep -q '^vantorel-artgen: the font "DejaVu Sans Mono" (bold) is not installed' "$WORK/err.txt" ||
    fail "the line does not name the missing family"
[ ! -e "$WORK/out/cg1.bmp" ] || fail "a sheet was drawn without the font"
echo "artgen font: ok"
