/*
 * Produces a copy of a project whose texts for one language's records are in that language's code
 * page. InCodePageOf copies the project and passes each such text through a Converter bound to
 * that language, which replaces the text in place or throws a BuildError at the place where the
 * text's key was written. ConvertLanguage does the same for the language's own block. Files
 * limited to other languages are left as they are.
 */
#include "builder/code_page_project.h"

#include <algorithm>
#include <string>

#include "builder/build_package.h"
#include "platform/code_page.h"

namespace lading::authoring {
namespace {

// Turns texts into one language's code page; a text that does not fit is reported at the
// key it was written under, naming the language.
class Converter {
 public:
  // The code page is worked out once for each Converter, and at() rejects a language number the
  // project does not have.
  Converter(const Project& p, size_t language)
      : project_(p), language_(language), codePage_(CodePageOf(p.languages.at(language))) {}
  // `key` is the text's key path; `line` the line of an entry whose key path is not kept.
  void operator()(std::string& text, const std::string& key, int line = 0) const {
    // An empty optional means some character has no form in the code page, so the build stops
    // before the text is assigned.
    std::optional<std::string> converted = Utf8ToCodePage(text, codePage_);
    if (!converted) {
      // Entries whose key path is not kept pass a descriptive key such as "ini entry" together
      // with their own line. That line replaces the one PlaceOf found, and the file stays.
      SourcePlace place = project_.PlaceOf(key);
      if (line) place.line = line;
      throw BuildError(place, key,
                       "\"" + text + "\" has characters that code page " + std::to_string(codePage_) +
                           " of language " + std::to_string(language_) + " (" + project_.languages[language_].name +
                           ") cannot hold (set code_page of that language to one that can)");
    }
    text = *converted;
  }
  void operator()(std::optional<std::string>& text, const std::string& key) const {
    if (text) (*this)(*text, key);
  }

 private:
  // Refers to the unconverted project, so places and the language name in messages come from the
  // UTF-8 original. It must outlive the Converter.
  const Project& project_;
  size_t language_;
  uint32_t codePage_;
};

void ConvertLanguage(ProjectLanguage& lang, const std::string& at, const Project& p, const Converter& convert) {
  // Each text is reported at a key built from its pair of numbers, such as language[2].texts.3.7.
  for (auto& [key, text] : lang.texts)
    convert(text, at + ".texts." + std::to_string(key.first) + "." + std::to_string(key.second));
  convert(lang.productName, at + ".product_name");
  // The folder is the language's own, else install.folder with its product name.
  convert(lang.defaultFolder, p.places.count(at + ".folder") ? at + ".folder" : "install.folder");
  convert(lang.name, at + ".name");
  for (auto& [name, text] : lang.uninstallerTexts) convert(text, at + ".uninstaller_texts." + name);
}

}  // namespace

// A code_page of 0 means none was set, so the default for the language id is used.
uint32_t CodePageOf(const ProjectLanguage& language) {
  return language.codePage ? language.codePage : DefaultCodePage(language.languageId);
}

Project InCodePageOf(const Project& original, size_t language) {
  // The caller's project keeps its UTF-8 texts, because only this copy is changed.
  Project p = original;
  Converter convert(original, language);
  convert(p.productName, "product.name");
  convert(p.productVersion, "product.version");
  convert(p.publisher, "product.publisher");
  convert(p.productUrl, "product.url");
  convert(p.helpUrl, "product.help_url");
  convert(p.displayIcon, "product.display_icon");
  convert(p.defaultFolder, "install.folder");
  convert(p.requiredFile, "install.required_file");
  if (p.folderRegistry) {
    convert(p.folderRegistry->key, "install.folder_registry.key");
    convert(p.folderRegistry->value, "install.folder_registry.value");
  }
  if (p.folderIni) {
    convert(p.folderIni->file, "install.folder_ini.file");
    convert(p.folderIni->section, "install.folder_ini.section");
    convert(p.folderIni->key, "install.folder_ini.key");
  }
  if (p.installedKey) {
    convert(p.installedKey->key, "install.installed_key.key");
    convert(p.installedKey->value, "install.installed_key.value");
  }
  // Every key to remove is reported under the one key path uninstall.remove_keys, and the root is
  // not converted.
  for (auto& [root, key] : p.removeKeysOnUninstall) convert(key, "uninstall.remove_keys");
  convert(p.look.backgroundTitle.text, "look.background_title.text");
  // Only the chosen language's block is converted, and the other languages stay in UTF-8.
  ConvertLanguage(p.languages[language], "language[" + std::to_string(language) + "]", original, convert);
  for (ProjectFile& f : p.files) {
    // A file of other languages only is not in this language's table.
    if (!f.languages.empty() &&
        std::find(f.languages.begin(), f.languages.end(), static_cast<int>(language)) == f.languages.end())
      continue;
    convert(f.packageName, "the installed name", f.line);
    convert(f.customFolder, "custom_folder", f.line);
    convert(f.runArguments, "run_arguments", f.line);
    for (std::string* text : {&f.shortcutFolders, &f.menuShortcutName, &f.menuShortcutArguments,
                              &f.menuShortcutIcon, &f.desktopShortcutName, &f.desktopShortcutArguments,
                              &f.desktopShortcutIcon})
      convert(*text, "shortcuts", f.line);
  }
  // Ini, registry and file-edit entries are converted whatever languages the files have.
  for (ProjectIniEntry& e : p.iniEntries)
    for (std::string* text : {&e.file, &e.section, &e.key, &e.value}) convert(*text, "ini entry", e.line);
  for (ProjectRegistryEntry& e : p.registryEntries)
    for (std::string* text : {&e.key, &e.name, &e.data}) convert(*text, "registry entry", e.line);
  for (ProjectFileEdit& e : p.fileEdits)
    for (std::string* text : {&e.file, &e.text, &e.after}) convert(*text, "file edit", e.line);
  return p;
}

}  // namespace lading::authoring
