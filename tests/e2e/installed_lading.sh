#!/usr/bin/env bash
# The Debian package of lading, unpacked into a folder of its own as dpkg would install it:
# its lading carries the engine and uninstaller of this build byte for byte, builds the
# example project from any folder without the build tree, and --engine still overrides.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
source "$here/common.bash"
# No Wine here: a temporary folder without the prefix copy of e2e_start.
work=$(mktemp -d /tmp/lading_installed_XXXXXX)
trap 'rm -rf "$work"' EXIT

release=$root/build/release
crc() { python3 -c 'import sys, zlib; print("%08x" % zlib.crc32(open(sys.argv[1], "rb").read()))' "$1"; }

deb=$("$root/scripts/make-deb" "$release" "$work" 2>"$work/deb.err") || { cat "$work/deb.err"; deb=; }
check "make-deb writes a package" test -f "$deb"
dpkg-deb -x "$deb" "$work/root" 2>/dev/null
lading=$work/root/usr/bin/lading
check "the package holds lading" test -x "$lading"

version=$("$lading" --version 2>&1)
check "the engine is built in, the one of this build" \
  grep -qx "engine.exe: built in, $(stat -c %s "$LADING_BIN/engine.exe") bytes, CRC-32 $(crc "$LADING_BIN/engine.exe")" <<<"$version"
check "the uninstaller is built in, the one of this build" \
  grep -qx "uninstaller.exe: built in, $(stat -c %s "$LADING_BIN/uninstaller.exe") bytes, CRC-32 $(crc "$LADING_BIN/uninstaller.exe")" <<<"$version"

# A publisher's folder far from the source tree, with the example the package installs.
project=$work/publisher
cp -r "$work/root/usr/share/doc/lading/examples/demo" "$project"
(cd "$project" && env -u LADING_ENGINE_DIR PATH=/usr/bin:/bin "$lading" build lading.toml -o setup.exe -q)
check "the installed lading builds the example" test -f "$project/setup.exe"
# The setup program is the built-in engine with the product's resources: every byte from the
# end of the headers to its resource section, the last, is the engine's.
headers=$((16#$(i686-w64-mingw32-objdump -p "$LADING_BIN/engine.exe" | awk '$1 == "SizeOfHeaders" {print $2}')))
resources=$((16#$(i686-w64-mingw32-objdump -h "$LADING_BIN/engine.exe" | awk '$2 == ".rsrc" {print $6}')))
check "the setup program holds the built-in engine's code and data" \
  cmp -s -i "$headers" -n $((resources - headers)) "$project/setup.exe" "$LADING_BIN/engine.exe"
check "the setup program verifies" "$lading" verify "$project/setup.exe"
check "--engine still overrides the built-in engine" \
  bash -c "! '$lading' build '$project/lading.toml' -o '$work/other.exe' --engine '$work/none' 2>/dev/null"

e2e_finish installed_lading
