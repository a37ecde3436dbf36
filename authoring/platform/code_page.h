// Texts between UTF-8, in which the project file and every path of the tool are kept, and the
// Windows ANSI code pages in which the engine reads every name and text of a package.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace lading::authoring {

// True when every byte is 7-bit ASCII, which every ANSI code page and UTF-8 share.
bool IsAscii(const std::string& text);

// `text` (UTF-8) in Windows code page `codePage` (1252, 1251, 932, ...); nothing when a
// character has no form there or the code page is unknown. ASCII passes unchanged.
std::optional<std::string> Utf8ToCodePage(const std::string& text, uint32_t codePage);

// Bytes of code page `codePage` as UTF-8; nothing when they are not valid there.
std::optional<std::string> CodePageToUtf8(const std::string& bytes, uint32_t codePage);

// True for the code pages that Windows uses as a system's ANSI code page.
bool IsAnsiCodePage(uint32_t codePage);

// The ANSI code page Windows uses for a language id: Western European unless the language is
// written in another script (Cyrillic 1251, Greek 1253, Japanese 932, ...).
uint32_t DefaultCodePage(uint16_t languageId);

}  // namespace lading::authoring
