// LanguageRecord: one language's settings, page sequence and 13 text sections.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "writer/bytes.h"

namespace lading::writer {

using TextSection = std::vector<std::string>;

struct LanguageRecord {
  uint16_t languageFlags = 0;
  uint32_t wizardFlags = 0;
  // Absent texts are stored as offset 0; an empty text is stored as a NUL.
  std::optional<std::string> productName;
  std::optional<std::string> languageName;
  std::optional<std::string> defaultFolder;
  uint32_t folderKeyRoot = 1;  // 0 HKCR, 1 HKCU, 2 HKLM, 3 HKU
  std::optional<std::string> folderKey;
  std::optional<std::string> folderValue;
  std::optional<std::string> folderIniFile;
  std::optional<std::string> folderIniSection;
  std::optional<std::string> folderIniKey;
  std::vector<uint8_t> pageSequence;  // PageIds, at most 14; the 0xFF end is added
  std::array<std::optional<TextSection>, 13> sections;
};

// Fixed part (138 bytes), then the header texts in field order, then the present sections.
Bytes EncodeLanguageRecord(const LanguageRecord& record);

}  // namespace lading::writer
