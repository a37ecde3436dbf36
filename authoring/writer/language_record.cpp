/*
 * Encodes a LanguageRecord as a zeroed fixed block followed by variable texts. The fixed block
 * holds the flags, the folder root and the page sequence with its end marker, plus one u32 offset
 * slot for each header text and each section. Every present text or section is appended in order,
 * and its offset is its position from the record's start. Absent ones leave offset 0.
 */
#include "writer/language_record.h"

#include <stdexcept>

#include "formats/package_format.h"

namespace lading::writer {

Bytes EncodeLanguageRecord(const LanguageRecord& r) {
  // The test uses >= because the end marker takes one of the kPageSequenceSize slots, so the
  // sequence itself may fill all but one.
  if (r.pageSequence.size() >= kPageSequenceSize)
    throw std::invalid_argument("a page sequence holds at most 14 pages");
  Bytes out(kLanguageRecordFixedSize, 0);
  // languageFlags is stored low byte first, written byte by byte.
  out[kLanguageFlagsAt] = static_cast<uint8_t>(r.languageFlags);
  out[kLanguageFlagsAt + 1] = static_cast<uint8_t>(r.languageFlags >> 8);
  SetU32(out, kWizardFlagsAt, r.wizardFlags);
  SetU32(out, kFolderKeyRootAt, r.folderKeyRoot);
  for (size_t i = 0; i < r.pageSequence.size(); ++i) out[kPageSequenceAt + i] = r.pageSequence[i];
  out[kPageSequenceAt + r.pageSequence.size()] = kPageSequenceEnd;
  const std::pair<uint32_t, const std::optional<std::string>*> texts[] = {
      {kProductNameOffsetAt, &r.productName},           {kLanguageNameOffsetAt, &r.languageName},
      {kDefaultFolderOffsetAt, &r.defaultFolder},       {kFolderKeyOffsetAt, &r.folderKey},
      {kFolderValueOffsetAt, &r.folderValue},           {kFolderIniFileOffsetAt, &r.folderIniFile},
      {kFolderIniSectionOffsetAt, &r.folderIniSection}, {kFolderIniKeyOffsetAt, &r.folderIniKey},
  };
  for (const auto& [fieldAt, text] : texts) {
    // Only an absent optional is skipped; a present but empty text still gets a nonzero offset.
    if (!*text) continue;
    SetU32(out, fieldAt, SizeField(out.size()));
    PutText(out, **text);
  }
  for (size_t section = 0; section < r.sections.size(); ++section) {
    if (!r.sections[section]) continue;
    const TextSection& strings = *r.sections[section];
    // The count is stored as a u16, so larger sections cannot be represented.
    if (strings.size() > 0xFFFF)
      throw std::invalid_argument("a text section holds at most 65535 texts");
    SetU32(out, kLanguageSectionOffsetsAt + 4 * section, SizeField(out.size()));
    PutU16(out, static_cast<uint16_t>(strings.size()));
    for (const std::string& s : strings) PutText(out, s);
  }
  return out;
}

}  // namespace lading::writer
