#include "builder/code_page_project.h"

#include <algorithm>
#include <string>

#include "builder/build_package.h"
#include "platform/code_page.h"

namespace lading::authoring {
namespace {

class Converter {
 public:
  explicit Converter(uint32_t codePage) : codePage_(codePage) {}
  void operator()(std::string& text, const std::string& what, int line = 0) const {
    std::optional<std::string> converted = Utf8ToCodePage(text, codePage_);
    if (!converted)
      throw BuildError(what + " \"" + text + "\" has characters that code page " +
                       std::to_string(codePage_) +
                       " cannot hold (set code_page of the language to one that can)", line);
    text = *converted;
  }
  void operator()(std::optional<std::string>& text, const std::string& what) const {
    if (text) (*this)(*text, what);
  }

 private:
  uint32_t codePage_;
};

void ConvertLanguage(ProjectLanguage& lang, const Converter& convert) {
  std::string of = " of language " + lang.name;
  for (auto& [key, text] : lang.texts)
    convert(text, "text " + std::to_string(key.first) + "." + std::to_string(key.second) + of);
  convert(lang.productName, "product_name" + of);
  convert(lang.defaultFolder, "folder" + of);
  convert(lang.name, "the name of language");
  for (auto& [name, text] : lang.uninstallerTexts) convert(text, "uninstaller_texts." + name + of);
}

}  // namespace

uint32_t CodePageOf(const ProjectLanguage& language) {
  return language.codePage ? language.codePage : DefaultCodePage(language.languageId);
}

Project InCodePageOf(const Project& original, size_t language) {
  Project p = original;
  Converter convert(CodePageOf(p.languages.at(language)));
  convert(p.productName, "product name");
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
  for (auto& [root, key] : p.removeKeysOnUninstall) convert(key, "uninstall key");
  convert(p.look.backgroundTitle.text, "look.background_title.text");
  ConvertLanguage(p.languages[language], convert);
  for (ProjectFile& f : p.files) {
    // A file of other languages only is not in this language's table.
    if (!f.languages.empty() &&
        std::find(f.languages.begin(), f.languages.end(), static_cast<int>(language)) == f.languages.end())
      continue;
    convert(f.packageName, "the installed name", f.line);
    convert(f.customFolder, "custom_folder", f.line);
    convert(f.runArguments, "run arguments", f.line);
    for (std::string* text : {&f.shortcutFolders, &f.menuShortcutName, &f.menuShortcutArguments,
                              &f.menuShortcutIcon, &f.desktopShortcutName, &f.desktopShortcutArguments,
                              &f.desktopShortcutIcon})
      convert(*text, "shortcuts", f.line);
  }
  for (ProjectIniEntry& e : p.iniEntries)
    for (std::string* text : {&e.file, &e.section, &e.key, &e.value}) convert(*text, "ini entry", e.line);
  for (ProjectRegistryEntry& e : p.registryEntries)
    for (std::string* text : {&e.key, &e.name, &e.data}) convert(*text, "registry entry", e.line);
  for (ProjectFileEdit& e : p.fileEdits)
    for (std::string* text : {&e.file, &e.text, &e.after}) convert(*text, "file edit", e.line);
  return p;
}

}  // namespace lading::authoring
