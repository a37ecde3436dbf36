#!/usr/bin/env bash
# Signing from Linux: lading signs the uninstaller before it goes into the package and the
# setup program after the package is appended (a self-made certificate, with a key file and
# as PKCS#12 with a password). osslsigncode accepts both signatures; the signed setup installs
# and its signed uninstaller, with its data after the signature, removes the product; a
# setup whose signature was cut off still installs and is reported unsigned.
set -u
source "$(dirname "$0")/common.bash"
e2e_start signed
cd "$work"
lading() { "$LADING_TOOL" "$@" --engine "$LADING_BIN"; }
lading_read() { "$LADING_TOOL" "$@"; }

openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem -days 2 \
  -subj "/CN=Lading Test Publisher" >/dev/null 2>&1
openssl pkcs12 -export -inkey key.pem -in cert.pem -out both.p12 -passout pass:s3cret >/dev/null 2>&1
mkdir -p src
echo "the program" > src/app.txt
cat > signed.toml <<'TOML'
[product]
name = "Lading Signed"
[install]
folder = "C:\\lading_signed"
[[language]]
texts = { "7.6" = "" }
[[files]]
source = "src/app.txt"
TOML

check "build signed with certificate and key" lading build signed.toml -o setup.exe -q \
  --sign-cert cert.pem --sign-key key.pem
check "build signed with a PKCS#12 file" env LADING_SIGN_PASSWORD=s3cret \
  "$LADING_TOOL" build signed.toml -o setup_p12.exe -q --sign-pkcs12 both.p12 --engine "$LADING_BIN"
check "a wrong PKCS#12 password fails the build" \
  bash -c "! LADING_SIGN_PASSWORD=wrong '$LADING_TOOL' build signed.toml -o bad.exe -q --sign-pkcs12 both.p12 --engine '$LADING_BIN' >/dev/null 2>&1"
check "a key without a certificate is refused" \
  bash -c "! '$LADING_TOOL' build signed.toml -o bad.exe -q --sign-key key.pem --engine '$LADING_BIN' 2>/dev/null"
for setup in setup.exe setup_p12.exe; do
  check "osslsigncode accepts $setup" osslsigncode verify -CAfile cert.pem -in "$setup" >/dev/null 2>&1
done
report=$(lading_read verify setup.exe 2>&1)
check "lading verify: setup signed" grep -q '^setup program: signed' <<<"$report"
check "lading verify: uninstaller signed" grep -q '^uninstaller: signed' <<<"$report"

folder=$copy/drive_c/lading_signed
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\setup.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "the signed setup installs (exit $rc)" test "$rc" -eq 0
check "app.txt installed" cmp -s src/app.txt "$folder/app.txt"
# The installed uninstaller is the signed image with the uninstall data after its signature.
stored=$(python3 - "$folder/uninstall.exe" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
at, size = struct.unpack_from("<II", data, pe + 24 + 96 + 8 * 4)
open(sys.argv[1] + ".image", "wb").write(data[:at + size])
print(len(data) - at - size)
PY
)
check "the uninstall data follows the uninstaller's signature ($stored bytes)" test "${stored:-0}" -gt 8
check "osslsigncode accepts the uninstaller's image" \
  osslsigncode verify -CAfile cert.pem -in "$folder/uninstall.exe.image" >/dev/null 2>&1
rm -f "$folder/uninstall.exe.image"
in_copy timeout 120 wine 'C:\lading_signed\uninstall.exe' /Q >/dev/null 2>&1 </dev/null
rc=$?
check "the signed uninstaller ends with 0 (got $rc)" test "$rc" -eq 0
for _ in $(seq 150); do [ -e "$folder/app.txt" ] || break; sleep 0.2; done
check "the signed uninstaller removed the product" test ! -e "$folder/app.txt"

# Cut the signature off: the engine never depends on it.
size=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(); pe=struct.unpack_from("<I",d,0x3C)[0]; print(struct.unpack_from("<I",d,pe+24+96+32)[0])' setup.exe)
head -c "$size" setup.exe > cut.exe
report=$(lading_read verify cut.exe 2>&1)
check "lading verify: a cut-off signature is reported unsigned" grep -q '^setup program: not signed' <<<"$report"
in_copy timeout 120 wine "$LADING_BIN/silent_install.exe" "Z:${work//\//\\}\\cut.exe" >/dev/null 2>&1 </dev/null
rc=$?
check "the setup without its signature still installs (exit $rc)" test "$rc" -eq 0
check "app.txt installed again" cmp -s src/app.txt "$folder/app.txt"
e2e_finish "signed setup"
