// The built-in text tables. "{product}" in a text stands for the product name and
// "{version}" for its version; the tool substitutes them when it builds the package.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace lading::authoring {

using TextTable = std::map<std::pair<int, int>, std::string>;

// The table of a built-in language ("english", "german", "french"), or an empty table when
// there is none.
TextTable DefaultTexts(const std::string& language);

// The built-in table for a Windows language id: German and French for their languages of
// every country, English for all others.
std::string DefaultTextsFor(uint16_t languageId);

// Replaces "{product}" and "{version}" in every text.
void SubstituteProductNames(TextTable* texts, const std::string& product, const std::string& version);

}  // namespace lading::authoring
