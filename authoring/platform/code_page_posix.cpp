#include <errno.h>
#include <iconv.h>

#include "platform/code_page.h"

namespace lading::authoring {
namespace {

// glibc's iconv knows every Windows ANSI code page as "CP<number>". No transliteration: a
// character without a form in the target is an error, not a silent question mark.
std::optional<std::string> Convert(const std::string& text, const std::string& from,
                                   const std::string& to) {
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  size_t inLeft = text.size();
  char* put = out.data();
  size_t outLeft = out.size();
  size_t rc = iconv(cd, &in, &inLeft, &put, &outLeft);
  if (rc != static_cast<size_t>(-1)) rc = iconv(cd, nullptr, nullptr, &put, &outLeft);
  iconv_close(cd);
  if (rc == static_cast<size_t>(-1) || inLeft != 0) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

}  // namespace

std::optional<std::string> Utf8ToCodePage(const std::string& text, uint32_t codePage) {
  if (IsAscii(text)) return text;
  return Convert(text, "UTF-8", "CP" + std::to_string(codePage));
}

std::optional<std::string> CodePageToUtf8(const std::string& bytes, uint32_t codePage) {
  if (IsAscii(bytes)) return bytes;
  return Convert(bytes, "CP" + std::to_string(codePage), "UTF-8");
}

}  // namespace lading::authoring
