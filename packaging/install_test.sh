#!/usr/bin/env bash
# Installs the build into a temporary folder (DESTDIR) and runs the programs from there:
# the files a desktop needs are in place, valid, and the installed programs work on the
# installed data. Usage: install_test.sh BUILD_DIR SOURCE_DIR PREFIX
set -euo pipefail
build=$1 source=$2 prefix=$3
# A folder of the build's own: the machine's shared temporary folder may be cleaned meanwhile.
tmp="$build/install-test"
rm -rf "$tmp"
mkdir -p "$tmp"
trap 'rm -rf "$tmp"' EXIT
DESTDIR="$tmp/root" cmake --install "$build" > "$tmp/install.log"
root="$tmp/root$prefix"
fail() { echo "install test: $*" >&2; exit 1; }

for f in bin/zeti bin/zeti-tool share/zeti/ZETI.RES share/zeti/FONTS/CPT12X10.FNT \
  share/zeti/demo/ZETI0001.LOG share/applications/zeti.desktop \
  share/metainfo/org.zeti.Zeti.metainfo.xml share/man/man1/zeti.1 share/man/man1/zeti-tool.1; do
  [ -s "$root/$f" ] || fail "$f fehlt"
done
for size in 16 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${size}x${size}/apps/zeti.png"
  [ -s "$icon" ] || fail "Symbol ${size}x${size} fehlt"
  # Width and height in the PNG's header chunk.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$icon" | tr -s ' ')" = " $size $size" ] ||
    fail "Symbol ${size}x${size} hat eine andere Größe"
done
if command -v appstreamcli > /dev/null; then
  appstreamcli validate --no-net "$root/share/metainfo/org.zeti.Zeti.metainfo.xml"
fi
if command -v desktop-file-validate > /dev/null; then
  desktop-file-validate "$root/share/applications/zeti.desktop"
fi

env -u DISPLAY -u WAYLAND_DISPLAY "$root/bin/zeti" --help | grep -q "Aufruf: zeti" ||
  fail "zeti --help"
"$root/bin/zeti-tool" cept2png "$source/tests/display/pages/text.cept" -o "$tmp/page.png" \
  --fonts "$root/share/zeti/FONTS"
[ "$(head -c 4 "$tmp/page.png" | od -An -tx1 | tr -d ' ')" = "89504e47" ] || fail "cept2png"
QT_QPA_PLATFORM=offscreen "$root/bin/zeti" --home "$tmp/home" --demo --snapshot "$tmp/demo.png"
[ -s "$tmp/demo.png" ] && [ -s "$tmp/home/FONTS/CPT12X10.FNT" ] || fail "zeti --demo"
echo "installiert und gestartet aus $root"
