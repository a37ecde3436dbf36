# Shared by the end-to-end scripts (sourced, not a test itself): a private copy of the run's
# Wine prefix in a temporary folder, stopped and removed on exit, and check counting.
#   e2e_start TAG   makes $work (a temporary folder) and $copy (the prefix copy inside it)
#   check WHAT CMD  runs CMD; counts it as passed, or prints "FAIL: WHAT"
#   in_copy CMD     runs CMD with WINEPREFIX set to the copy
#   e2e_finish NAME prints "NAME: N passed, N failed" and fails when anything failed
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

e2e_finish() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
