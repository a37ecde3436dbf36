/*
 * Finds the certificate table in three steps. The DOS header's pointer leads to the PE header, the
 * optional header's magic then picks the layout, and data directory entry 4 gives the table. Only
 * `head` is read, and each offset is checked against head.size() before use. A header that cannot
 * be followed returns NotAProgram, and a missing or empty security entry returns NotSigned.
 */
#include "reader/program_signature.h"

namespace lading::reader {
namespace {

constexpr uint32_t kSecurityDirectory = 4;  // IMAGE_DIRECTORY_ENTRY_SECURITY

uint32_t U16(const Bytes& b, uint64_t at) { return b[at] | (b[at + 1] << 8); }
uint32_t U32(const Bytes& b, uint64_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

}  // namespace

ProgramSignature ReadProgramSignature(const Bytes& head, uint64_t fileSize) {
  ProgramSignature result;
  // Below 0x40 bytes, the field at 0x3C holding the PE header's offset cannot be read.
  if (head.size() < 0x40 || head[0] != 'M' || head[1] != 'Z') return result;
  uint64_t pe = U32(head, 0x3C);
  // The optional header follows the 4-byte signature and the 20-byte file header.
  uint64_t optional = pe + 24;
  if (optional + 2 > head.size() || U32(head, pe) != 0x00004550) return result;
  // PE32 and PE32+ place the data directories 16 bytes apart.
  uint32_t magic = U16(head, optional);
  // The directory count sits 92 bytes into a PE32 optional header and 108 into a PE32+ one; any
  // other magic gives 0, which is refused.
  uint64_t countAt = magic == 0x10b ? optional + 92 : magic == 0x20b ? optional + 108 : 0;
  if (countAt == 0 || countAt + 4 > head.size()) return result;
  uint64_t entry = countAt + 4 + 8 * kSecurityDirectory;
  // From here on the file counts as a program; a directory count that does not reach the security
  // entry means unsigned.
  result.state = SignatureState::NotSigned;
  if (U32(head, countAt) <= kSecurityDirectory || entry + 8 > head.size()) return result;
  result.tableAt = U32(head, entry);
  result.tableSize = U32(head, entry + 4);
  if (result.tableAt == 0 || result.tableSize == 0) return result;
  // Summed in 64 bits so the two fields cannot wrap. Example: tableAt 0x1000 and size 0x200 is
  // Signed in a 0x1200-byte file and CutOff in a 0x11FF-byte one.
  result.state = static_cast<uint64_t>(result.tableAt) + result.tableSize <= fileSize
                     ? SignatureState::Signed
                     : SignatureState::CutOff;
  return result;
}

const char* DescribeSignatureState(SignatureState state) {
  switch (state) {
    case SignatureState::Signed: return "signed";
    case SignatureState::NotSigned: return "not signed";
    case SignatureState::CutOff: return "not signed (its signature was cut off)";
    case SignatureState::NotAProgram: return "not a Windows program";
  }
  return "";
}

}  // namespace lading::reader
