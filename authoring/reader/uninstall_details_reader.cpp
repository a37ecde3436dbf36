/*
 * Parses an uninstall details record: a u32 count, then entries. Each entry is a kind byte and a
 * name with a 16-bit length prefix. A number entry then holds a u32, and a text or file-reference
 * entry holds a second prefixed text. The first entry that runs past the record or has another
 * kind ends the list.
 */
#include "reader/uninstall_details_reader.h"

#include "formats/package_format.h"

namespace lading::reader {

EditList<writer::UninstallDetail> ReadUninstallDetails(const Bytes& record) {
  EditList<writer::UninstallDetail> list;
  if (record.empty()) return list;
  if (record.size() < kUninstallDetailsFirstAt) {
    list.damaged = true;
    return list;
  }
  uint32_t count = writer::GetU32(record, kUninstallDetailsCountAt);
  size_t at = kUninstallDetailsFirstAt;
  auto counted = [&record, &at](std::string* out) {
    if (at + 2 > record.size()) return false;
    size_t length = record[at] | (record[at + 1] << 8);
    if (at + 2 + length > record.size()) return false;
    out->assign(record.begin() + at + 2, record.begin() + at + 2 + length);
    at += 2 + length;
    return true;
  };
  // The cap bounds the loop; a count above it always leaves damaged set, since fewer records than
  // counted are kept.
  for (uint32_t i = 0; i < count && i < kMaxUninstallDetails; ++i) {
    writer::UninstallDetail d;
    if (at >= record.size()) break;
    d.kind = record[at++];
    bool sound = counted(&d.name);
    if (sound && d.kind == UninstallDetailNumber) {
      sound = at + 4 <= record.size();
      if (sound) d.number = writer::GetU32(record, at);
      at += 4;
    } else if (sound) {
      sound = (d.kind == UninstallDetailText || d.kind == UninstallDetailFileReference) && counted(&d.text);
    }
    if (!sound) break;
    list.records.push_back(d);
  }
  list.damaged = list.records.size() < count;
  return list;
}

}  // namespace lading::reader
