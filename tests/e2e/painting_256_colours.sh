#!/usr/bin/env bash
# The wizard on a 256-colour display: an X server of 8 bits per pixel of its own, on which the
# full-screen gradient is drawn row by row with a palette and damaged pictures are left out,
# without a crash. Leaves painting_full_screen_256_colours.bmp (the screen as Windows reads it
# back) beside the Windows tests.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: win_tests.exe, engine.exe
set -u
source "$(dirname "$0")/common.bash"
source "$(dirname "$0")/../../scripts/wine-env"
e2e_start painting256

display=$(lading_free_display) || { echo "no free X display"; exit 1; }
Xvfb :$display -screen 0 1024x768x8 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
stop_xvfb() { kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; }
e2e_cleanup_hooks+=(stop_xvfb)
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$display ] && break; sleep 0.1; done

rm -f "$LADING_BIN/painting_full_screen_256_colours.bmp"
run_on_palette_display() {
  (cd "$LADING_BIN" && DISPLAY=:$display in_copy wine win_tests.exe \
    --gtest_filter='WizardPaintingTest.FullScreen*:WizardPaintingTest.Damaged*:PanelPainting.Palette*' >"$work/run.log" 2>&1)
}
check "the painting tests pass on an 8-bit display" run_on_palette_display
check "they ran on a palette display" test -s "$LADING_BIN/painting_full_screen_256_colours.bmp"
[ "$failed" -eq 0 ] || cat "$work/run.log"
e2e_finish painting_256_colours
