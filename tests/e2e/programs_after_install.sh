#!/usr/bin/env bash
# Programs after installation that leave the setup program: an installed Windows Installer
# package is handed to msiexec from the system folder (never one beside the setup) with /i, its
# quoted path and its arguments, and a document is opened with the program its type is
# associated with. Both stand-ins are the recorder program, which writes its command line.
#   WINEPREFIX   the run's prefix (copied, never changed)
#   LADING_BIN   build/win32/bin: engine.exe, silent_install.exe, record_arguments.exe
#   LADING_TOOL  the native lading program
set -u
source "$(dirname "$0")/common.bash"
e2e_start after_install

system=$copy/drive_c/windows/system32
[ -d "$copy/drive_c/windows/syswow64" ] && system=$copy/drive_c/windows/syswow64
cp "$LADING_BIN/record_arguments.exe" "$system/msiexec.exe"
mkdir -p "$copy/drive_c/opener"
cp "$LADING_BIN/record_arguments.exe" "$copy/drive_c/opener/opener.exe"
in_copy wine reg add 'HKCR\.ladingdoc' /ve /d LadingDoc /f >/dev/null 2>&1 </dev/null
in_copy wine reg add 'HKCR\LadingDoc\shell\open\command' /ve /d '"C:\opener\opener.exe" "%1"' /f \
  >/dev/null 2>&1 </dev/null

mkdir -p "$work/src"
printf 'not really an installer package' > "$work/src/runtime.msi"
printf 'a document' > "$work/src/notes.ladingdoc"
# A recorder beside the setup program named like the Windows Installer: it must not be used.
cp "$LADING_BIN/record_arguments.exe" "$work/msiexec.exe"
cat > "$work/after.toml" <<'TOML'
[product]
name = "Lading After Install"
[install]
folder = "C:\\lading_after"
[uninstall]
enabled = false
[[language]]
texts = { "7.6" = "" }   # create the missing folder without asking: nobody answers here
[[files]]
source = "src/runtime.msi"
run = "after-install"
run_options = ["wait"]
run_arguments = "/qn TARGETDIR=#InstallDir#"
[[files]]
source = "src/notes.ladingdoc"
run = "after-install"
run_options = ["document"]
TOML
build_setup "$work/after.toml" "$work/setup.exe"
(cd "$work" && in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\setup.exe" \
  >/dev/null 2>&1 </dev/null)
rc=$?
check "the installation ends with 0 (got $rc)" test "$rc" -eq 0
args=$system/msiexec.exe.args
check "msiexec from the system folder was started" test -f "$args"
check "with /i, the quoted package and its arguments (got: $(cat "$args" 2>/dev/null))" \
  grep -qiF '/i "C:\lading_after\runtime.msi" /qn TARGETDIR=C:\lading_after' "$args"
check "no program beside the setup was taken for msiexec" test ! -e "$work/msiexec.exe.args"
# The shell starts the associated program without waiting for it.
for _ in $(seq 50); do [ -f "$copy/drive_c/opener/opener.exe.args" ] && break; sleep 0.2; done
# The document goes by its short name (the form every associated program understands).
check "the document was opened with its program (got: $(cat "$copy/drive_c/opener/opener.exe.args" 2>/dev/null))" \
  grep -qiE '^"C:.opener.opener.exe" +C:.LADI[^\\]*.NOTE[^\\]*.LAD' "$copy/drive_c/opener/opener.exe.args"
e2e_finish "programs after install"
