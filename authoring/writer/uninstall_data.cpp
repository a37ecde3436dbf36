/*
 * Builds the uninstall data that the uninstaller reads: counted strings grouped into sections,
 * each behind an 8-byte header, and an end record that closes the log. The section encoders check
 * every folder, name and key path before writing and throw std::invalid_argument on the first bad
 * one. EncodeUninstallLanguageData, EncodeUninstallGroup and EncodeUninstallLog stack those
 * sections in a fixed order. AddProductKey and AddProductValue fill an UninstallLanguageData
 * before it is encoded. AddProductValue re-sorts the empty-key list so that deeper keys always
 * come first.
 */
#include "writer/uninstall_data.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "formats/recorded_path_rules.h"

namespace lading::writer {
namespace {

constexpr size_t kMaxPath = 259;  // the uninstaller's paths live in 260-byte buffers

// The message quotes the offending value so the bad entry can be found.
void Fail(const std::string& what, const std::string& value) {
  throw std::invalid_argument("uninstall data: " + what + ": \"" + value + "\"");
}

void PutU8(Bytes& out, uint8_t v) { out.push_back(v); }
void PutU16(Bytes& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(Bytes& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Writes a 16-bit little-endian length and then the bytes, with no terminator. For an overlong
// string, only its first 40 bytes go into the error text.
void PutCounted(Bytes& out, const std::string& text) {
  if (text.size() > 0xFFFF) Fail("string longer than 65535 bytes", text.substr(0, 40));
  if (text.find('\0') != std::string::npos) Fail("string with a NUL byte", text);
  PutU16(out, static_cast<uint16_t>(text.size()));
  out.insert(out.end(), text.begin(), text.end());
}

// Accepts a drive form such as "C:\Bench" (or the bare "C:") or a UNC form starting "\\", as long
// as it is at most 259 bytes. "\Bench" and "Bench" fail.
bool IsAbsolute(const std::string& folder) {
  bool drive = folder.size() >= 2 && folder[1] == ':' &&
               ((folder[0] >= 'A' && folder[0] <= 'Z') || (folder[0] >= 'a' && folder[0] <= 'z'));
  bool unc = folder.size() > 2 && folder[0] == '\\' && folder[1] == '\\';
  return folder.size() <= kMaxPath && (drive || unc);
}

// Callers test size against kMaxPath before calling this, and || short-circuits, so the cast never
// truncates.
uint32_t Length(const std::string& text) { return static_cast<uint32_t>(text.size()); }

void CheckRecordFolder(const std::string& folder) {
  if (folder.size() > kMaxPath || !IsSafeRecordedFolder(folder.data(), Length(folder)))
    Fail("folder is neither \".\", \".\\sub\" nor absolute, or has a \".\" or \"..\" part",
         folder);
}

void CheckName(const std::string& name, bool mayBeEmpty) {
  if (name.size() > kMaxPath || !IsSafeRecordedName(name.data(), Length(name), mayBeEmpty))
    Fail("not a file name", name);
}

// Rejecting a leading, trailing or doubled backslash means every component is non-empty.
// "Software\Vendor" passes, while "Software\\Vendor" and "\Software" fail.
void CheckKeyPath(const std::string& key) {
  if (key.empty() || key.size() > kMaxPath || key.front() == '\\' || key.back() == '\\' ||
      key.find("\\\\") != std::string::npos)
    Fail("not a registry key path", key);
}

uint32_t Count(size_t n) {
  if (n > 0xFFFFFFFFu) throw std::invalid_argument("uninstall data: too many records");
  return static_cast<uint32_t>(n);
}

}  // namespace

// The header is u16 id, u16 zero and u32 data size, all little-endian: 8 bytes. The reader finds
// the next section from the size.
Bytes EncodeUninstallSection(uint16_t id, const Bytes& data) {
  Bytes out;
  PutU16(out, id);
  PutU16(out, 0);
  PutU32(out, Count(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  return out;
}

Bytes EncodeUninstallFilesSection(const std::vector<UninstallFileRecord>& files) {
  Bytes data;
  // Only the files and shortcuts sections start with a record count. The key, value and INI
  // sections are bounded by the section size alone.
  PutU32(data, Count(files.size()));
  for (const UninstallFileRecord& f : files) {
    CheckRecordFolder(f.folder);
    // An empty name is allowed here; such a record names the folder itself.
    CheckName(f.name, true);
    PutCounted(data, f.folder);
    PutCounted(data, f.name);
    PutU8(data, f.flags);
  }
  return EncodeUninstallSection(kFilesSection, data);
}

Bytes EncodeUninstallShortcutsSection(const std::vector<UninstallShortcutRecord>& shortcuts) {
  Bytes data;
  PutU32(data, Count(shortcuts.size()));
  for (const UninstallShortcutRecord& s : shortcuts) {
    // Shortcut folders must be absolute and must also pass the relative-folder rules. So "." or
    // ".\sub" is refused even though CheckRecordFolder alone would take it.
    if (!IsAbsolute(s.folder)) Fail("shortcut folder is not absolute", s.folder);
    CheckRecordFolder(s.folder);
    if (s.name.size() > kMaxPath || !IsShortcutFileName(s.name.data(), Length(s.name)))
      Fail("not the name of a .lnk, .pif or .url file", s.name);
    // The depth byte is written as given, without any check, ahead of the folder.
    PutU8(data, s.depth);
    PutCounted(data, s.folder);
    PutCounted(data, s.name);
  }
  return EncodeUninstallSection(kShortcutsSection, data);
}

Bytes EncodeUninstallKeysSection(uint16_t id, const std::vector<UninstallRegistryKey>& keys) {
  // Only these two ids select whole-tree or only-when-empty removal, and any other id throws.
  if (id != kRegistryKeysSection && id != kEmptyRegistryKeysSection)
    throw std::invalid_argument("uninstall data: not a registry key section id");
  Bytes data;
  for (const UninstallRegistryKey& k : keys) {
    CheckKeyPath(k.key);
    if (!IsRemovableRegistryKey(k.root, k.key.data(), Length(k.key)))
      Fail("key names a top-level or a Windows key", k.key);
    PutU32(data, k.root);
    PutCounted(data, k.key);
  }
  return EncodeUninstallSection(id, data);
}

Bytes EncodeUninstallValuesSection(const std::vector<UninstallRegistryValue>& values) {
  Bytes data;
  for (const UninstallRegistryValue& v : values) {
    CheckKeyPath(v.key);
    // A key without a backslash is a first-level key, and values there are refused.
    if (v.key.find('\\') == std::string::npos) Fail("a value's key must be two levels deep", v.key);
    // An empty name is accepted and stands for the key's default value.
    if (v.name.size() > kMaxPath || v.name.find('\0') != std::string::npos) Fail("not a value name", v.name);
    PutU32(data, v.root);
    PutCounted(data, v.key);
    PutCounted(data, v.name);
  }
  return EncodeUninstallSection(kRegistryValuesSection, data);
}

Bytes EncodeUninstallIniSection(const std::vector<UninstallIniEntry>& entries) {
  Bytes data;
  for (const UninstallIniEntry& e : entries) {
    // An empty folder skips the folder check but is still written below as a zero-length string.
    if (!e.folder.empty()) CheckRecordFolder(e.folder);
    CheckName(e.name, false);
    // Section and key must both be non-empty and NUL-free, and at most 259 bytes.
    for (const std::string* text : {&e.section, &e.key})
      if (text->empty() || text->size() > kMaxPath || text->find('\0') != std::string::npos)
        Fail("not an INI section or key", *text);
    for (const std::string* text : {&e.folder, &e.name, &e.section, &e.key}) PutCounted(data, *text);
  }
  return EncodeUninstallSection(kIniEntriesSection, data);
}

// Texts are only checked by PutCounted, so empty texts are written as zero-length strings.
Bytes EncodeUninstallTextsSection(const UninstallerTexts& texts) {
  Bytes data;
  // In the order of the kText... positions.
  for (const std::string* t : {&texts.caption, &texts.question, &texts.done, &texts.restart,
                               &texts.damaged})
    PutCounted(data, *t);
  return EncodeUninstallSection(kTextsSection, data);
}

Bytes EncodeUninstallKeyNameSection(const std::string& productName) {
  // The product name is held to the same rules as a key path, so it cannot start or end with a
  // backslash or contain an empty component.
  CheckKeyPath(productName);
  Bytes data;
  PutCounted(data, productName);
  return EncodeUninstallSection(kUninstallKeySection, data);
}

// The end record has the same shape as a section header, but with the end id, its flags and a zero
// size.
Bytes EncodeUninstallEndRecord() {
  Bytes out;
  PutU16(out, kEndRecordId);
  PutU16(out, kEndRecordFlags);
  PutU32(out, 0);
  return out;
}

// Copies the program and appends the 8-byte end record after it.
Bytes UninstallerChunkContent(const Bytes& program) {
  Bytes out = program;
  Bytes end = EncodeUninstallEndRecord();
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

// Sections go out in a fixed order: values, INI entries, keys, empty keys, texts, Uninstall key
// name. Empty lists and absent texts produce no section at all.
Bytes EncodeUninstallLanguageData(const UninstallLanguageData& language) {
  Bytes out;
  auto append = [&out](const Bytes& section) { out.insert(out.end(), section.begin(), section.end()); };
  if (!language.values.empty()) append(EncodeUninstallValuesSection(language.values));
  if (!language.iniEntries.empty()) append(EncodeUninstallIniSection(language.iniEntries));
  if (!language.keys.empty()) append(EncodeUninstallKeysSection(kRegistryKeysSection, language.keys));
  if (!language.emptyKeys.empty())
    append(EncodeUninstallKeysSection(kEmptyRegistryKeysSection, language.emptyKeys));
  if (language.texts) append(EncodeUninstallTextsSection(*language.texts));
  if (!language.uninstallKeyName.empty()) append(EncodeUninstallKeyNameSection(language.uninstallKeyName));
  return out;
}

Bytes EncodeUninstallGroup(const UninstallGroup& group) {
  // The files section is written even for an empty list, as a count of zero.
  Bytes out = EncodeUninstallFilesSection(group.files);
  if (!group.shortcuts.empty()) {
    Bytes shortcuts = EncodeUninstallShortcutsSection(group.shortcuts);
    out.insert(out.end(), shortcuts.begin(), shortcuts.end());
  }
  Bytes language = EncodeUninstallLanguageData(group.language);
  out.insert(out.end(), language.begin(), language.end());
  return out;
}

Bytes EncodeUninstallLog(const std::vector<UninstallGroup>& groups) {
  Bytes out;
  for (const UninstallGroup& g : groups) {
    Bytes group = EncodeUninstallGroup(g);
    out.insert(out.end(), group.begin(), group.end());
  }
  Bytes end = EncodeUninstallEndRecord();
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

// For example, key "Software\Vendor\Product" with emptyParents 2 adds the key to keys. Walking up,
// it adds "Software\Vendor" to emptyKeys if IsRemovableRegistryKey accepts it. At "Software" that
// check refuses, so the loop stops, and the number of parents added is often fewer than asked.
void AddProductKey(UninstallLanguageData& language, uint32_t root, const std::string& key,
                   unsigned emptyParents) {
  CheckKeyPath(key);
  language.keys.push_back({root, key});
  std::string parent = key;
  for (unsigned i = 0; i < emptyParents; ++i) {
    size_t cut = parent.rfind('\\');
    // Once no backslash is left, there is no parent to remove.
    if (cut == std::string::npos) break;
    parent.resize(cut);
    // First-level keys and Windows' own ("Software\Microsoft") are never listed.
    if (!IsRemovableRegistryKey(root, parent.data(), Length(parent))) break;
    language.emptyKeys.push_back({root, parent});
  }
}

void AddProductValue(UninstallLanguageData& language, uint32_t root, const std::string& key,
                     const std::string& name) {
  // The value is queued unchecked; its key and name are validated only when the values section is
  // encoded.
  language.values.push_back({root, key, name});
  // Keys below Software\Microsoft are Windows' (the Run key, say) even when a product's value
  // was the last one in them: they stay.
  std::string lower = key;
  // The prefix test is case-insensitive, so "SOFTWARE\Microsoft\..." is caught as well.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  if (lower.rfind("software\\microsoft\\", 0) == 0) return;
  // Deepest first, each key once, whichever value named it first.
  std::vector<UninstallRegistryKey> chain;
  // Walks upward from the value's key and stops at the first key IsRemovableRegistryKey refuses.
  // "Software\Vendor\Product" can yield [Software\Vendor\Product, Software\Vendor].
  for (std::string parent = key; IsRemovableRegistryKey(root, parent.data(), Length(parent));) {
    chain.push_back({root, parent});
    size_t cut = parent.rfind('\\');
    if (cut == std::string::npos) break;
    parent.resize(cut);
  }
  for (const UninstallRegistryKey& k : chain) {
    bool listed = false;
    // A linear scan on root and exact key text, so a second value under the same key adds nothing
    // new.
    for (const UninstallRegistryKey& e : language.emptyKeys) listed |= e.root == k.root && e.key == k.key;
    if (!listed) language.emptyKeys.push_back(k);
  }
  auto depth = [](const UninstallRegistryKey& k) { return std::count(k.key.begin(), k.key.end(), '\\'); };
  // Sorting by backslash count puts deeper keys first: "A\B\C" (2) goes ahead of "A\B" (1).
  // stable_sort keeps earlier insertion order among equal depths. The sort also reorders entries
  // that AddProductKey added.
  std::stable_sort(language.emptyKeys.begin(), language.emptyKeys.end(),
                   [&depth](const UninstallRegistryKey& a, const UninstallRegistryKey& b) { return depth(a) > depth(b); });
}

// All five texts are non-empty, so every message is switched on.
UninstallerTexts EnglishUninstallerTexts(const std::string& productName) {
  return UninstallerTexts{
      "Uninstall " + productName,
      "Do you want to remove " + productName + " and all of its components?",
      productName + " was removed from your computer.",
      "Some files of " + productName + " are in use. They will be removed when Windows restarts.",
      "The uninstall information of " + productName + " is damaged. Nothing was removed.",
  };
}

}  // namespace lading::writer
