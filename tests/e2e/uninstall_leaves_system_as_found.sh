#!/usr/bin/env bash
# The whole system before installation and after removal: one product that uses every kind of
# change an installation makes (files in nested folders, shortcuts in a new Start-menu folder,
# on the desktop and in Startup, registry values under HKCU and HKLM, INI entries, a text-file
# edit, a self-registering library, a type library, a registry script, a TrueType font, a
# screen saver) is installed with /Q and removed by its uninstaller with /Q. The prefix's
# registry and every folder and file of drive_c (size and hash) are compared before and after;
# each difference must be one that the list below explains, else the test fails and shows it.
# Last, an attended installation of a screen saver shows that what its finish starts ends.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, make_type_library.exe,
#                uninstaller_test_component.dll, record_arguments.exe, wizard_install.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
snapshot=$(dirname "$0")/system_snapshot.py
e2e_start whole_system
# winemenubuilder mirrors Start-menu shortcuts as menu entries of the Linux desktop, outside the
# prefix, and records them under HKCU\Software\Wine\MenuFiles: Wine's, not Windows' state.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
value_of() {
  # The name through the environment: awk -v would read its backslashes as escapes.
  in_copy wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    name="$2" awk 'index($0, "    " ENVIRON["name"] "    ") == 1 { sub(/^ +[^ ].*    REG_[A-Z_]+    /, ""); print; exit }'
}
# Differences that are not the product's: a regular expression for the whole line of the
# snapshot's diff, and why it may differ.
cat > "$work/allowed.txt" <<'ALLOWED'
[-+] value HKLM\\system\\currentcontrolset\\control\\class\\\{4d36e968-e325-11ce-bfc1-08002be10318\}\\0000\\"driverdatedata"=.*  # Wine's display driver writes its start time on every start of the prefix
[-+] value HKLM\\system\\currentcontrolset\\control\\class\\\{4d36e96[8e]-e325-11ce-bfc1-08002be10318\}\\@=.*  # the display and monitor device classes that Wine's display driver sets up anew on a start of the prefix, with or without their names
\+ (key|value) +HKCU\\console(\\.*)?  # Wine's console host enters its defaults when it first opens a console window (the uninstaller's batch file runs in one); Windows has them from its installation
\+ (key|value) +HKCU\\software\\ladinguninstallerscratch(\\.*)?  # the test library notes there that its DllUnregisterServer ran (checked above)
ALLOWED

font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
if [ ! -f "$font" ]; then echo "FAIL: $font is missing (fonts-dejavu-core)"; exit 1; fi
mkdir -p "$work/src/docs/deep"
cp "$LADING_BIN/record_arguments.exe" "$work/src/app.exe"
seeded_bytes 40000 7 > "$work/src/docs/deep/data.bin"
printf 'The guide\r\n' > "$work/src/docs/guide.txt"
printf 'version=0.0;' > "$work/src/notes.txt"
printf '[Main]\r\nColour=red\r\n' > "$work/src/settings.ini"
cp "$LADING_BIN/uninstaller_test_component.dll" "$work/src/component.dll"
cp "$LADING_BIN/record_arguments.exe" "$work/src/whole.scr"
in_copy wine "$LADING_BIN/make_type_library.exe" "Z:${work//\//\\}\\src\\types.tlb" >/dev/null 2>&1
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Lading Whole Script\\Nested]\r\n"Imported"="yes"\r\n"Binary"=hex:01,02,03\r\n' \
  > "$work/src/settings.reg"
# Wine enters the system's own DejaVu fonts under the Fonts key by itself: the product's font
# has a name of its own.
renamed_test_font "$font" "$work/src/LadingSans.ttf"
cat > "$work/whole.toml" <<'TOML'
[product]
name = "Lading Whole"
version = "1.0"
publisher = "Whole Tools"
[install]
folder = "C:\\lading_whole"
folder_registry = { root = "HKLM", key = "Software\\Lading Whole", value = "InstallDir" }
[uninstall]
remove_keys = [{ root = "HKCU", key = "Software\\Lading Whole Script" },
               { root = "HKLM", key = "Software\\Lading Whole" }]
[[language]]
texts = { "7.6" = "" }   # create the missing folder without asking: nobody answers here
[[files]]
source = "src/app.exe"
shortcuts = [{ folder = "Lading Whole", name = "Whole App", arguments = "#InstallDir#" },
             { place = "desktop", name = "Whole App" },
             { place = "startup", name = "Whole App", arguments = "#InstallDir#" }]
[[files]]
source = "src/docs"
folder = "docs"
[[files]]
source = "src/notes.txt"
[[files]]
source = "src/settings.ini"
[[files]]
source = "src/component.dll"
register = "library"
[[files]]
source = "src/types.tlb"
register = "type-library"
[[files]]
source = "src/settings.reg"
register = "registry-script"
[[files]]
source = "src/LadingSans.ttf"
register = "font"
[[files]]
source = "src/whole.scr"
register = "screen-saver"
[[registry]]
key = "Software\\Lading Whole\\Settings"
name = "Count"
value = 42
[[registry]]
key = "Software\\Lading Whole\\Settings"
name = "Folder"
value = "#InstallDir#"
[[registry]]
key = "Software\\Lading Whole\\Settings\\Deeper"
value = "the default value"
[[registry]]
root = "HKLM"
key = "Software\\Lading Whole\\Paths"
name = "Data"
value = "#InstallDir#\\docs"
[[registry]]
root = "HKLM"
key = "Software\\Lading Whole\\Paths"
name = "Level"
value = 7
[[ini]]
file = "settings.ini"
section = "Paths"
key = "Data"
value = "#InstallDir#\\docs"
[[ini]]
file = "lading_whole.ini"          # a name alone: the Windows folder
section = "Setup"
key = "Installed"
value = "yes"
[[file_edits]]
file = "notes.txt"
after = "version="
text = "1.0"
[[file_edits]]
file = "notes.txt"
append = true
new_line = true
text = "#InstallDir#"
TOML
build_setup "$work/whole.toml" "$work/setup.exe"

# Wine links the user's Desktop to the Linux home, which the snapshot does not follow: a folder
# of the prefix in its place keeps the desktop shortcut inside what is compared.
user=$(ls "$copy/drive_c/users" | grep -vx Public | head -n 1)
desktop="$copy/drive_c/users/$user/Desktop"
if [ -L "$desktop" ]; then rm "$desktop" && mkdir "$desktop"; fi
# The copy's first start settles what Wine itself does on a start; its state after that is
# the system as the product finds it.
in_copy wine cmd /c exit >/dev/null 2>&1 </dev/null
in_copy wineserver -w
python3 "$snapshot" take "$copy" "$work/before.txt"

folder=$copy/drive_c/lading_whole
windows=$copy/drive_c/windows
menu="$copy/drive_c/users/$user/AppData/Roaming/Microsoft/Windows/Start Menu/Programs"
in_copy timeout 120 wine "Z:${work//\//\\}\\setup.exe" /Q >/dev/null 2>&1 </dev/null
rc=$?
check "installation ends with 0 (got $rc)" test "$rc" -eq 0
check "a file in a nested folder" cmp -s "$work/src/docs/deep/data.bin" "$folder/docs/deep/data.bin"
check "shortcut in a new Start-menu folder" test -f "$menu/Lading Whole/Whole App.lnk"
check "desktop shortcut" test -f "$desktop/Whole App.lnk"
check "Startup shortcut" test -f "$menu/StartUp/Whole App.lnk"
check "number value under HKCU" test "$(value_of 'HKCU\Software\Lading Whole\Settings' Count)" = 0x2a
check "text value under HKLM" test "$(value_of 'HKLM\Software\Lading Whole\Paths' Data)" = 'C:\lading_whole\docs'
check "INI entry in the installed file" grep -q '^Data=C:\\lading_whole\\docs' "$folder/settings.ini"
check "INI entry in the Windows folder" grep -q '^Installed=yes' "$windows/lading_whole.ini"
check "text file edited" test "$(cat "$folder/notes.txt")" = "$(printf 'version=1.0;\r\nC:\\lading_whole')"
check "the library registered itself" \
  test "$(value_of 'HKCU\Software\LadingRegisteredComponent' 'C:\lading_whole\component.dll')" = registered
check "the type library is registered at its destination" sh -c \
  "WINEPREFIX='$copy' wine reg query 'HKCR\\TypeLib\\{4C414449-4E47-5459-5045-4C4942524152}\\1.0\\0\\win32' 2>/dev/null | tr -d '\\r' | grep -qi 'C:.lading_whole.types.tlb'"
check "the registry script is imported" test "$(value_of 'HKCU\Software\Lading Whole Script\Nested' Imported)" = yes
check "the font is in the Fonts folder" cmp -s "$work/src/LadingSans.ttf" "$windows/Fonts/LadingSans.ttf"
check "the font is entered under the Fonts key" test \
  "$(value_of 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' 'Lading Sans (TrueType)')" = LadingSans.ttf
# A quiet run leaves out the screen saver's dialog (rundll32 desk.cpl,InstallScreenSaver): the
# file is installed, the current screen saver stays as it was.
check "the screen saver is installed" cmp -s "$work/src/whole.scr" "$folder/whole.scr"
check "a quiet run does not make it the screen saver" \
  test -z "$(value_of 'HKCU\Control Panel\Desktop' SCRNSAVE.EXE)"

in_copy timeout 120 wine 'C:\lading_whole\uninstall.exe' /Q >/dev/null 2>&1 </dev/null
rc=$?
check "uninstaller ends with 0 (got $rc)" test "$rc" -eq 0
# The uninstaller's batch file deletes it (and the folder it leaves) after it ended.
for _ in $(seq 150); do [ -e "$folder" ] || break; sleep 0.2; done
in_copy wineserver -w
python3 "$snapshot" take "$copy" "$work/after.txt"
if ! left=$(python3 "$snapshot" diff "$work/before.txt" "$work/after.txt" "$work/allowed.txt"); then
  echo "$left" | head -n 60
fi
check "the library's DllUnregisterServer ran" \
  test "$(value_of 'HKCU\Software\LadingUninstallerScratch' 'C:\lading_whole\component.dll')" = unregistered
check "the system is as the installation found it ($(grep -c . <<<"$left") unexplained differences)" \
  test -z "$left"

# Attended, the finish of the wizard makes the installed screen saver the current one through
# "rundll32 desk.cpl,InstallScreenSaver FILE", started without waiting. Wine has no desk.cpl,
# so its rundll32 ends without a word and the setting stays; what counts here is that the
# wizard ends with 0 and nothing it started is left running (wineserver -w returns).
cat > "$work/saver.toml" <<'TOML'
[product]
name = "Lading Saver"
[install]
folder = "C:\\lading_saver"
[uninstall]
enabled = false
[[language]]
texts = { "7.6" = "" }   # create the missing folder without asking: nobody answers here
[[files]]
source = "src/whole.scr"
register = "screen-saver"
TOML
build_setup "$work/saver.toml" "$work/saver.exe"
in_copy timeout 120 wine "$LADING_BIN/wizard_install.exe" "Z:${work//\//\\}\\saver.exe" \
  >"$work/wizard.out" 2>&1 </dev/null
rc=$?
check "the attended installation of a screen saver ends with 0 (got $rc: $(cat "$work/wizard.out"))" \
  test "$rc" -eq 0
check "the screen saver is installed" cmp -s "$work/src/whole.scr" "$copy/drive_c/lading_saver/whole.scr"
in_copy timeout 60 wineserver -w
rc=$?
check "nothing the finish started is left running (wineserver -w: $rc)" test "$rc" -eq 0
e2e_finish "uninstall leaves the system as found"
