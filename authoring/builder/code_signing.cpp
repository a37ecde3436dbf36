/*
 * Signs Windows programs by running osslsigncode with a command line built from SigningOptions.
 * SignProgramFile signs a file on disk into a sibling file and renames that over the original.
 * SignProgramImage writes bytes to one scratch file, signs into another and reads the result back.
 * ScratchFile removes each temporary file when its scope ends, including when a BuildError is
 * thrown. A password from the environment reaches osslsigncode through such a file instead of
 * through its arguments.
 */
#include "builder/code_signing.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "builder/build_package.h"
#include "platform/platform.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

// A file that exists for one signing and is removed whatever happens.
class ScratchFile {
 public:
  explicit ScratchFile(fs::path path) : path_(std::move(path)) {}
  // Removal takes an error_code, so the destructor never throws, and a file that was already
  // renamed away or never created is simply not found.
  ~ScratchFile() {
    std::error_code ec;
    fs::remove(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Either a certificate with a key or one PKCS#12 file is allowed, never both, and each named file
// must be a regular file.
void CheckOptions(const SigningOptions& options) {
  bool pair = !options.certificate.empty() || !options.key.empty();
  if (pair && !options.pkcs12.empty())
    throw BuildError("signing: give --sign-cert and --sign-key, or --sign-pkcs12, not both");
  if (pair && (options.certificate.empty() || options.key.empty()))
    throw BuildError("signing: --sign-cert and --sign-key go together");
  for (const std::string& file : {options.certificate, options.key, options.pkcs12}) {
    std::error_code ec;
    if (!file.empty() && !fs::is_regular_file(fs::u8path(file), ec))
      throw BuildError("signing: cannot read " + file);
  }
}

void WritePasswordFile(const fs::path& path, const char* password) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << password;
  if (!out.flush()) throw BuildError("signing: cannot write a temporary file in " + path.parent_path().u8string());
  std::error_code ec;
  // The file is narrowed to owner read and write, and a failure to narrow is not reported.
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, ec);
}

void Sign(const SigningOptions& options, const fs::path& in, const fs::path& out) {
  CheckOptions(options);
  std::vector<std::string> command = {"osslsigncode", "sign"};
  // CheckOptions has ruled out both forms at once, so a PKCS#12 file leaves the pair out.
  if (!options.pkcs12.empty()) {
    command.insert(command.end(), {"-pkcs12", options.pkcs12});
  } else {
    command.insert(command.end(), {"-certs", options.certificate, "-key", options.key});
  }
  std::optional<ScratchFile> passwordFile;
  if (const char* password = std::getenv(kSigningPasswordVariable)) {
    // The password file sits beside the output, for example setup.exe.signed-42.pass, and is
    // removed when Sign returns or throws.
    passwordFile.emplace(fs::path(out).concat(".pass"));
    WritePasswordFile(passwordFile->path(), password);
    command.insert(command.end(), {"-readpass", passwordFile->path().u8string()});
  }
  if (!options.productName.empty()) command.insert(command.end(), {"-n", options.productName});
  if (!options.timestampUrl.empty()) command.insert(command.end(), {"-ts", options.timestampUrl});
  command.insert(command.end(), {"-in", in.u8string(), "-out", out.u8string()});
  int code = RunProgram(command);
  // A negative code is taken to mean that the program did not start at all.
  if (code < 0)
    throw BuildError("signing: osslsigncode was not found (Debian: apt install osslsigncode)");
  if (code != 0)
    throw BuildError("signing: osslsigncode failed on " + in.filename().u8string() +
                     " (exit code " + std::to_string(code) + "; its message is above)");
}

}  // namespace

bool SigningRequested(const SigningOptions& options) {
  return !options.certificate.empty() || !options.key.empty() || !options.pkcs12.empty();
}

void SignProgramFile(const SigningOptions& options, const fs::path& file) {
  // The process number keeps builds that run at the same time apart: setup.exe is signed into
  // setup.exe.signed-4242.
  fs::path signedFile = fs::path(file).concat(".signed-" + std::to_string(ProcessNumber()));
  ScratchFile scratch(signedFile);
  Sign(options, file, signedFile);
  std::error_code ec;
  // After a successful rename the scratch file's removal finds nothing. When the rename fails, the
  // scratch file removes the signed copy.
  fs::rename(signedFile, file, ec);
  if (ec) throw BuildError("signing: cannot replace " + file.u8string() + ": " + ec.message());
}

writer::Bytes SignProgramImage(const SigningOptions& options, const writer::Bytes& image,
                               const fs::path& scratchFolder) {
  std::string stem = "lading-sign-" + std::to_string(ProcessNumber());
  ScratchFile in(scratchFolder / (stem + ".exe"));
  ScratchFile out(scratchFolder / (stem + ".signed.exe"));
  {
    std::ofstream file(in.path(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!file.flush()) throw BuildError("signing: cannot write " + in.path().u8string());
  }
  Sign(options, in.path(), out.path());
  std::ifstream file(out.path(), std::ios::binary);
  writer::Bytes result((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // A signed image is larger than the unsigned one, and an output that is missing reads as empty,
  // so it fails this test too.
  if (result.size() <= image.size()) throw BuildError("signing: osslsigncode wrote no signature");
  return result;
}

}  // namespace lading::authoring
