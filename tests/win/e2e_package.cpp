/*
 * Builds real setup programs for the installation tests and runs them. WriteSetupProgram turns a
 * TestPackage into file table entries, storing each file's content into one payload (an
 * uninstaller entry first when asked), encodes the settings, extra records, uninstaller image,
 * language record, file table, language chunks and uninstall data as zlib records, and assembles
 * them behind engine.exe in a single file. RunSilentInstallFrom runs silent_install.exe on that
 * file, optionally with a dialog answerer, and collects the exit code, one status line per entry
 * and the answered question. ReadUninstallLog parses the log sections an uninstaller carries after
 * its image, and WorkFilesIn finds leftover work files.
 */
#include "e2e_package.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "formats/package_format.h"
#include "file_test_support.h"
#include "test_support.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"
#include "writer/uninstall_data.h"

namespace lading_test {
namespace {

using lading::writer::Bytes;

Bytes ToBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Little-endian reads from a byte string; each byte is made unsigned first so values above 127 do
// not sign-extend.
uint16_t U16At(const std::string& b, size_t at) {
  return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
}
uint32_t U32At(const std::string& b, size_t at) { return U16At(b, at) | (uint32_t{U16At(b, at + 2)} << 16); }

// Folder key and value, and the three ini fields as a group, are set only when given, so an empty
// field stays absent in the language record instead of becoming an empty text.
lading::writer::LanguageRecord LanguageOf(const TestPackage& shape) {
  lading::writer::LanguageRecord r;
  r.languageFlags = shape.languageFlags;
  r.productName = shape.product;
  r.languageName = "English";
  r.defaultFolder = shape.folder;
  r.folderKeyRoot = shape.folderKeyRoot;
  if (!shape.folderKey.empty()) r.folderKey = shape.folderKey;
  if (!shape.folderValue.empty()) r.folderValue = shape.folderValue;
  if (!shape.iniFile.empty()) {
    r.folderIniFile = shape.iniFile;
    r.folderIniSection = shape.iniSection;
    r.folderIniKey = shape.iniKey;
  }
  r.pageSequence = shape.pageSequence;
  r.wizardFlags = shape.wizardFlags;
  // Section 7 gets the standard messages unless `shape.sections` replaces it; any listed section
  // replaces the whole section.
  r.sections[7] = InstallMessages();
  for (const auto& section : shape.sections) r.sections[section.first] = section.second;
  return r;
}

}  // namespace

std::vector<std::string> InstallMessages() {
  // 36 texts, all empty except the ones set here.
  std::vector<std::string> m(36);
  m[0] = "Extract test";
  m[15] = "Setup did not complete.";
  m[16] = "Cannot open the following file:\n%s";
  m[17] = "Cannot create the following file:\n%s";
  m[21] = "CRC error - cannot install the following file:\n%s";
  m[22] = "The access to the following file is denied:\n%s";
  m[29] = "%s\nThis file exists and is a more recent version than the file to install.\n"
          "Do you want to overwrite the installed version anyway?";
  m[30] = "%s\nThis file is in another language.\nDo you want to overwrite it anyway?";
  m[31] = "This file contains invalid data.";
  m[32] = "Data error in the following file:\n%s\nDo you want to continue anyway?";
  return m;
}

std::string WriteSetupProgram(const TestPackage& shape, const std::string& folder,
                              const std::string& name) {
  namespace w = lading::writer;
  Bytes payload;
  std::vector<w::FileEntry> entries;
  if (shape.uninstaller) {
    // As the authoring tool lays it out: the 8 bytes that the first log overwrites.
    Bytes mark;
    // An 8-byte header alone: payload record id, UninstallTrailer flags and length 0, stored like
    // any file.
    w::PutU16(mark, lading::PayloadChunk);
    w::PutU16(mark, lading::UninstallTrailer);
    w::PutU32(mark, 0);
    w::StoredFile stored = w::StoreFile(mark, w::Method::Zlib);
    w::FileEntry u;
    u.kind = lading::UninstallerEntry;
    u.flags = lading::PlatformBits;
    u.size = stored.size;
    u.checksum = stored.checksum;
    // The uninstaller's entry is pushed first, so the file entries' data indexes start at 1.
    u.packedSize = static_cast<uint32_t>(stored.data.size());
    u.dataOffset = w::AppendToPayload(payload, stored.data);
    u.strings[0] = "uninstall.exe";
    entries.push_back(u);
  }
  for (const PackageFile& f : shape.files) {
    w::FileEntry e;
    e.kind = f.kind;
    e.flags = f.flags | f.platforms;
    e.fileOptions = f.fileOptions;
    e.destinationKind = f.destinationKind;
    e.strings[0] = f.name;
    for (size_t i = 0; i < f.shortcutStrings.size(); ++i) e.strings[1 + i] = f.shortcutStrings[i];
    e.shortcutValue = f.shortcutValue;
    e.strings[8] = f.runArguments;
    e.strings[9] = f.customFolder;
    e.version = f.version;
    e.fileTimes = f.fileTimes;
    // The data index is the entry's position in the table, counting the uninstaller entry.
    e.dataIndex = static_cast<uint32_t>(entries.size());
    // Folder entries and external files carry no data: their size, checksum and data offset stay
    // at their defaults.
    if (!(f.flags & (lading::FolderEntry | lading::ExternalFile))) {
      w::StoredFile stored = w::StoreFile(ToBytes(f.content), f.method);
      // wrongSize and wrongChecksum add 1 to what is claimed, and a non-zero claimedSize replaces
      // the size, while the stored data stay those of the real content.
      e.size = stored.size + (f.wrongSize ? 1 : 0);
      if (f.claimedSize) e.size = f.claimedSize;
      e.checksum = stored.checksum + (f.wrongChecksum ? 1 : 0);
      e.packedSize = static_cast<uint32_t>(stored.data.size());
      e.dataOffset = w::AppendToPayload(payload, stored.data);
    }
    entries.push_back(e);
  }
  w::SetupSettings settings;
  settings.frameWidth = 500;
  settings.frameHeight = 360;
  // A given settings record replaces the default entirely, the 500 × 360 frame included.
  if (shape.settings) settings = *shape.settings;
  std::vector<Bytes> records;
  records.push_back(w::EncodeCompressedChunk(lading::SettingsChunk, w::EncodeSettings(settings),
                                             w::Method::Zlib));
  for (const auto& record : shape.records)
    records.push_back(w::EncodeCompressedChunk(record.first, record.second, w::Method::Zlib));
  // The uninstaller program's image is carried as its own record after the extra records.
  if (shape.uninstaller)
    records.push_back(w::EncodeCompressedChunk(
        lading::UninstallerChunk, ToBytes(ReadWholeText(ProgramFolder() + "uninstaller.exe")),
        w::Method::Zlib));
  records.push_back(w::EncodeCompressedChunk(lading::LanguageChunk,
                                             w::EncodeLanguageRecord(LanguageOf(shape)), w::Method::Zlib));
  records.push_back(w::EncodeCompressedChunk(lading::FileTableChunk, w::EncodeFileTable(entries),
                                             w::Method::Zlib));
  for (const auto& [id, data] : shape.languageChunks)
    records.push_back(w::EncodeCompressedChunk(id, data, w::Method::Zlib));
  // A product registered for removal tells its uninstaller the name of its Uninstall entry, as
  // lading writes it: the uninstaller honours its folder's records only when that entry names
  // a file in its folder.
  if (shape.uninstaller && (shape.languageFlags & lading::RegisterForRemoval)) {
    w::UninstallLanguageData data;
    data.uninstallKeyName = shape.product;
    records.push_back(w::EncodeCompressedChunk(lading::UninstallDataChunk,
                                               w::EncodeUninstallLanguageData(data),
                                               w::Method::Zlib));
  }
  Bytes engine = ToBytes(ReadWholeText(ProgramFolder() + "engine.exe"));
  // Without split sizes the whole payload stays in the setup file and no data files are made, so
  // only `setup.setup` needs writing.
  w::SetupFile setup = w::AssembleSetup(engine, records, payload);
  std::string path = folder + name;
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(setup.setup.data()), static_cast<std::streamsize>(setup.setup.size()));
  return path;
}

InstallRun RunSilentInstall(const std::string& setup, const std::string& arguments, int answer,
                            const std::string& options) {
  return RunSilentInstallFrom(ProgramFolder() + "silent_install.exe", setup, arguments, answer,
                              options);
}

InstallRun RunSilentInstallFrom(const std::string& program, const std::string& setup,
                                const std::string& arguments, int answer,
                                const std::string& options) {
  InstallRun run;
  // Both files are deleted first so a run that writes neither does not read what an earlier run
  // left.
  std::string statuses = setup + ".statuses";
  DeleteFileA(statuses.c_str());
  std::string answerFile = setup + ".answer";
  DeleteFileA(answerFile.c_str());
  std::string line = "\"" + program + "\" " + options + " --statuses \"" +
                     statuses + "\" \"" + setup + "\" " + arguments;
  PROCESS_INFORMATION process;
  if (!StartProcess(line, &process)) {
    // 0xBAD marks a process that never started; statuses and question stay empty.
    run.exitCode = 0xBAD;
    return run;
  }
  // The answerer gets the install's process id, the button to press and the file in which to
  // record the question.
  if (answer)
    RunAndWait("\"" + ProgramFolder() + "dialog_answerer.exe\" " + std::to_string(process.dwProcessId) +
               " " + std::to_string(answer) + " \"" + answerFile + "\" 20000");
  // A run still going after 60 seconds is ended with exit code 0xDEAD; `code` starts as 0xDEAD
  // too, so a failed query reports the same.
  if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 0xDEAD);
  DWORD code = 0xDEAD;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hProcess);
  CloseHandle(process.hThread);
  run.exitCode = static_cast<int>(code);
  std::istringstream lines(ReadWholeText(statuses));
  for (std::string l; std::getline(lines, l);) run.statuses.push_back(l);
  run.question = ReadWholeText(answerFile);
  return run;
}

std::string SystemFolder() {
  char path[MAX_PATH];
  GetSystemDirectoryA(path, MAX_PATH);
  return path;
}

// Records follow the image with an 8-byte header: id, flags and length. A 0x1235 record opens a
// new group and holds a 32-bit count, then per entry two texts each prefixed by a 16-bit length
// and one flags byte: folder "C:" and name "a" make a body of 4 + 4 + 3 + 1 = 12 bytes.
bool ReadUninstallLog(const std::string& b, size_t imageSize, std::vector<LogGroup>* groups) {
  groups->clear();
  size_t at = imageSize;
  LogGroup group;
  bool open = false;
  while (at + 8 <= b.size()) {
    uint16_t id = U16At(b, at), flags = U16At(b, at + 2);
    uint32_t length = U32At(b, at + 4);
    at += 8;
    // The end record closes any open group and counts as success only with flags 2, length 0 and
    // no byte after it.
    if (id == 0x7F7F) {
      if (open) groups->push_back(group);
      return flags == 2 && length == 0 && at == b.size();
    }
    // Compared against the bytes left, which the loop condition keeps non-negative, so a huge
    // length cannot wrap the sum.
    if (length > b.size() - at) return false;
    if (id == 0x1235) {
      if (open) groups->push_back(group);
      group = LogGroup();
      open = true;
      size_t p = at, end = at + length;
      if (p + 4 > end) return false;
      uint32_t count = U32At(b, p);
      p += 4;
      for (uint32_t i = 0; i < count; ++i) {
        LogRecord r;
        for (std::string* s : {&r.folder, &r.name}) {
          if (p + 2 > end) return false;
          uint16_t n = U16At(b, p);
          if (p + 2 + n > end) return false;
          *s = b.substr(p + 2, n);
          p += 2 + n;
        }
        if (p + 1 > end) return false;
        r.flags = static_cast<uint8_t>(b[p++]);
        group.records.push_back(r);
      }
      // The records counted must fill the body exactly; extra or missing bytes make the log
      // malformed.
      if (p != end) return false;
    } else if (open) {
      // Other sections are noted in the group they follow; ones before the first group are
      // skipped.
      group.otherSections.push_back(id);
    }
    at += length;
  }
  // Running out of bytes without meeting the end record is malformed too.
  return false;
}

// `folder` must end with a backslash; subfolders are searched too, and a folder that cannot be
// listed yields nothing.
std::vector<std::string> WorkFilesIn(const std::string& folder) {
  std::vector<std::string> found;
  WIN32_FIND_DATAA data;
  HANDLE search = FindFirstFileA((folder + "*").c_str(), &data);
  if (search == INVALID_HANDLE_VALUE) return found;
  do {
    std::string name = data.cFileName;
    if (name == "." || name == "..") continue;
    if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      for (const std::string& f : WorkFilesIn(folder + name + "\\")) found.push_back(f);
    } else if (name.find(".$$") != std::string::npos) {
      found.push_back(folder + name);
    }
  } while (FindNextFileA(search, &data));
  FindClose(search);
  return found;
}

}  // namespace lading_test
