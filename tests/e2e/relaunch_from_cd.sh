#!/usr/bin/env bash
# A setup program started from a CD-ROM runs as a copy in the temporary folder: Wine shows a
# folder as drive R: of type cdrom. The setup program on it starts "_inst1.exe" in the
# temporary folder and ends with 0; the copy's wizard installs the files reading the payload
# from the disc into the folder that /I gave the setup program, writes the log that /L named,
# asks for the next disc when the data file it needs is not there (answered after the test puts
# the second folder in the drive), and the copy is gone after a restart of Wine. A quiet run
# (/Q) from a disc that holds every data file installs in its own process, asking nothing.
# Runs in its own copy of the run's prefix.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, wizard_install.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start relaunch
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

mkdir -p "$work/src" "$work/disc1" "$work/disc2"
seeded_bytes 300000 1 > "$work/src/first.bin"
seeded_bytes 300000 2 > "$work/src/second.bin"
cat > "$work/setup.toml" <<EOF
[product]
name = "Lading Relaunch"
[install]
folder = "C:\\\\relaunch"
[uninstall]
enabled = false
[output]
data_file_size = "250K"
[[files]]
source = "src/first.bin"
name = "first.bin"
[[files]]
source = "src/second.bin"
name = "second.bin"
EOF
build_setup "$work/setup.toml" "$work/setup.exe"
check "the payload is split over data files" test -f "$work/setup.D02"
# The setup program is on disc 1, the data files from the first on are on disc 2.
cp "$work/setup.exe" "$work/disc1/"
cp "$work"/setup.D?? "$work/disc2/"
mkdir -p "$work/whole_disc"
cp "$work"/setup.exe "$work"/setup.D?? "$work/whole_disc/"

# Wine's mount manager reads the drive types when it starts: the new server after the registry
# change sees R: as a CD-ROM drive. The mount manager is a 64-bit program and reads the 64-bit
# view of the registry.
ln -s "$work/disc1" "$copy/dosdevices/r:"
in_copy wine reg add 'HKLM\Software\Wine\Drives' /v 'r:' /d cdrom /f /reg:64 >/dev/null 2>&1 </dev/null
in_copy wineserver -k
in_copy wineserver -w

# A blank and a "-" in the folder and the log: the copy must read each as one argument, never
# "-x" as a switch of its own.
chosen='C:\chosen dir -x'
log_dir="$copy/drive_c/setup logs -x"
mkdir -p "$log_dir"
in_copy wine "$LADING_BIN/wizard_install.exe" --relaunched _inst1.exe \
  --arguments "/I \"$chosen\" /L \"C:\\setup logs -x\\relaunch.log\"" \
  --disc "$(windows_path "$work/prompt.txt")" "$(windows_path "$work/disc2.ready")" \
  'R:\setup.exe' >"$work/wizard.out" 2>&1 </dev/null &
driver=$!
for _ in $(seq 1200); do [ -e "$work/prompt.txt" ] && break; kill -0 $driver 2>/dev/null || break; sleep 0.1; done
check "the copy asks for disc 2 ($(cat "$work/prompt.txt" 2>/dev/null))" \
  grep -qx "Please insert disk 2 and click OK." "$work/prompt.txt"
ln -sfn "$work/disc2" "$copy/dosdevices/r:"
touch "$work/disc2.ready"
wait $driver
rc=$?
check "the copy's installation ends with 0 (got $rc: $(cat "$work/wizard.out"))" test "$rc" -eq 0
check "the setup program on the CD ended with 0 once the copy ran" grep -q "original_exit=0" "$work/wizard.out"
for name in first second; do
  check "$name.bin is installed from the discs into the folder of /I" \
    cmp -s "$work/src/$name.bin" "$copy/drive_c/chosen dir -x/$name.bin"
done
check "nothing went to the package's folder" test ! -e "$copy/drive_c/relaunch"
log=$(tr -d '\r' < "$log_dir/relaunch.log" 2>/dev/null)
check "the copy wrote the log of /L from its first line ($log)" \
  test "$(head -1 <<<"$log")" = 'setup: R:\setup.exe'
check "the log names the installed files and exit code 0" \
  eval 'grep -qxF "installed: ${chosen}\\first.bin" <<<"$log" && grep -qx "exit code: 0" <<<"$log"'
check "the log holds one run" test "$(grep -c '^setup: ' <<<"$log")" -eq 1
temp=$(find "$copy/drive_c/users" -maxdepth 4 -type d -iname temp | head -1)
copy_file=$temp/_inst1.exe
size=$(stat -c %s "$copy_file" 2>/dev/null || echo 0)
check "the copy holds the leading part of the setup program ($size bytes)" \
  cmp -s -n "$size" "$copy_file" "$work/setup.exe"
check "the copy holds no file data" test "$size" -gt 0 -a "$size" -lt "$(stat -c %s "$work/setup.exe")"
in_copy wineboot -r >/dev/null 2>&1
in_copy wineserver -w
check "after a restart the copy is gone" test ! -e "$copy_file"

# A quiet run from the disc: the caller waits for this process's exit code, so it installs
# without a copy, without a window and without a question.
ln -sfn "$work/whole_disc" "$copy/dosdevices/r:"
timeout 300 env WINEPREFIX="$copy" wine 'R:\setup.exe' /Q /E /I 'C:\quiet dir' \
  >/dev/null 2>&1 </dev/null
rc=$?
check "the quiet run from the disc ends with 0 (got $rc)" test "$rc" -eq 0
for name in first second; do
  check "$name.bin is installed by the quiet run" \
    cmp -s "$work/src/$name.bin" "$copy/drive_c/quiet dir/$name.bin"
done
check "the quiet run made no copy of itself" test ! -e "$copy_file"
e2e_finish "relaunch from CD-ROM"
