/*
 * Resolves a delta file's base. DeltaBaseFile finds it by installed name, lower-casing only ASCII
 * letters. DeltaBaseEntry gives its index in one language's table, where the uninstaller takes
 * entry 0 and each earlier project file in that language takes one.
 */
#include "builder/delta_bases.h"

#include <algorithm>
#include <string>

#include "builder/build_package.h"
#include "formats/package_format.h"

namespace lading::authoring {
namespace {

std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

bool InLanguage(const ProjectFile& f, size_t language) {
  return f.languages.empty() ||
         std::find(f.languages.begin(), f.languages.end(), static_cast<int>(language)) != f.languages.end();
}

}  // namespace

const ProjectFile& DeltaBaseFile(const Project& p, const ProjectFile& f) {
  std::string wanted = Lower(f.deltaBase);
  for (const ProjectFile& base : p.files) {
    if (&base == &f || base.folderEntry || (base.flags & ExternalFile) || Lower(base.packageName) != wanted)
      continue;
    if (!base.deltaBase.empty())
      throw BuildError("delta_base \"" + f.deltaBase + "\" is itself stored as a delta", f.line);
    return base;
  }
  throw BuildError("delta_base \"" + f.deltaBase + "\" names no packed file of the project", f.line);
}

EntryPlace DeltaBaseEntry(const Project& p, const ProjectFile& base, size_t language) {
  size_t in = language;
  // Tries languages from 0 upward. For example, a base only in language 2, asked for in language
  // 0, ends with in = 2.
  for (size_t l = 0; !InLanguage(base, in) && l < p.languages.size(); ++l) in = l;
  uint32_t index = p.includeUninstaller ? 1 : 0;
  for (const ProjectFile& f : p.files) {
    if (&f == &base) break;
    if (InLanguage(f, in)) ++index;
  }
  return {static_cast<uint16_t>(in), index};
}

}  // namespace lading::authoring
