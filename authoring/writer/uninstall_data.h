// Writing the uninstall data that the uninstaller reads at the end of its own file (layout in
// formats/uninstall_data_format.h). The authoring tool writes a language's UninstallDataChunk
// with EncodeUninstallLanguageData; the setup appends, per installation, the files and
// shortcuts sections, that chunk unchanged, and the end record, which EncodeUninstallLog
// reproduces for tests.
//
// Every encoder checks what it is given against the rules the uninstaller applies, and
// throws std::invalid_argument rather than write data that the uninstaller would reject as
// damaged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "formats/uninstall_data_format.h"

namespace lading::writer {

using Bytes = std::vector<uint8_t>;

struct UninstallFileRecord {
  std::string folder;  // ".", ".\sub" or an absolute folder without final "\"
  std::string name;    // empty for a record that names the folder itself
  uint8_t flags = 0;   // FileRecordFlag bits
};

struct UninstallShortcutRecord {
  uint8_t depth = 0;   // number of "\" in the subfolder below the special folder
  std::string folder;  // absolute, without final "\"
  std::string name;
};

struct UninstallRegistryKey {
  uint32_t root = lading::kRootCurrentUser;  // a StoredRegistryRoot
  std::string key;  // below the root, e.g. "Software\Vendor\Product"
};

// A value that the setup writes and the uninstaller deletes again.
struct UninstallRegistryValue {
  uint32_t root = lading::kRootCurrentUser;  // a StoredRegistryRoot
  std::string key;   // at least two levels below the root
  std::string name;  // empty: the key's default value
};

// An INI entry that the setup writes and the uninstaller deletes again.
struct UninstallIniEntry {
  std::string folder;  // ".", ".\sub", an absolute folder, or empty for the Windows folder
  std::string name, section, key;
};

// The uninstaller's texts in the product's language. An empty text switches its message off
// (the caption excepted).
struct UninstallerTexts {
  std::string caption;
  std::string question;  // Yes/No before anything is removed
  std::string done;
  std::string restart;   // files wait for the next start of Windows
  std::string damaged;   // the uninstall data cannot be read
};

// One language's sections, prepared by the authoring tool.
struct UninstallLanguageData {
  std::vector<UninstallRegistryKey> keys;       // removed with everything below them
  std::vector<UninstallRegistryKey> emptyKeys;  // removed only when empty, deepest first
  std::vector<UninstallRegistryValue> values;   // values the setup writes
  std::vector<UninstallIniEntry> iniEntries;    // INI entries the setup writes
  std::optional<UninstallerTexts> texts;
  std::string uninstallKeyName;                 // the product name; empty: no Uninstall key
};

// One installation's group: what the setup writes and the language data it copies.
struct UninstallGroup {
  std::vector<UninstallFileRecord> files;
  std::vector<UninstallShortcutRecord> shortcuts;  // no section when empty, as the setup does
  UninstallLanguageData language;
};

// A section: 8-byte header {id, 0, data size} and the data.
Bytes EncodeUninstallSection(uint16_t id, const Bytes& data);
Bytes EncodeUninstallFilesSection(const std::vector<UninstallFileRecord>& files);
Bytes EncodeUninstallShortcutsSection(const std::vector<UninstallShortcutRecord>& shortcuts);
// `id` is 0x1237 (whole trees) or 0x1238 (only when empty).
Bytes EncodeUninstallKeysSection(uint16_t id, const std::vector<UninstallRegistryKey>& keys);
Bytes EncodeUninstallValuesSection(const std::vector<UninstallRegistryValue>& values);
Bytes EncodeUninstallIniSection(const std::vector<UninstallIniEntry>& entries);
Bytes EncodeUninstallTextsSection(const UninstallerTexts& texts);
Bytes EncodeUninstallKeyNameSection(const std::string& productName);
Bytes EncodeUninstallEndRecord();

// The UninstallDataChunk content of one language: its key, texts and Uninstall key sections
// (a section is left out when it would be empty).
Bytes EncodeUninstallLanguageData(const UninstallLanguageData& language);
// The UninstallerChunk content: the uninstaller program followed by the 8 bytes that the
// first installation's files section header overwrites (an end record, so that an
// uninstaller whose installation wrote no log reads as empty and may still be reused).
// `program` must end with its last PE section, as the uninstaller build leaves it.
Bytes UninstallerChunkContent(const Bytes& program);
// One group as a setup appends it (files section first), without the end record.
Bytes EncodeUninstallGroup(const UninstallGroup& group);
// Everything that follows the uninstaller's program image: the groups and the end record.
Bytes EncodeUninstallLog(const std::vector<UninstallGroup>& groups);

// The product's key and up to `emptyParents` keys above it (the vendor's, say), which go when
// nothing else is left in them. "Software" and other first-level keys are never listed.
void AddProductKey(UninstallLanguageData& language, uint32_t root, const std::string& key,
                   unsigned emptyParents);

// A value the setup writes at `key`: removed by the uninstaller, and with it `key` and the keys
// above it that are left empty then (never a first-level key or one of Windows' own).
void AddProductValue(UninstallLanguageData& language, uint32_t root, const std::string& key,
                     const std::string& name);

// The English texts of the uninstaller for a product.
UninstallerTexts EnglishUninstallerTexts(const std::string& productName);

}  // namespace lading::writer
