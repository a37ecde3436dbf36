# Shared by the end-to-end scripts (sourced, not a test itself): a private copy of the run's
# Wine prefix in a temporary folder, stopped and removed on exit, and check counting.
#   e2e_start TAG   makes $work (a temporary folder) and $copy (the prefix copy inside it)
#   check WHAT CMD  runs CMD; counts it as passed, or prints "FAIL: WHAT"
#   in_copy CMD     runs CMD with WINEPREFIX set to the copy
#   e2e_finish NAME prints "NAME: N passed, N failed" and fails when anything failed
#   seeded_bytes N SEED  writes N bytes that do not compress, the same for the same SEED
#   renamed_test_font FONT OUT  writes the TrueType FONT (DejaVu Sans) to OUT named "Lading Sans"
: "${WINEPREFIX:?}" "${LADING_BIN:?}" "${LADING_TOOL:?}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
passed=0 failed=0
e2e_cleanup_hooks=()

e2e_cleanup() {
  local hook
  for hook in "${e2e_cleanup_hooks[@]}"; do "$hook"; done
  [ -d "${copy:-}" ] && WINEPREFIX=$copy wineserver -k >/dev/null 2>&1
  [ -n "${work:-}" ] && rm -rf "$work"
}

e2e_start() {
  work=$(mktemp -d "/tmp/lading_$1_XXXXXX")
  copy=$work/prefix
  trap e2e_cleanup EXIT
  cp -a "$WINEPREFIX" "$copy"
}

check() {
  local what=$1; shift
  if "$@"; then passed=$((passed + 1)); else echo "FAIL: $what"; failed=$((failed + 1)); fi
}

in_copy() { WINEPREFIX=$copy "$@"; }

# Builds project $1 into the setup program $2 with this build's engine; a refused project ends
# the test with lading's own message.
build_setup() {
  local out
  if ! out=$("$LADING_TOOL" build "$1" -o "$2" --engine "$LADING_BIN" 2>&1); then
    echo "FAIL: lading build $1"; echo "$out"; exit 1
  fi
}

# A failing run must be repeatable with the very same files, so test data comes from a seeded
# generator rather than /dev/urandom.
seeded_bytes() {
  python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(int(sys.argv[2])).randbytes(int(sys.argv[1])))' "$1" "$2"
}

# Renames the font in its Macintosh full-name records (platform 1, name id 4), the ones the
# setup reads; the Windows records, which Wine goes by, keep "DejaVu Sans".
renamed_test_font() {
  python3 - "$1" "$2" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], 'rb').read())
tables = struct.unpack_from('>H', data, 4)[0]
for i in range(tables):
    tag, _, offset, _ = struct.unpack_from('>4sIII', data, 12 + 16 * i)
    if tag == b'name':
        count, storage = struct.unpack_from('>HH', data, offset + 2)
        for r in range(count):
            platform, _, _, name_id, length, at = struct.unpack_from('>6H', data, offset + 6 + 12 * r)
            if platform == 1 and name_id == 4 and length == 11:
                data[offset + storage + at:offset + storage + at + 11] = b'Lading Sans'
open(sys.argv[2], 'wb').write(data)
PY
}

e2e_finish() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
