// The built-in text tables. "{product}" in a text stands for the product name and
// "{version}" for its version; the tool substitutes them when it builds the package.
#pragma once

#include <map>
#include <string>
#include <utility>

namespace lading::authoring {

using TextTable = std::map<std::pair<int, int>, std::string>;

// The table of a built-in language ("english"), or an empty table when there is none.
TextTable DefaultTexts(const std::string& language);

// Replaces "{product}" and "{version}" in every text.
void SubstituteProductNames(TextTable* texts, const std::string& product, const std::string& version);

}  // namespace lading::authoring
