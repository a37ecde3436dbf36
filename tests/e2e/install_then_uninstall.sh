#!/usr/bin/env bash
# The whole life of a product: lading builds a setup program with an uninstaller, the engine's
# installation puts it on a Wine system (files, Uninstall key, folder record), and the installed
# uninstaller started with /Q takes everything away again, itself and its batch file included.
# Runs in its own copy of the run's prefix, so that it cannot disturb tests that compare the
# whole system before and after; that prefix's wineserver is stopped at the end, whatever happens.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, silent_install.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start life
key_exists() { in_copy wine reg query "$1" >/dev/null 2>&1; }
temp_batches() { find "$copy/drive_c" -ipath '*temp*' -iname '*.bat' 2>/dev/null | wc -l; }

mkdir -p "$work/src/docs/deep"
echo "the program" > "$work/src/app.txt"
seeded_bytes 50000 2 > "$work/src/docs/deep/data.bin"
: > "$work/src/docs/empty.txt"
seq 1 30000 > "$work/src/docs/numbers.txt"
cat > "$work/life.toml" <<'TOML'
[product]
name = "Lading Life"
version = "2.5.1"
publisher = "Life Tools Ltd"
url = "https://example.com/life"
display_icon = "app.txt"
[install]
folder = "C:\\lading_life"
folder_registry = { root = "HKLM", key = "Software\\Lading Life", value = "InstallDir" }
[uninstall]
remove_keys = [ { root = "HKLM", key = "Software\\Lading Life" } ]
[output]
compression = "smallest"
[[language]]
texts = { "7.6" = "" }   # create the missing folder without asking: nobody answers here
[[files]]
source = "src/app.txt"
[[files]]
source = "src/docs"
folder = "docs"
compression = "zlib-max"  # the stronger encoder's streams, read by the engine's own inflate
TOML
build_setup "$work/life.toml" "$work/setup.exe"
batches_before=$(temp_batches)

folder=$copy/drive_c/lading_life
# A question nobody answers would wait for ever: every Wine run here has a time limit.
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\setup.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "installation ends with 0 (got $rc)" test "$rc" -eq 0
check "app.txt installed" cmp -s "$work/src/app.txt" "$folder/app.txt"
check "docs\\deep\\data.bin installed" cmp -s "$work/src/docs/deep/data.bin" "$folder/docs/deep/data.bin"
check "docs\\numbers.txt installed" cmp -s "$work/src/docs/numbers.txt" "$folder/docs/numbers.txt"
check "empty file installed" test -f "$folder/docs/empty.txt" -a ! -s "$folder/docs/empty.txt"
check "uninstaller installed" test -f "$folder/uninstall.exe"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Lading Life'
check "Uninstall key written" key_exists "$uninstall_key"
check "folder recorded" key_exists 'HKLM\Software\Lading Life'
# The Add/Remove Programs details beside the name and the uninstall command.
value_of() { in_copy wine reg query "$uninstall_key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"; }
check "DisplayVersion" test "$(value_of DisplayVersion)" = "2.5.1"
check "Publisher" test "$(value_of Publisher)" = "Life Tools Ltd"
check "URLInfoAbout" test "$(value_of URLInfoAbout)" = "https://example.com/life"
check "DisplayIcon is the installed file" test "$(value_of DisplayIcon)" = 'C:\lading_life\app.txt'
check "InstallLocation" test "$(value_of InstallLocation)" = 'C:\lading_life'
check "EstimatedSize in KB (50 KB of data and more)" test "$(( $(value_of EstimatedSize) ))" -ge 49
check "QuietUninstallString runs the uninstaller with /Q" \
  test "$(value_of QuietUninstallString)" = '"C:\lading_life\uninstall.exe" /Q'
check "NoModify and NoRepair" test "$(( $(value_of NoModify) + $(value_of NoRepair) ))" -eq 2

in_copy timeout 120 wine 'C:\lading_life\uninstall.exe' /Q >/dev/null 2>&1 </dev/null
rc=$?
check "uninstaller ends with 0 (got $rc)" test "$rc" -eq 0
# The uninstaller's batch file deletes it (and the folder it leaves) after it ended.
for _ in $(seq 150); do [ -e "$folder" ] || break; sleep 0.2; done
in_copy wineserver -w
check "install folder removed" test ! -e "$folder"
check "Uninstall key removed" sh -c "! WINEPREFIX='$copy' wine reg query '$uninstall_key' >/dev/null 2>&1"
check "product key removed" sh -c "! WINEPREFIX='$copy' wine reg query 'HKLM\\Software\\Lading Life' >/dev/null 2>&1"
check "no batch file left in the temporary folder" test "$(temp_batches)" -eq "$batches_before"
# An engine that does not know the details record passes it over like any unknown id: the
# same setup with the record's id changed to one no engine reads still installs.
python3 - "$work/setup.exe" "$work/plain.exe" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = data.index(b"wwgT)H") + 6
while True:
    chunk, flags, length = struct.unpack_from("<HHI", data, at)
    if chunk == 0x7F7F: sys.exit("no details record")
    if chunk == 5300:
        struct.pack_into("<H", data, at, 5190)
        break
    at += 8 + length
open(sys.argv[2], "wb").write(data)
PY
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\plain.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "without its details record the setup still installs (exit $rc)" test "$rc" -eq 0
check "app.txt installed by it" cmp -s "$work/src/app.txt" "$folder/app.txt"
check "and the Uninstall key has no details" test -z "$(value_of DisplayVersion)"
check "but its name and command" key_exists "$uninstall_key"
e2e_finish "install then uninstall"
