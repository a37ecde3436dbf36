#!/usr/bin/env bash
# Registration of installed files, end to end on a Wine system: a self-registering library
# (its DllRegisterServer enters its path under HKCU\Software\LadingRegisteredComponent), one
# that faults while it registers, a type library, a registry script and a TrueType font of
# Debian's fonts-dejavu-core (its Macintosh full name, which names the Fonts value, changed to
# "Lading Sans": Wine enters the system's own DejaVu fonts under the Fonts key by itself).
# Two libraries whose old copies file_locker holds open replace them
# at the restart and queue their registration as RunOnce values VellLaunch000 and VellLaunch001,
# which the restart (wineboot -r) carries out. The type library is held open too: it is read
# from its work file at once and registered under its destination, where the restart puts it.
# The uninstaller started with /Q takes the libraries', the type library's and the font's
# registrations back.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, silent_install.exe,
#                file_locker.exe, make_type_library.exe, uninstaller_test_component.dll
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
lockers=()
stop_lockers() { local pid; for pid in "${lockers[@]}"; do kill "$pid" 2>/dev/null; done; }
e2e_cleanup_hooks+=(stop_lockers)
e2e_start registration
value_of() {
  # The name through the environment: awk -v would read its backslashes as escapes.
  in_copy wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    name="$2" awk 'index($0, "    " ENVIRON["name"] "    ") == 1 { sub(/^ +[^ ].*    REG_[A-Z_]+    /, ""); print; exit }'
}
key_missing() { ! in_copy wine reg query "$1" >/dev/null 2>&1; }
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
fonts_key='HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts'
registered_key='HKCU\Software\LadingRegisteredComponent'
run_once_key='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'
type_library_key='HKCR\TypeLib\{4C414449-4E47-5459-5045-4C4942524152}'
if [ ! -f "$font" ]; then echo "FAIL: $font is missing (fonts-dejavu-core)"; exit 1; fi

mkdir -p "$work/src"
renamed_test_font "$font" "$work/src/LadingSans.ttf"
for name in component fault_component busy busy2; do
  cp "$LADING_BIN/uninstaller_test_component.dll" "$work/src/$name.dll"
done
in_copy wine "$LADING_BIN/make_type_library.exe" "Z:${work//\//\\}\\src\\types.tlb" >/dev/null 2>&1
check "the type library is written" test -s "$work/src/types.tlb"
printf 'REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\LadingRegScript]\r\n"Imported"="yes"\r\n' > "$work/src/settings.reg"
cat > "$work/registration.toml" <<TOML
[product]
name = "Lading Registration"
[install]
folder = "C:\\\\lading_registration"
[uninstall]
remove_keys = [{ root = "HKCU", key = "Software\\\\LadingRegScript" }]
[[language]]
texts = { "7.6" = "" }
[[files]]
source = "src/component.dll"
register = "library"
[[files]]
source = "src/fault_component.dll"
register = "library"
[[files]]
source = "src/busy.dll"
register = "library"
[[files]]
source = "src/busy2.dll"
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
TOML
build_setup "$work/registration.toml" "$work/setup.exe"
shown=$("$LADING_TOOL" inspect "$work/setup.exe")
check "inspect shows a library" grep -q 'component.dll.*register:library' <<<"$shown"
check "inspect shows a type library" grep -q 'types.tlb.*register:type-library' <<<"$shown"
check "inspect shows a registry script" grep -q 'settings.reg.*register:registry-script' <<<"$shown"
check "inspect shows the font's destination" grep -q 'LadingSans.ttf *fonts' <<<"$shown"

folder=$copy/drive_c/lading_registration
mkdir -p "$folder"
for name in busy.dll busy2.dll types.tlb; do
  echo "old library" > "$folder/$name"
  in_copy wine "$LADING_BIN/file_locker.exe" "C:\\lading_registration\\$name" 120 >/dev/null 2>&1 &
  lockers+=($!)
  for _ in $(seq 200); do [ -e "$folder/$name.locked" ] && break; sleep 0.1; done
  check "file_locker holds $name" test -e "$folder/$name.locked"
done
type_library_path() {
  in_copy wine reg query "$type_library_key\\1.0\\0\\win32" /ve 2>/dev/null | tr -d '\r' |
    sed -n 's/^ *(Default) *REG_SZ *//p'
}
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\setup.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "installation ends with -2, a restart pending (got $rc)" test "$rc" -eq 254
check "the library is registered" test "$(value_of "$registered_key" 'C:\lading_registration\component.dll')" = registered
check "a library that faults while it registers ends nothing" test -f "$folder/fault_component.dll"
check "the type library in use is registered under its destination (got $(type_library_path))" \
  test "$(type_library_path)" = 'C:\lading_registration\types.tlb'
check "the registry script is imported" test "$(value_of 'HKCU\Software\LadingRegScript' Imported)" = yes
check "the font is in the Fonts folder" cmp -s "$work/src/LadingSans.ttf" "$copy/drive_c/windows/Fonts/LadingSans.ttf"
check "the Fonts value is named by the font's full name" test "$(value_of "$fonts_key" 'Lading Sans (TrueType)')" = LadingSans.ttf
check "VellLaunch000 registers the first library in use" test "$(value_of "$run_once_key" VellLaunch000)" = 'regsvr32 /s "C:\lading_registration\busy.dll"'
check "VellLaunch001 registers the second" test "$(value_of "$run_once_key" VellLaunch001)" = 'regsvr32 /s "C:\lading_registration\busy2.dll"'
check "nothing waits for the restart to register the type library" test -z "$(value_of "$run_once_key" VellLaunch002)"
check "the libraries in use are not registered before the restart" test -z "$(value_of "$registered_key" 'C:\lading_registration\busy.dll')"

for name in busy.dll busy2.dll types.tlb; do touch "$folder/$name.release"; done
for pid in "${lockers[@]}"; do wait "$pid"; done
in_copy wineboot -r >/dev/null 2>&1
in_copy wineserver -w
check "after the restart busy.dll is the new library" cmp -s "$work/src/busy.dll" "$folder/busy.dll"
check "after the restart the registered path holds the new type library" \
  cmp -s "$work/src/types.tlb" "$folder/types.tlb"
check "and the registration still names it (got $(type_library_path))" \
  test "$(type_library_path)" = 'C:\lading_registration\types.tlb'
check "after the restart busy.dll is registered" test "$(value_of "$registered_key" 'C:\lading_registration\busy.dll')" = registered
check "after the restart busy2.dll is registered" test "$(value_of "$registered_key" 'C:\lading_registration\busy2.dll')" = registered
check "Windows has run and deleted the RunOnce values" test -z "$(value_of "$run_once_key" VellLaunch000)"

in_copy timeout 120 wine 'C:\lading_registration\uninstall.exe' /Q >/dev/null 2>&1 </dev/null
rc=$?
check "uninstaller ends with 0 (got $rc)" test "$rc" -eq 0
for _ in $(seq 150); do [ -e "$folder" ] || break; sleep 0.2; done
in_copy wineserver -w
check "install folder removed" test ! -e "$folder"
check "every library unregistered itself" key_missing "$registered_key"
check "the type library is unregistered" key_missing "$type_library_key"
check "the font file is removed" test ! -e "$copy/drive_c/windows/Fonts/LadingSans.ttf"
check "the Fonts value is removed" test -z "$(value_of "$fonts_key" 'Lading Sans (TrueType)')"
check "the Fonts key stays" sh -c "WINEPREFIX='$copy' wine reg query '$fonts_key' >/dev/null 2>&1"
check "the imported key goes with remove_keys" key_missing 'HKCU\Software\LadingRegScript'
e2e_finish "component registration"
