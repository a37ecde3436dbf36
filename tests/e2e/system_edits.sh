#!/usr/bin/env bash
# Registry values, INI entries and text-file edits from the project file: lading writes them,
# the engine's installation applies them on a Wine system, and the uninstaller started with /Q
# deletes the registry values it wrote (and the keys they leave empty) and the INI entries it
# wrote (and the sections they leave empty) with the installed files.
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
shortcuts = [{ folder = "Lading Edits", name = "Notes", arguments = "#InstallDir#" },
             { place = "desktop", name = "Lading notes" }]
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
[[ini]]
file = "lading_edits.ini"          # a name alone: the Windows folder
section = "Setup"
key = "Added"
value = "yes"
[[ini]]
file = "C:\\lading_ini\\user.ini"
section = "Product"
key = "Path"
value = "#InstallDir#"
[[ini]]
file = "C:\\lading_ini\\user.ini"
section = "User"
key = "Installed"
value = "once"
[[ini]]
file = "C:\\lading_ini\\user.ini"
section = "User"
key = "Kept"
value = "stays"
keep_on_uninstall = true
[[ini]]
file = "#AppData#\\lading_edits\\app.ini"   # known only on the user's machine: stays
section = "A"
key = "B"
value = "c"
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
build_setup "$work/edits.toml" "$work/setup.exe"
shown=$("$LADING_TOOL" inspect "$work/setup.exe")
check "inspect lists the registry values" grep -q 'HKCU\\Software\\Lading Edits\\Settings "Count" = number "42"' <<<"$shown"
check "inspect lists the INI entries" grep -q 'settings.ini \[Paths\] Data = "#InstallDir#\\data"' <<<"$shown"
check "inspect lists the shortcuts" grep -q 'shortcut   "Notes.lnk" in Programs\\Lading Edits, arguments "#InstallDir#"' <<<"$shown"
check "inspect lists the desktop shortcut" grep -q 'desktop    "Lading notes.lnk" in #Desktop#' <<<"$shown"
check "inspect lists the file edits" grep -q 'notes.txt: "1.2" after "version="' <<<"$shown"

folder=$copy/drive_c/lading_edits
mkdir -p "$copy/drive_c/lading_ini"
printf '[User]\r\nName=me\r\n' > "$copy/drive_c/lading_ini/user.ini"
printf '[Other]\r\nKeep=1\r\n' > "$copy/drive_c/windows/lading_edits.ini"
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\setup.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "installation ends with 0 (got $rc)" test "$rc" -eq 0
check "number value under HKCU" test "$(value_of 'HKCU\Software\Lading Edits\Settings' Count)" = "REG_DWORD 0x2a"
check "text value under HKLM" test "$(value_of 'HKLM\Software\Lading Edits' Folder)" = 'REG_SZ C:\lading_edits'
check "INI entry replaced" grep -q '^Colour=blue' "$folder/settings.ini"
check "INI entry added in a new section" grep -q '^Data=C:\\lading_edits\\data' "$folder/settings.ini"
check "INI entry in the Windows folder" grep -q '^Added=yes' "$copy/drive_c/windows/lading_edits.ini"
check "INI entry in an absolute path" grep -q '^Path=C:\\lading_edits' "$copy/drive_c/lading_ini/user.ini"
user=$(ls "$copy/drive_c/users" | grep -vx Public | head -n 1)
menu="$copy/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Lading Edits"
desk="$copy/drive_c/users/$user/Desktop/Lading notes.lnk"   # Wine links Desktop to $HOME
check "start-menu shortcut in a new folder" test -f "$menu/Notes.lnk"
check "desktop shortcut" test -f "$desk"
check "text file edited" test "$(cat "$folder/notes.txt")" = "$(printf 'version=1.2;\r\ndone')"

in_copy timeout 120 wine 'C:\lading_edits\uninstall.exe' /Q >/dev/null 2>&1 </dev/null
rc=$?
check "uninstaller ends with 0 (got $rc)" test "$rc" -eq 0
for _ in $(seq 150); do [ -e "$folder" ] || break; sleep 0.2; done
in_copy wineserver -w
check "start-menu shortcut and its folder removed" test ! -e "$menu"
check "desktop shortcut removed" test ! -e "$desk"
check "install folder removed" test ! -e "$folder"
check "HKCU product keys removed" key_missing 'HKCU\Software\Lading Edits'
check "HKLM product key removed" key_missing 'HKLM\Software\Lading Edits'
check "a value kept on uninstallation stays" test "$(value_of 'HKCU\Software\Lading Kept' Kept)" = "REG_SZ stays"
check "INI key and its emptied section removed (Windows folder)" sh -c "! grep -q 'Added\|\[Setup\]' '$copy/drive_c/windows/lading_edits.ini'"
check "INI entries of the user stay (Windows folder)" grep -q '^Keep=1' "$copy/drive_c/windows/lading_edits.ini"
check "INI key and its emptied section removed (absolute path)" sh -c "! grep -q 'Path=\|\[Product\]\|Installed=' '$copy/drive_c/lading_ini/user.ini'"
check "INI entries of the user stay (absolute path)" grep -q '^Name=me' "$copy/drive_c/lading_ini/user.ini"
check "an INI entry kept on uninstallation stays" grep -q '^Kept=stays' "$copy/drive_c/lading_ini/user.ini"
check "Software itself stays" sh -c "WINEPREFIX='$copy' wine reg query 'HKCU\\Software' >/dev/null 2>&1"
e2e_finish "system edits"
