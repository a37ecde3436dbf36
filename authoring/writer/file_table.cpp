/*
 * Turns file entries into the file table's bytes. Each entry becomes one record whose leading u32
 * gives its own length, filled in once the rest is written. The table is a u32 count followed by
 * the records back to back. The version block and the file times appear only when the entry's
 * flags ask for them.
 */
#include "writer/file_table.h"

#include "formats/package_format.h"

namespace lading::writer {

Bytes EncodeFileEntry(const FileEntry& e) {
  Bytes out;
  PutU32(out, 0);  // recordSize, filled in below
  PutU16(out, e.kind);
  PutU16(out, e.shortcutValue);
  PutU32(out, e.flags);
  PutU32(out, e.fileOptions);
  PutU32(out, e.destinationKind);
  PutU32(out, e.checksum);
  PutU32(out, e.size);
  PutU32(out, e.dataOffset);
  PutU32(out, e.packedSize);
  PutU32(out, 0);  // tempPath: a run-time reference, always 0 in the package
  PutU32(out, e.dataIndex);
  PutU16(out, e.dataList);
  // Whether the five version words appear depends on the flags bits alone, not on fileOptions, so
  // every field that follows moves when CheckVersion or CheckLanguage is set.
  if (e.flags & (CheckVersion | CheckLanguage)) {
    PutU32(out, e.version.versionMs);
    PutU32(out, e.version.versionLs);
    PutU32(out, e.version.unused1);
    PutU32(out, e.version.unused2);
    PutU32(out, e.version.languageId);
  }
  if (e.flags & HasFileTimes)
    for (uint32_t v : e.fileTimes) PutU32(out, v);
  // All ten strings are written, empty ones included, so each entry holds exactly ten texts.
  for (const std::string& s : e.strings) PutText(out, s);
  // The size counts the whole record, its own four bytes and any optional blocks included.
  SetU32(out, kEntryRecordSizeAt, SizeField(out.size()));
  return out;
}

Bytes EncodeFileTable(const std::vector<FileEntry>& entries) {
  Bytes out;
  PutU32(out, SizeField(entries.size()));
  for (const FileEntry& e : entries) PutBytes(out, EncodeFileEntry(e));
  return out;
}

}  // namespace lading::writer
