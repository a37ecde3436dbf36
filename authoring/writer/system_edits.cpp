/*
 * Encodes the per-language INI, registry and file-edit lists into bytes. EncodeList writes each
 * list as a 16-bit record count followed by its records back to back. Each record is written field
 * by field by the matching Put function that the public encoder passes in.
 */
#include "writer/system_edits.h"

#include <stdexcept>

namespace lading::writer {
namespace {

template <typename Record>
Bytes EncodeList(const std::vector<Record>& records, void (*put)(Bytes&, const Record&)) {
  // The count has to fit the 16-bit field, so an oversized list is refused before anything is
  // written.
  if (records.size() > 0xFFFF) throw std::invalid_argument("more than 65535 entries in one list");
  Bytes out;
  PutU16(out, static_cast<uint16_t>(records.size()));
  for (const Record& r : records) put(out, r);
  return out;
}

void PutIni(Bytes& out, const IniEntryRecord& e) {
  PutU8(out, e.flags);
  PutText(out, e.file);
  PutText(out, e.section);
  PutText(out, e.key);
  PutText(out, e.value);
}

void PutRegistry(Bytes& out, const RegistryEntryRecord& e) {
  PutU32(out, e.root);
  PutU8(out, e.flags);
  PutText(out, e.key);
  PutText(out, e.name);
  PutText(out, e.data);
}

void PutFileEdit(Bytes& out, const FileEditRecord& e) {
  PutU32(out, e.offset);
  PutU32(out, SizeField(e.pattern.size()));
  PutU32(out, 0);
  // The flags byte follows the three 32-bit fields. The two texts and the pattern bytes come after
  // it, with the pattern last.
  PutU8(out, e.flags);
  PutText(out, e.file);
  PutText(out, e.text);
  PutBytes(out, e.pattern);
}

}  // namespace

Bytes EncodeIniEntries(const std::vector<IniEntryRecord>& entries) { return EncodeList(entries, PutIni); }
Bytes EncodeRegistryEntries(const std::vector<RegistryEntryRecord>& entries) {
  return EncodeList(entries, PutRegistry);
}
Bytes EncodeFileEdits(const std::vector<FileEditRecord>& edits) { return EncodeList(edits, PutFileEdit); }

}  // namespace lading::writer
