# Shared by the end-to-end scripts (sourced, not a test itself): a private copy of the run's
# Wine prefix in a temporary folder, stopped and removed on exit, and check counting.
#   e2e_start TAG   makes $work (a temporary folder) and $copy (the prefix copy inside it)
#   check WHAT CMD  runs CMD; counts it as passed, or prints "FAIL: WHAT"
#   in_copy CMD     runs CMD with WINEPREFIX set to the copy
#   e2e_finish NAME prints "NAME: N passed, N failed" and fails when anything failed
#   seeded_bytes N SEED  writes N bytes that do not compress, the same for the same SEED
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

# A failing run must be repeatable with the very same files, so test data comes from a seeded
# generator rather than /dev/urandom.
seeded_bytes() {
  python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(int(sys.argv[2])).randbytes(int(sys.argv[1])))' "$1" "$2"
}

e2e_finish() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
