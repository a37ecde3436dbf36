#!/usr/bin/env bash
# A file in use is replaced at the next start of Windows, on both Windows families: a setup
# program made by lading installs over a file that file_locker holds open, ends with -2 and
# leaves the entry StatusAtRestart; after a restart of Wine (wineboot -r carries out
# PendingFileRenameOperations for winxp and the "Rename" section of WININIT.INI for win98)
# the new file is in place. A restart would disturb the other tests, so this runs in its own
# copy of the run's prefix, whose wineserver it stops at the end, whatever happens.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, silent_install.exe, file_locker.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
lockers=()
stop_lockers() { local pid; for pid in "${lockers[@]}"; do kill "$pid" 2>/dev/null; done; }
e2e_cleanup_hooks+=(stop_lockers)
e2e_start restart
windows_path() { local p=${1//\//\\}; echo "Z:$p"; }

mkdir -p "$work/src"
for version in winxp win98; do
  echo "new file for $version" > "$work/src/busy_$version.txt"
  echo "plain file for $version" > "$work/src/plain_$version.txt"
  cat > "$work/$version.toml" <<EOF
[product]
name = "Lading Restart $version"
[install]
folder = "C:\\\\restart_$version"
[uninstall]
enabled = false
[[files]]
source = "src/busy_$version.txt"
name = "busy.txt"
[[files]]
source = "src/plain_$version.txt"
name = "plain.txt"
EOF
  build_setup "$work/$version.toml" "$work/setup_$version.exe"
done

for version in winxp win98; do
  folder=$copy/drive_c/restart_$version
  mkdir -p "$folder"
  echo "old file" > "$folder/busy.txt"
  in_copy wine "$LADING_BIN/file_locker.exe" "C:\\restart_$version\\busy.txt" 120 >/dev/null 2>&1 &
  lockers+=($!)
  for _ in $(seq 200); do [ -e "$folder/busy.txt.locked" ] && break; sleep 0.1; done
  check "$version: file_locker holds the file" test -e "$folder/busy.txt.locked"
  in_copy wine "$LADING_BIN/silent_install.exe" --winver "$version" \
    --statuses "C:\\restart_$version\\statuses.txt" "$(windows_path "$work/setup_$version.exe")" \
    >/dev/null 2>&1 </dev/null
  rc=$?
  check "$version: exit code -2 (got $rc)" test "$rc" -eq 254
  check "$version: busy.txt waits for the restart" grep -qxE $'500 busy.txt\r?' "$folder/statuses.txt"
  check "$version: plain.txt is new" grep -qxE $'25 plain.txt\r?' "$folder/statuses.txt"
  check "$version: plain.txt is in place" cmp -s "$work/src/plain_$version.txt" "$folder/plain.txt"
  touch "$folder/busy.txt.release"
  wait "${lockers[-1]}"
  check "$version: the old file stays until the restart" grep -qx "old file" "$folder/busy.txt"
  check "$version: the new file waits beside it" cmp -s "$work/src/busy_$version.txt" "$folder/busy.\$\$A"
done
wininit=$(find "$copy/drive_c/windows" -maxdepth 1 -iname wininit.ini | head -1)
check "win98: WININIT.INI has a Rename section" grep -qi '^\[Rename\]' "${wininit:-/nonexistent}"

in_copy wineboot -r >/dev/null 2>&1
in_copy wineserver -w
for version in winxp win98; do
  folder=$copy/drive_c/restart_$version
  check "$version: after the restart the new file is in place" cmp -s "$work/src/busy_$version.txt" "$folder/busy.txt"
  check "$version: no work file is left" test ! -e "$folder/busy.\$\$A"
done
e2e_finish "restart replacement"
