#include "platform/code_page.h"

namespace lading::authoring {

bool IsAscii(const std::string& text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

bool IsAnsiCodePage(uint32_t codePage) {
  switch (codePage) {
    case 874: case 932: case 936: case 949: case 950:
      return true;
    default:
      return codePage >= 1250 && codePage <= 1258;
  }
}

uint32_t DefaultCodePage(uint16_t languageId) {
  uint16_t primary = languageId & 0x3FF;
  uint16_t sub = languageId >> 10;
  switch (primary) {
    case 0x05: case 0x0E: case 0x15: case 0x18: case 0x1B: case 0x1C: case 0x24:
      return 1250;  // Czech, Hungarian, Polish, Romanian, Slovak, Albanian, Slovenian
    case 0x1A:
      return sub == 3 ? 1251 : 1250;  // Serbian in Cyrillic; Croatian, Serbian in Latin
    case 0x02: case 0x19: case 0x22: case 0x23: case 0x2F: case 0x3F: case 0x44:
      return 1251;  // Bulgarian, Russian, Ukrainian, Belarusian, Macedonian, Kazakh, Tatar
    case 0x08: return 1253;  // Greek
    case 0x1F: case 0x2C: return 1254;  // Turkish, Azeri (Latin)
    case 0x0D: return 1255;  // Hebrew
    case 0x01: case 0x20: case 0x29: return 1256;  // Arabic, Urdu, Farsi
    case 0x25: case 0x26: case 0x27: return 1257;  // Estonian, Latvian, Lithuanian
    case 0x2A: return 1258;  // Vietnamese
    case 0x1E: return 874;   // Thai
    case 0x11: return 932;   // Japanese
    case 0x04: return (sub == 2 || sub == 4) ? 936 : 950;  // Chinese: PRC, Singapore; else Big5
    case 0x12: return 949;   // Korean
    default: return 1252;
  }
}

}  // namespace lading::authoring
