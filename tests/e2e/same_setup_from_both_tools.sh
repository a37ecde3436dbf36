#!/usr/bin/env bash
# lading on Linux and lading.exe on Windows (under Wine) make byte-identical setup programs
# from one project: a publisher's CI may build on either. The project exercises what could
# differ between the two: compression choices, file times, a second language in another code
# page, a file name outside ASCII, and data files.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, uninstaller.exe, lading.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start both_tools
mkdir -p "$work/project/files/sub"
printf 'hello\r\n' > "$work/project/files/readme.txt"
seeded_bytes 400000 1 > "$work/project/files/sub/random.bin"
seq 1 20000 > "$work/project/files/sub/numbers.txt"
printf 'caf\xc3\xa9' > "$work/project/files/Café €.txt"
touch -d '2031-05-06 07:08:09.123456789' "$work/project/files/readme.txt"
cat > "$work/project/lading.toml" <<'TOML'
[product]
name = "Both Tools"
[output]
compression = "smallest"
data_file_size = "200K"   # setup.exe with the first 40 KB of data, then two data files
[[language]]
name = "English"
[[language]]
name = "Русский"
id = 0x0419
product_name = "Обе программы"
texts = { "7.6" = "Создать папку?" }
[[files]]
source = "files/readme.txt"
keep_times = true
compression = "bzip2"
[[files]]
source = "files/sub"
folder = "sub"
compression = "zlib-max"  # libdeflate and zopfli: Debian's on Linux, built from their sources for mingw
[[files]]
source = "files/Café €.txt"
languages = [0]
TOML

mkdir -p "$work/linux" "$work/windows"
build_setup "$work/project/lading.toml" "$work/linux/setup.exe"
windows_path() { echo "Z:${1//\//\\}"; }
cp "$LADING_BIN/lading.exe" "$work/"
if ! out=$(in_copy wine "$work/lading.exe" build -q --engine "$(windows_path "$LADING_BIN")" \
    -o "$(windows_path "$work/windows/setup.exe")" "$(windows_path "$work/project/lading.toml")" 2>&1); then
  echo "FAIL: lading.exe build"; echo "$out"; exit 1
fi
for f in setup.exe setup.D01 setup.D02; do
  check "$f exists" test -f "$work/linux/$f"
  check "$f is the same from both tools" cmp "$work/linux/$f" "$work/windows/$f"
done
check "no other data files" test "$(ls "$work/linux" | wc -l)" = "$(ls "$work/windows" | wc -l)"
e2e_finish same_setup_from_both_tools
