#include "project/placeholders.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

#include "formats/folder_variable_names.h"

namespace lading::authoring {
namespace {

bool NameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool NamePart(char c) { return NameStart(c) || (c >= '0' && c <= '9'); }

// The length of the placeholder name at `text[at]` (just after "{") up to its "}", or 0 when
// the braces do not hold a name.
size_t NameLength(const std::string& text, size_t at) {
  if (at >= text.size() || !NameStart(text[at])) return 0;
  size_t end = at;
  while (end < text.size() && NamePart(text[end])) ++end;
  return end < text.size() && text[end] == '}' ? end - at : 0;
}

bool EqualNoCase(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

}  // namespace

std::optional<std::string> ExpandPlaceholders(const std::string& text, const PlaceholderValues& values,
                                              std::string* unknown, const char* const* keep) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    size_t length = text[at] == '{' ? NameLength(text, at + 1) : 0;
    if (!length) {
      out += text[at++];
      continue;
    }
    std::string name = text.substr(at + 1, length);
    bool kept = false;
    for (const char* const* k = keep; k && *k; ++k) kept = kept || name == *k;
    auto value = values.find(name);
    if (kept) {
      out += text.substr(at, length + 2);
    } else if (value == values.end()) {
      if (unknown) *unknown = name;
      return std::nullopt;
    } else {
      if (value->second.empty() && !out.empty() && out.back() == ' ') out.pop_back();
      out += value->second;
    }
    at += length + 2;
  }
  return out;
}

std::string UnknownFolderVariable(const std::string& text, bool parentAllowed) {
  // As the engine reads them: a token runs from one "#" to the next, and scanning resumes
  // after its closing "#"; a lone "#" at the end is plain text.
  for (size_t open = text.find('#'); open != std::string::npos; open = text.find('#', open)) {
    size_t close = text.find('#', open + 1);
    if (close == std::string::npos) break;
    std::string token = text.substr(open, close - open + 1);
    bool known = parentAllowed && EqualNoCase(token, "#parent#");
    for (const char* name : kFolderVariableNames) known = known || EqualNoCase(token, name);
    if (!known) return token;
    open = close + 1;
  }
  return "";
}

std::string FolderVariableNames() {
  std::string all;
  for (const char* name : kFolderVariableNames) all += (all.empty() ? "" : ", ") + std::string(name);
  return all;
}

size_t EditDistance(const std::string& a, const std::string& b) {
  // Damerau-Levenshtein over three rows: a swap of two neighbours ("pubisher") counts as one.
  std::vector<size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        current[j] = std::min(current[j], before[j - 2] + 1);
    }
    before.swap(previous);
    previous.swap(current);
  }
  return previous[b.size()];
}

}  // namespace lading::authoring
