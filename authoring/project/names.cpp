/*
 * Translates the words a project file uses into the package format's numbers, and some numbers
 * back into words for messages. Each vocabulary is a fixed table of name and value. Lookups walk
 * it in order and take the first match, reverse lookups take the first name with the value, and
 * Names joins a table's names for error text. File flags are FlagBits, a pair of a flags word and
 * a fileOptions word, and DescribeFileFlags renders both words as one comma-separated list.
 */
#include "project/names.h"

#include <utility>

#include "formats/package_format.h"

namespace lading::authoring {
namespace {

struct Named {
  const char* name;
  uint32_t value;
};

// Each root has a short and a long name. RegistryRootIndex compares them ignoring case, so hklm
// and HKLM both match.
const Named kRoots[] = {{"HKCR", kRootClassesRoot},  {"HKEY_CLASSES_ROOT", kRootClassesRoot},
                        {"HKCU", kRootCurrentUser},  {"HKEY_CURRENT_USER", kRootCurrentUser},
                        {"HKLM", kRootLocalMachine}, {"HKEY_LOCAL_MACHINE", kRootLocalMachine},
                        {"HKU", kRootUsers},         {"HKEY_USERS", kRootUsers}};

// The numbers are the block numbers of the text tables. Both spellings map to 2, and PageName
// returns the first one, licence.
const Named kPages[] = {{"welcome", 0}, {"information", 1}, {"licence", 2}, {"license", 2},
                        {"folder", 3},  {"confirm", 4},     {"progress", 5}, {"finish", 6},
                        {"language", 10}};

const Named kDestinations[] = {{"install", DestinationInstallTree},
                               {"windows", DestinationWindows},
                               {"shared-system", DestinationSharedSystem},
                               {"fonts", DestinationFonts},
                               {"install-flat", DestinationInstallFolder},
                               {"desktop", DestinationUserDesktop},
                               {"common-desktop", DestinationCommonDesktop},
                               {"temp", DestinationTemp},
                               {"custom", DestinationCustom},
                               {"documents", DestinationDocumentsTree},
                               {"appdata", DestinationAppDataTree}};

struct NamedFlag {
  const char* name;
  FlagBits bits;
};

// Three names set SelfRegister in the flags word; registry-import and type-library differ only in
// their fileOptions bit. Names are matched exactly, case included.
const NamedFlag kFlags[] = {
    {"replace-at-once", {lading::ReplaceAtOnce, 0}},  {"check-version", {lading::CheckVersion, 0}},
    {"check-language", {lading::CheckLanguage, 0}},   {"system-component", {lading::SystemComponent, 0}},
    {"external", {lading::ExternalFile, 0}},          {"only-if-absent", {lading::OnlyIfAbsent, 0}},
    {"no-uninstall", {lading::NoUninstall, 0}},       {"source-resident", {lading::SourceResident, 0}},
    {"shared", {lading::SharedFile, 0}},              {"screen-saver", {lading::ScreenSaver, 0}},
    {"self-register", {lading::SelfRegister, 0}},     {"registry-import", {lading::SelfRegister, lading::RegistryFileImport}},
    {"type-library", {lading::SelfRegister, lading::TypeLibrary}},
};

// `register` of [[files]]: how Windows is told of the installed file. A font is a file of the
// Fonts folder and has no bits of its own.
const NamedFlag kRegistrations[] = {
    {"library", {lading::SelfRegister, 0}},
    {"type-library", {lading::SelfRegister, lading::TypeLibrary}},
    {"registry-script", {lading::SelfRegister, lading::RegistryFileImport}},
    {"font", {0, 0}},
    {"screen-saver", {lading::ScreenSaver, 0}}};

// When a file runs after installation (bits 24 to 26 of the flags) and how.
const Named kRunPhases[] = {{"after-install", lading::RunAfterFilesInstalled},
                            {"finish-page", lading::RunOnFinishPage},
                            {"setup-end", lading::RunAtSetupEnd},
                            {"on-request", lading::RunOnRequest}};
const Named kRunOptions[] = {{"document", lading::RunAsDocument}, {"wait", lading::RunAndWait},
                             {"delete-after", lading::DeleteAfterRun}, {"ask", lading::AskBeforeRun},
                             {"after-restart", lading::RunAfterRestart}};

const Named kPlatforms[] = {{"win95", PlatformWin95}, {"win98", PlatformWin98},
                            {"winme", PlatformWinMe}, {"nt4", PlatformNT4},
                            {"win2000", PlatformWin2000}, {"winxp", PlatformWinXP}};

template <size_t N>
std::optional<uint32_t> Find(const Named (&table)[N], const std::string& name, bool ignoreCase) {
  for (const Named& n : table) {
    std::string a = n.name, b = name;
    if (ignoreCase)
      for (auto* s : {&a, &b})
        for (char& c : *s) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (a == b) return n.value;
  }
  return std::nullopt;
}

// The names of a table, as an error message lists them.
template <typename Entry, size_t N>
std::string Names(const Entry (&table)[N]) {
  std::string all;
  // For example, kRunPhases gives "after-install, finish-page, setup-end, on-request".
  for (const Entry& e : table) all += (all.empty() ? "" : ", ") + std::string(e.name);
  return all;
}

template <size_t N>
std::optional<FlagBits> FindBits(const NamedFlag (&table)[N], const std::string& name) {
  for (const NamedFlag& f : table)
    if (name == f.name) return f.bits;
  return std::nullopt;
}

}  // namespace

std::optional<uint32_t> RegistryRootIndex(const std::string& name) { return Find(kRoots, name, true); }

// Names are exact and case-sensitive; any other name gives nullopt.
std::optional<Compression> CompressionByName(const std::string& name) {
  if (name == "zlib") return Compression::Zlib;
  if (name == "bzip2") return Compression::Bzip2;
  if (name == "smallest") return Compression::Smallest;
  if (name == "zlib-max") return Compression::ZlibMax;
  return std::nullopt;
}

// Page names are case-sensitive, unlike registry roots.
std::optional<uint8_t> PageIdByName(const std::string& name) {
  auto v = Find(kPages, name, false);
  if (!v) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

std::string PageName(uint8_t id) {
  for (const Named& n : kPages)
    if (n.value == id) return n.name;
  // An id with no name, such as 7, prints as "page 7".
  return "page " + std::to_string(id);
}

std::optional<uint32_t> DestinationKindByName(const std::string& name) {
  return Find(kDestinations, name, false);
}

std::string DestinationName(uint32_t kind) {
  for (const Named& n : kDestinations)
    if (n.value == kind) return n.name;
  return "kind " + std::to_string(kind);
}

std::string DestinationNames() { return Names(kDestinations); }

std::optional<FlagBits> FileFlagByName(const std::string& name) { return FindBits(kFlags, name); }
std::string FileFlagNames() { return Names(kFlags); }

std::optional<FlagBits> RegistrationKindByName(const std::string& name) {
  return FindBits(kRegistrations, name);
}
std::string RegistrationKindNames() { return Names(kRegistrations); }

std::string DescribeFileFlags(uint32_t flags, uint32_t fileOptions) {
  std::string out;
  auto add = [&](const std::string& s) { out += (out.empty() ? "" : ",") + s; };
  // The engine reads a registry script or type library bit only beside SelfRegister.
  if (flags & lading::SelfRegister) {
    const char* kind = (fileOptions & lading::RegistryFileImport) ? "registry-script"
                       : (fileOptions & lading::TypeLibrary)      ? "type-library"
                                                                  : "library";
    add(std::string("register:") + kind);
  }
  for (const NamedFlag& f : kFlags) {
    // Entries that carry SelfRegister or a fileOptions bit are left out, because the register:
    // part has already described them. This drops self-register, registry-import and type-library.
    if (f.bits.fileOptions || f.bits.flags == lading::SelfRegister) continue;
    if (flags & f.bits.flags) add(f.name);
  }
  if (flags & lading::HasFileTimes) add("times");
  if (flags & lading::FolderEntry) add("folder");
  if (flags & lading::Download) add("download");
  if (fileOptions & lading::ReadOnlyAfterInstall) add("read-only");
  for (const Named& phase : kRunPhases)
    if ((flags & lading::RunPhaseBits) == phase.value) add(std::string("run:") + phase.name);
  for (const Named& option : kRunOptions)
    if (flags & option.value) add(std::string("run-") + option.name);
  // When every platform bit is set, no platform names are added. Otherwise each set bit is named,
  // joined by commas without spaces, as in "win95,nt4".
  if ((flags & lading::PlatformBits) != lading::PlatformBits) {
    for (const Named& p : kPlatforms)
      if (flags & p.value) add(p.name);
  }
  return out;
}

std::optional<uint32_t> PlatformBitByName(const std::string& name) { return Find(kPlatforms, name, false); }
std::optional<uint32_t> RunPhaseByName(const std::string& name) { return Find(kRunPhases, name, false); }
std::optional<uint32_t> RunOptionByName(const std::string& name) { return Find(kRunOptions, name, false); }

}  // namespace lading::authoring
