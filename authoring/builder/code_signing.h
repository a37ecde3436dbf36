// Authenticode signatures from any machine, through osslsigncode: the uninstaller before it
// goes into the package, the setup program after the package is appended. Antivirus
// products and Windows' download warnings look at both files.
#pragma once

#include <filesystem>
#include <string>

#include "writer/bytes.h"

namespace lading::authoring {

struct SigningOptions {
  std::string certificate;    // PEM or DER certificate (chain) file, with `key`
  std::string key;            // its private key file
  std::string pkcs12;         // or one PKCS#12 file holding both
  std::string timestampUrl;   // an RFC 3161 time-stamping service; none when empty
  std::string productName;    // shown by Windows in the signature's description
};

// The environment variable that holds the private key's or PKCS#12 file's password: a
// password on the command line would show in every process list.
constexpr const char* kSigningPasswordVariable = "LADING_SIGN_PASSWORD";

bool SigningRequested(const SigningOptions& options);

// Signs the program `file` in place. BuildError saying what went wrong (options that do not
// fit together, osslsigncode missing or failing).
void SignProgramFile(const SigningOptions& options, const std::filesystem::path& file);

// The image signed, through a temporary file in `scratchFolder`.
writer::Bytes SignProgramImage(const SigningOptions& options, const writer::Bytes& image,
                               const std::filesystem::path& scratchFolder);

}  // namespace lading::authoring
