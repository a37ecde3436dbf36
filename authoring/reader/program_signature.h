// Whether a Windows program carries an Authenticode signature: the certificate table that
// the PE header's security directory names, which Windows expects at the end of the file.
#pragma once

#include <cstdint>

#include "reader/setup_reader.h"

namespace lading::reader {

enum class SignatureState : uint8_t {
  NotSigned,  // no certificate table named
  Signed,     // the table lies inside the file
  CutOff,     // a table is named but the file ends before it does
  NotAProgram,
};

struct ProgramSignature {
  SignatureState state = SignatureState::NotAProgram;
  uint32_t tableAt = 0, tableSize = 0;
};

// `head` is the start of the file (its headers; 4096 bytes are enough for any program lading
// writes), `fileSize` the whole file's size.
ProgramSignature ReadProgramSignature(const Bytes& head, uint64_t fileSize);

// "signed (certificate table of N bytes)", "not signed", ...
const char* DescribeSignatureState(SignatureState state);

}  // namespace lading::reader
