// The INI, registry and file-modification lists of a package read back, for inspect and for
// tests. A list is read as the engine reads it: a record that does not lie wholly inside its
// list ends it, and `damaged` says so.
#pragma once

#include <vector>

#include "reader/setup_reader.h"
#include "writer/system_edits.h"

namespace lading::reader {

template <typename Record>
struct EditList {
  std::vector<Record> records;
  bool damaged = false;  // the count names more records than the list holds
};

// Each from an unscrambled list (LanguageInfo::iniEntries and so on); an empty list has none.
EditList<writer::IniEntryRecord> ReadIniEntries(const Bytes& list);
EditList<writer::RegistryEntryRecord> ReadRegistryEntries(const Bytes& list);
EditList<writer::FileEditRecord> ReadFileEdits(const Bytes& list);

}  // namespace lading::reader
