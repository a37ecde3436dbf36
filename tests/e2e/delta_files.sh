#!/usr/bin/env bash
# Files stored as deltas, installed under Wine: a first setup program installs version 1 of
# app.exe; a second, made by lading with `delta_base`, installs version 2 over it, rebuilt by
# the engine from version 1, whose entry lies in another language's table (language 1), and
# lib.dll rebuilt from a base in its own table. lading verify and extract rebuild the same
# bytes. A damaged delta ends with outcome 31 and leaves the installed file and no work file.
# A third setup program takes its bases from download pieces in a "file://" folder: one delta
# carried in the setup program and one downloaded itself, both rebuilt from downloaded bases.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, silent_install.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start delta
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

# Version 2 of a file: version 1 with bytes changed, a block inserted and a block dropped.
edited() {
  python3 -c '
import random, sys
data = bytearray(open(sys.argv[1], "rb").read())
r = random.Random(7)
for _ in range(40):
    at = r.randrange(len(data)); data[at] ^= 0x5A
data[len(data) // 3:len(data) // 3] = r.randbytes(3000)
del data[len(data) // 2:len(data) // 2 + 2000]
sys.stdout.buffer.write(bytes(data))' "$1"
}

mkdir -p "$work/src"
cp "$LADING_BIN/engine.exe" "$work/src/app1.exe"
edited "$work/src/app1.exe" > "$work/src/app2.exe"
seeded_bytes 200000 5 > "$work/src/lib1.dll"
edited "$work/src/lib1.dll" > "$work/src/lib2.dll"

cat > "$work/first.toml" <<EOF
[product]
name = "Lading Delta"
[install]
folder = "C:\\\\delta_app"
[uninstall]
enabled = false
[[language]]
texts = { "7.6" = "" }   # create the missing folder without asking: nobody answers here
[[files]]
source = "src/app1.exe"
name = "app.exe"
EOF
cat > "$work/second.toml" <<EOF
[product]
name = "Lading Delta"
[install]
folder = "C:\\\\delta_app"
[uninstall]
enabled = false
[[language]]
name = "English"
texts = { "7.6" = "" }
[[language]]
name = "Deutsch"
id = 0x0407
texts = { "7.6" = "" }
[[files]]
source = "src/app2.exe"
name = "app.exe"
delta_base = "app.exe"
languages = [0]
[[files]]
source = "src/lib1.dll"
name = "lib1.dll"
[[files]]
source = "src/lib2.dll"
name = "lib.dll"
delta_base = "lib1.dll"
[[files]]
source = "src/app1.exe"
name = "app.exe"
languages = [1]
EOF
for name in first second; do
  build_setup "$work/$name.toml" "$work/$name.exe"
done
echo "app.exe version 2: $(stat -c %s "$work/src/app2.exe") bytes;" \
     "second setup program: $(stat -c %s "$work/second.exe") bytes"

inspected=$("$LADING_TOOL" inspect "$work/second.exe")
check "inspect shows app.exe as a delta of language 1's entry 2" grep -q 'app.exe (delta of 1:2)' <<<"$inspected"
check "inspect shows lib.dll as a delta of entry 1" grep -q 'lib.dll (delta of 0:1)' <<<"$inspected"
check "lading verify rebuilds the deltas" "$LADING_TOOL" verify "$work/second.exe"
"$LADING_TOOL" extract "$work/second.exe" -d "$work/extracted" >/dev/null 2>&1
check "lading extract writes the rebuilt app.exe" cmp -s "$work/src/app2.exe" "$work/extracted/app.exe"
check "lading extract writes the rebuilt lib.dll" cmp -s "$work/src/lib2.dll" "$work/extracted/lib.dll"

folder=$copy/drive_c/delta_app
install() {  # setup program, name of the statuses file
  # A question nobody answers would wait for ever: every Wine run here has a time limit.
  in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" --statuses "C:\\delta_app_$2.txt" \
    "$(windows_path "$1")" >/dev/null 2>&1 </dev/null
}
install "$work/first.exe" first
check "version 1 is installed" cmp -s "$work/src/app1.exe" "$folder/app.exe"
install "$work/second.exe" second
rc=$?
check "the delta setup ends with 0 (got $rc)" test "$rc" -eq 0
check "app.exe is version 2, rebuilt from language 1's version 1" cmp -s "$work/src/app2.exe" "$folder/app.exe"
check "app.exe replaced the installed version" grep -qxE $'23 app.exe\r?' "$copy/drive_c/delta_app_second.txt"
check "lib.dll is rebuilt from lib1.dll" cmp -s "$work/src/lib2.dll" "$folder/lib.dll"
check "no work file is left" test -z "$(find "$folder" -name '*.$*')"

# A damaged delta: app.exe's delta data come first in the payload; its command block gets a
# flag byte no delta has.
python3 - "$work/second.exe" "$work/damaged.exe" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.find(b"wwgT)H") + 6
while True:
    ident, flags, length = struct.unpack_from("<HHI", data, at)
    if ident == 0x7F7F:
        break
    at += 8 + length
data[at + 12] = 0x40
open(sys.argv[2], "wb").write(bytes(data))
PY
cp "$work/src/app1.exe" "$folder/app.exe"
install "$work/damaged.exe" damaged
rc=$?
check "a damaged delta ends with 31 (got $rc)" test "$rc" -eq 31
check "the installed file is left as it was" cmp -s "$work/src/app1.exe" "$folder/app.exe"
check "the damaged delta leaves no work file" test -z "$(find "$folder" -name '*.$*')"

# Bases fetched at installation: the engine writes a downloaded base from its piece, then
# rebuilds the delta from it, whether the delta's own data is in the setup program or in a
# piece of its own.
cat > "$work/downloaded.toml" <<EOF
[product]
name = "Lading Delta Download"
[install]
folder = "C:\\\\delta_download"
[uninstall]
enabled = false
[download]
location = "file:///Z:${work}/downloaded_pieces/"
[[language]]
texts = { "7.6" = "" }
[[files]]
source = "src/app1.exe"
name = "app1.exe"
download = true
[[files]]
source = "src/app2.exe"
name = "app.exe"
delta_base = "app1.exe"
download = true
[[files]]
source = "src/lib1.dll"
name = "lib1.dll"
download = true
[[files]]
source = "src/lib2.dll"
name = "lib.dll"
delta_base = "lib1.dll"
EOF
build_setup "$work/downloaded.toml" "$work/downloaded.exe"
check "three pieces published" test "$(ls "$work/downloaded_pieces" | grep -c '\.bin$')" -eq 3
check "lading verify rebuilds the deltas from the pieces" \
  "$LADING_TOOL" verify "$work/downloaded.exe" --pieces "$work/downloaded_pieces"
"$LADING_TOOL" extract "$work/downloaded.exe" --pieces "$work/downloaded_pieces" \
  -d "$work/extracted_downloaded" >/dev/null 2>&1
for name in app lib; do
  ext=exe; [ $name = lib ] && ext=dll
  check "lading extract rebuilds $name.$ext from a downloaded base" \
    cmp -s "$work/src/${name}2.$ext" "$work/extracted_downloaded/$name.$ext"
done
install "$work/downloaded.exe" downloaded
rc=$?
folder=$copy/drive_c/delta_download
check "the setup with downloaded bases ends with 0 (got $rc)" test "$rc" -eq 0
check "app1.exe is the downloaded base" cmp -s "$work/src/app1.exe" "$folder/app1.exe"
check "app.exe, downloaded as a delta, is rebuilt from it" cmp -s "$work/src/app2.exe" "$folder/app.exe"
check "lib.dll, carried as a delta, is rebuilt from the downloaded lib1.dll" \
  cmp -s "$work/src/lib2.dll" "$folder/lib.dll"
check "no work file is left" test -z "$(find "$folder" -name '*.$*')"
e2e_finish "delta files"
