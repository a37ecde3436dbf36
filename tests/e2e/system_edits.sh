#!/usr/bin/env bash
# Registry values, INI entries and text-file edits from the project file: lading writes them,
# the engine's installation applies them on a Wine system, and the uninstaller started with /Q
# deletes the registry values it wrote (and the keys they leave empty) with the installed files.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, silent_install.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start edits
# The data of value NAME of KEY as `reg query` shows it: "TYPE DATA", or nothing.
value_of() {
  in_copy wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v name="$2" '$1 == name { $1 = ""; sub(/^ +/, ""); print; exit }'
}
key_missing() { ! in_copy wine reg query "$1" >/dev/null 2>&1; }

mkdir -p "$work/src"
printf '[Main]\r\nColour=red\r\n' > "$work/src/settings.ini"
printf 'version=0.0;' > "$work/src/notes.txt"
cat > "$work/edits.toml" <<'TOML'
[product]
name = "Lading Edits"
[install]
folder = "C:\\lading_edits"
[[language]]
texts = { "7.6" = "" }   # create the missing folder without asking: nobody answers here
[[files]]
source = "src/settings.ini"
[[files]]
source = "src/notes.txt"
[[registry]]
key = "Software\\Lading Edits\\Settings"
name = "Count"
value = 42
[[registry]]
root = "HKLM"
key = "Software\\Lading Edits"
name = "Folder"
value = "#InstallDir#"
[[registry]]
key = "Software\\Lading Kept"
name = "Kept"
value = "stays"
keep_on_uninstall = true
[[ini]]
file = "settings.ini"
section = "Main"
key = "Colour"
value = "blue"
[[ini]]
file = "settings.ini"
section = "Paths"
key = "Data"
value = "#InstallDir#\\data"
[[file_edits]]
file = "notes.txt"
after = "version="
text = "1.2"
[[file_edits]]
file = "notes.txt"
append = true
new_line = true
text = "done"
TOML
if ! out=$("$LADING_TOOL" build "$work/edits.toml" -o "$work/setup.exe" --engine "$LADING_BIN" 2>&1); then
  echo "FAIL: lading build"; echo "$out"; exit 1
fi
shown=$("$LADING_TOOL" inspect "$work/setup.exe")
check "inspect lists the registry values" grep -q 'HKCU\\Software\\Lading Edits\\Settings "Count" = number "42"' <<<"$shown"
check "inspect lists the INI entries" grep -q 'settings.ini \[Paths\] Data = "#InstallDir#\\data"' <<<"$shown"
check "inspect lists the file edits" grep -q 'notes.txt: "1.2" after "version="' <<<"$shown"

folder=$copy/drive_c/lading_edits
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\setup.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "installation ends with 0 (got $rc)" test "$rc" -eq 0
check "number value under HKCU" test "$(value_of 'HKCU\Software\Lading Edits\Settings' Count)" = "REG_DWORD 0x2a"
check "text value under HKLM" test "$(value_of 'HKLM\Software\Lading Edits' Folder)" = 'REG_SZ C:\lading_edits'
check "INI entry replaced" grep -q '^Colour=blue' "$folder/settings.ini"
check "INI entry added in a new section" grep -q '^Data=C:\\lading_edits\\data' "$folder/settings.ini"
check "text file edited" test "$(cat "$folder/notes.txt")" = "$(printf 'version=1.2;\r\ndone')"

in_copy timeout 120 wine 'C:\lading_edits\uninstall.exe' /Q >/dev/null 2>&1 </dev/null
rc=$?
check "uninstaller ends with 0 (got $rc)" test "$rc" -eq 0
for _ in $(seq 150); do [ -e "$folder" ] || break; sleep 0.2; done
in_copy wineserver -w
check "install folder removed" test ! -e "$folder"
check "HKCU product keys removed" key_missing 'HKCU\Software\Lading Edits'
check "HKLM product key removed" key_missing 'HKLM\Software\Lading Edits'
check "a value kept on uninstallation stays" test "$(value_of 'HKCU\Software\Lading Kept' Kept)" = "REG_SZ stays"
check "Software itself stays" sh -c "WINEPREFIX='$copy' wine reg query 'HKCU\\Software' >/dev/null 2>&1"
e2e_finish "system edits"
