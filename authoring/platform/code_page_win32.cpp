/*
 * Converts text between UTF-8 and Windows code pages by way of UTF-16 with the Win32 API. Both
 * directions return ASCII input unchanged, decode to wide characters with ToWide, then encode.
 * Each conversion calls the API twice: first with no buffer to get the length, then to fill a
 * buffer of that size. Any failing step gives nothing.
 */
#include <windows.h>

#include "platform/code_page.h"

namespace lading::authoring {
namespace {

std::optional<std::wstring> ToWide(const std::string& text, UINT codePage) {
  int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(),
                              static_cast<int>(text.size()), nullptr, 0);
  // With MB_ERR_INVALID_CHARS, bytes that are not valid in `codePage` make the call return 0, so
  // they are refused here rather than turned into replacement characters.
  if (n <= 0) return std::nullopt;
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), n);
  return wide;
}

}  // namespace

// Best-fit mapping would turn a character the code page lacks into a look-alike (or "?")
// without a word; refusing it lets the publisher choose the right code page instead.
std::optional<std::string> Utf8ToCodePage(const std::string& text, uint32_t codePage) {
  if (IsAscii(text)) return text;
  std::optional<std::wstring> wide = ToWide(text, CP_UTF8);
  if (!wide) return std::nullopt;
  BOOL usedDefault = FALSE;
  int n = WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide->data(),
                              static_cast<int>(wide->size()), nullptr, 0, nullptr, &usedDefault);
  // usedDefault is set when some character had to become the code page's default character,
  // meaning it has no form there.
  if (n <= 0 || usedDefault) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, wide->data(), static_cast<int>(wide->size()),
                      out.data(), n, nullptr, &usedDefault);
  if (usedDefault) return std::nullopt;
  return out;
}

std::optional<std::string> CodePageToUtf8(const std::string& bytes, uint32_t codePage) {
  if (IsAscii(bytes)) return bytes;
  std::optional<std::wstring> wide = ToWide(bytes, codePage);
  if (!wide) return std::nullopt;
  // CP_UTF8 takes no flags and no default-character pointers, so both are passed as 0 and null.
  int n = WideCharToMultiByte(CP_UTF8, 0, wide->data(), static_cast<int>(wide->size()), nullptr, 0,
                              nullptr, nullptr);
  if (n <= 0) return std::nullopt;
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide->data(), static_cast<int>(wide->size()), out.data(), n,
                      nullptr, nullptr);
  return out;
}

}  // namespace lading::authoring
