#!/usr/bin/env bash
# The continuation after a restart: a setup program made by lading installs, into a folder that
# the user types on the folder page in place of the package's, over a file that file_locker
# holds open, and has a program to run when setup ends. Through its wizard (the
# restart question answered "later") it ends with -2 and leaves a copy of itself in the
# temporary folder, registered under RunOnce with /B; the program has not run yet. After a
# restart of Wine (wineboot -r runs RunOnce once) the copy has run the program from the chosen
# folder (the RunOnce command carries it as /I) and its RunOnce
# value is gone; the copy itself is deleted at the restart after that. Runs in its own copy of
# the run's prefix.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, wizard_install.exe,
#                file_locker.exe, record_arguments.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
lockers=()
stop_lockers() { local pid; for pid in "${lockers[@]}"; do kill "$pid" 2>/dev/null; done; }
e2e_cleanup_hooks+=(stop_lockers)
e2e_start continuation
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }
run_once_key='HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce'

mkdir -p "$work/src"
echo "new busy file" > "$work/src/busy.txt"
cp "$LADING_BIN/record_arguments.exe" "$work/src/recorder.exe"
cat > "$work/setup.toml" <<EOF
[product]
name = "Lading Continuation"
[install]
folder = "C:\\\\continuation"
[uninstall]
enabled = false
[[files]]
source = "src/busy.txt"
name = "busy.txt"
[[files]]
source = "src/recorder.exe"
name = "recorder.exe"
run = "setup-end"
run_arguments = "ran-after-restart"
EOF
build_setup "$work/setup.toml" "$work/setup.exe"

folder="$copy/drive_c/chosen place"
mkdir -p "$folder"
echo "old file" > "$folder/busy.txt"
in_copy wine "$LADING_BIN/file_locker.exe" 'C:\chosen place\busy.txt' 300 >/dev/null 2>&1 &
lockers+=($!)
for _ in $(seq 200); do [ -e "$folder/busy.txt.locked" ] && break; sleep 0.1; done
check "file_locker holds the file" test -e "$folder/busy.txt.locked"

in_copy wine "$LADING_BIN/wizard_install.exe" --restart-later --folder 'C:\chosen place' \
  "$(windows_path "$work/setup.exe")" \
  >"$work/wizard.out" 2>&1 </dev/null
rc=$?
check "exit code -2 (got $rc: $(cat "$work/wizard.out"))" test "$rc" -eq 254
check "the program waits for the restart" test ! -e "$folder/recorder.exe.args"
temp=$(find "$copy/drive_c/users" -maxdepth 4 -type d -iname temp | head -1)
copy_file=$temp/_inst1.exe
check "the copy is in the temporary folder" test -f "$copy_file"
size=$(stat -c %s "$copy_file" 2>/dev/null || echo 0)
check "the copy holds the leading part of the setup program ($size bytes)" \
  cmp -s -n "$size" "$copy_file" "$work/setup.exe"
check "the copy holds no file data" test "$size" -gt 0 -a "$size" -lt "$(stat -c %s "$work/setup.exe")"
value=$(in_copy wine reg query "$run_once_key" /v VellLaunch000 2>/dev/null </dev/null | tr -d '\r')
check "RunOnce starts the copy with /B1 /DEL and the chosen folder ($value)" \
  grep -qF '_inst1.exe" /B1 /DEL /I "C:\chosen place' <<<"$value"

touch "$folder/busy.txt.release"
wait "${lockers[-1]}"
in_copy wineboot -r >/dev/null 2>&1
in_copy wineserver -w
for _ in $(seq 100); do [ -e "$folder/recorder.exe.args" ] && break; sleep 0.1; done
check "after the restart the copy ran the program" grep -q "ran-after-restart" "$folder/recorder.exe.args"
check "the file in use was replaced" cmp -s "$work/src/busy.txt" "$folder/busy.txt"
check "nothing went to the package's folder" test ! -e "$copy/drive_c/continuation"
value=$(in_copy wine reg query "$run_once_key" 2>/dev/null </dev/null | tr -d '\r')
check "the RunOnce value is gone ($value)" eval '! grep -q "_inst1.exe" <<<"$value"'
in_copy wineboot -r >/dev/null 2>&1
in_copy wineserver -w
check "the copy deleted itself at the next restart" test ! -e "$copy_file"
e2e_finish "continuation after restart"
