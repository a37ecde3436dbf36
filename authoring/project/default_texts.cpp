#include "project/default_texts.h"

#include <vector>

namespace lading::authoring {
namespace {

struct Section {
  int number;
  std::vector<const char*> texts;
};

// Page sections: 0 title, 1 subtitle, 2-5 paragraphs, then the page's own indices.
const std::vector<Section> kEnglish = {
    {0, {"Welcome to {product} Setup",
         "This wizard installs {product} {version} on your computer.",
         "It is recommended that you close all other programs before you continue.",
         "Click Next to continue, or Cancel to leave Setup.", "", ""}},
    {1, {"Information", "Please read the following before you continue.", "", "", "", ""}},
    {2, {"Licence Agreement", "Please read the following important information before you continue.",
         "Please read the licence agreement below. You must accept its terms before Setup continues.", "",
         "I &accept the agreement", "I &do not accept the agreement"}},
    {3, {"Destination Folder", "Where should {product} be installed?",
         "Setup will install {product} into the following folder.",
         "To install into a different folder, type its name or click ... to choose it.", "", "",
         "Space required:", "Space available:", "%d MB"}},
    {4, {"Ready to Install", "Setup is ready to install {product}.",
         "Setup has everything it needs to install {product} on your computer.",
         "{product} will be installed into:\r\n%s\r\n\r\nClick Install to begin.", "", ""}},
    {5, {"Installing", "Please wait while {product} is installed.", "Installing:",
         "Setup is copying the files of {product}.", "Downloading",
         "Setup is downloading the files of {product}."}},
    {6, {"Setup Complete", "{product} has been installed.",
         "Setup has finished installing {product} on your computer.",
         "Click Finish to leave Setup.", "", "Setup could not complete:\r\n%s",
         "&Run {product}", "&Start {product} now", "Windows must be restarted to complete "
         "the installation of {product}. Restart now?", ""}},
    {7, {"{product} Setup",
         "Choose the destination folder:",
         "", "",
         "Checking the destination folder...",
         "The destination folder is not valid. Please choose another one.",
         "The destination folder does not exist. Create it?",
         "Some files to be replaced are write-protected. Overwrite them?",
         "", "",
         "The file %s is in use. Close the program that uses it and try again.",
         "There is not enough disk space. Continue anyway?",
         "Not enough memory to continue.",
         "The installation is in progress. Do you really want to stop it?",
         "Setup is not finished. Do you really want to leave?",
         "Setup did not complete.",
         "The file %s cannot be opened.",
         "The file %s cannot be created.",
         "The file %s is damaged or cannot be read.",
         "The file %s cannot be written.",
         "The disk is full.",
         "The checksum of %s is wrong; the file cannot be installed.",
         "Access to the file %s was denied.",
         "Updated", "Removed", "Installed", "Cannot remove", "Cannot replace",
         "Please insert disk %d and click OK.",
         "The installed file %s is newer than the one in this setup. Overwrite it?",
         "The installed file %s is in another language. Overwrite it?",
         "The setup data is damaged: %s",
         "The data of %s is damaged. Install it anyway?",
         "Run %s now?",
         "View %s now?",
         "A file that this setup requires is missing."}},
    {8, {"< &Back", "&Next >", "Cancel", "&Install", "", "&Stop", "&Restart"}},
    {10, {"Language", "Choose the language of this setup.",
          "Please choose the language to use during the installation.", "", "", ""}},
};

}  // namespace

TextTable DefaultTexts(const std::string& language) {
  TextTable table;
  if (language != "english") return table;
  for (const Section& section : kEnglish)
    for (size_t i = 0; i < section.texts.size(); ++i)
      table[{section.number, static_cast<int>(i)}] = section.texts[i];
  return table;
}

void SubstituteProductNames(TextTable* texts, const std::string& product, const std::string& version) {
  // Without a version, "{product} {version} on" must not leave two spaces behind.
  const std::pair<const char*, const std::string*> names[] = {
      {"{product}", &product}, {version.empty() ? " {version}" : "{version}", &version}, {"{version}", &version}};
  for (auto& entry : *texts) {
    std::string& text = entry.second;
    for (const auto& [placeholder, value] : names) {
      std::string key = placeholder;
      for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value->size()))
        text.replace(at, key.size(), *value);
    }
  }
}

}  // namespace lading::authoring
