#!/usr/bin/env bash
# Files fetched at installation time: lading leaves them out of the setup program and writes
# them as pieces beside it; the engine fetches each piece over HTTP (WinINet, from a Python
# server on 127.0.0.1 that this script starts and stops) or copies it from a "file://" folder
# into a "velltmp<n>" folder of TEMP, and removes that folder when it ends, whatever the
# outcome. A missing piece ends with outcome 16, a truncated one with the stream's outcome.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, silent_install.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start downloads

server_pid=
stop_server() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; server_pid=; }
e2e_cleanup_hooks+=(stop_server)
mkdir -p "$work/src" "$work/served"
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/served" >/dev/null 2>&1 &
server_pid=$!

echo "kept in the setup program" > "$work/src/inside.txt"
seeded_bytes 300000 7 > "$work/src/big.bin"   # several 4 KB blocks, so progress moves
seq 1 20000 > "$work/src/numbers.txt"
project() {  # $1: download location
  cat <<TOML
[product]
name = "Lading Downloads"
[install]
folder = "C:\\\\lading_downloads"
[uninstall]
enabled = false
[download]
location = "$1"
[[language]]
texts = { "7.6" = "" }
[[files]]
source = "src/inside.txt"
[[files]]
source = "src/big.bin"
download = true
[[files]]
source = "src/numbers.txt"
folder = "docs"
download = true
TOML
}
build() {  # $1: name, $2: location
  project "$2" > "$work/$1.toml"
  build_setup "$work/$1.toml" "$work/$1.exe"
}
build http "http://127.0.0.1:$port/http_pieces/"
build file "file:///Z:${work}/file_pieces/"

check "the pieces are not in the setup program" test "$(stat -c %s "$work/http.exe")" -lt 200000
check "two pieces published" test "$(ls "$work/http_pieces" | grep -c '\.bin$')" -eq 2
check "inspect shows the location" grep -q "download location: http://127.0.0.1:$port/http_pieces/" \
  <("$LADING_TOOL" inspect "$work/http.exe")
check "inspect marks the downloaded files" test "$("$LADING_TOOL" inspect "$work/http.exe" | grep -c 'download')" -ge 3
check "verify without the pieces says it left them out" grep -q "2 downloaded files not verified" \
  <("$LADING_TOOL" verify "$work/http.exe")
verified() { "$LADING_TOOL" verify "$work/http.exe" --pieces "$work/http_pieces" >/dev/null; }
check "verify reads the pieces" verified
"$LADING_TOOL" extract "$work/http.exe" -d "$work/out" --pieces "$work/http_pieces" >/dev/null
check "extract writes the downloaded file" cmp -s "$work/src/big.bin" "$work/out/big.bin"
check "extract without the pieces fails" test "$("$LADING_TOOL" extract "$work/http.exe" -d "$work/out2" >/dev/null 2>&1; echo $?)" -eq 1

temp_folder=$(find "$copy/drive_c/users" -maxdepth 4 -type d -iname temp | head -1)
velltmp_count() { find "$temp_folder" -maxdepth 1 -iname 'velltmp*' | wc -l; }
folder=$copy/drive_c/lading_downloads
for _ in $(seq 50); do
  python3 -c 'import sys, urllib.request; urllib.request.urlopen(sys.argv[1])' "http://127.0.0.1:$port/" 2>/dev/null && break
  sleep 0.1
done

# A folder velltmp1 that is not ours: the engine takes velltmp2 and leaves velltmp1 alone.
mkdir -p "$temp_folder/velltmp1" && echo "someone's" > "$temp_folder/velltmp1/1.bin"

# name | setup | how the pieces are damaged | exit code | installed
cases=(
  "over HTTP|http|none|0|yes"
  "from a file:// folder|file|none|0|yes"
  "a piece missing on the server|http|missing|16|no"
  "a piece missing in the folder|file|missing|16|no"
  "a truncated piece|http|truncated|18|no"
)
for row in "${cases[@]}"; do
  IFS='|' read -r what setup damage code installed <<<"$row"
  rm -rf "$work/served/"* "$folder"
  pieces=$work/${setup}_pieces
  [ "$setup" = http ] && { cp -a "$work/http_pieces" "$work/served/"; pieces=$work/served/http_pieces; }
  [ "$setup" = file ] && { rm -rf "$pieces"; "$LADING_TOOL" build "$work/file.toml" -o "$work/file.exe" --engine "$LADING_BIN" >/dev/null 2>&1; }
  big=$(find "$pieces" -name '*.bin' -size +100k | head -1)
  [ "$damage" = missing ] && rm -f "$big"
  [ "$damage" = truncated ] && truncate -s 100000 "$big"
  in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\$setup.exe" >/dev/null 2>&1 </dev/null
  rc=$?
  check "$what: ends with $code (got $rc)" test "$rc" -eq "$code"
  if [ "$installed" = yes ]; then
    check "$what: big.bin installed" cmp -s "$work/src/big.bin" "$folder/big.bin"
    check "$what: docs\\numbers.txt installed" cmp -s "$work/src/numbers.txt" "$folder/docs/numbers.txt"
    check "$what: inside.txt installed" cmp -s "$work/src/inside.txt" "$folder/inside.txt"
  else
    check "$what: big.bin not installed" test ! -e "$folder/big.bin"
  fi
  check "$what: no download folder left but the one that is not ours" test "$(velltmp_count)" -eq 1
  check "$what: the other velltmp1 kept" test -f "$temp_folder/velltmp1/1.bin"
done

stop_server
e2e_finish downloads
