#include "builder/build_package.h"
#include "builder/code_page_project.h"
#include "builder/destination_check.h"
#include "builder/ini_uninstall_place.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <atomic>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <tuple>

#include "builder/background_records.h"
#include "builder/delta_bases.h"
#include "builder/look_picture_file.h"
#include "builder/packed_dib.h"
#include "builder/page_pictures.h"
#include "builder/program_resources.h"
#include "builder/version_resource.h"
#include "builder/wizard_layout.h"
#include "formats/package_format.h"
#include "platform/file_time.h"
#include "platform/platform.h"
#include "writer/chunks.h"
#include "writer/delta_encoder.h"
#include "writer/file_table.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/small_records.h"
#include "writer/system_edits.h"
#include "writer/uninstall_data.h"

namespace lading::authoring {

namespace fs = std::filesystem;
using writer::Bytes;

Bytes ReadWholeFile(const std::string& path, int line) {
  // One read of the known size: a stream iterator would take a call per byte.
  std::ifstream in(fs::u8path(path), std::ios::binary | std::ios::ate);
  if (!in) throw BuildError("cannot read " + path, line);
  std::streamoff size = in.tellg();
  if (size < 0) throw BuildError("cannot read " + path, line);
  Bytes content(static_cast<size_t>(size));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(content.data()), size)) throw BuildError("cannot read " + path, line);
  return content;
}

namespace {


// One packed source file, shared by every entry (of any language) that installs it.
struct PackedFile {
  std::string sourcePath;
  std::string baseSourcePath;  // stored as a delta against this file when not empty
  Compression compression = Compression::Zlib;
  int line = 0;
  writer::StoredFile stored;
  std::optional<FileVersion> version;
  std::array<uint32_t, 6> times{};
  bool timesRead = false;
  uint32_t dataOffset = 0;
  uint32_t packedSize = 0;
  bool download = false;  // a download piece, not part of the payload
};

// A source is packed apart for each way it is stored: whole or as a delta of a base, in the
// payload or as a download piece.
using PackedKey = std::tuple<std::string, std::string, bool>;
PackedKey KeyOf(const ProjectFile& f, const std::string& baseSource) {
  return {f.sourcePath, baseSource, (f.flags & Download) != 0};
}

writer::StoredFile Pack(const Bytes& content, Compression compression) {
  if (compression == Compression::Zlib) return writer::StoreFile(content, writer::Method::Zlib);
  if (compression == Compression::ZlibMax)
    return writer::StoreFile(content, writer::Method::Zlib, writer::Effort::Strongest);
  if (compression == Compression::Bzip2) return writer::StoreFile(content, writer::Method::Bzip2);
  writer::StoredFile z = writer::StoreFile(content, writer::Method::Zlib);
  writer::StoredFile b = writer::StoreFile(content, writer::Method::Bzip2);
  writer::StoredFile& best = b.data.size() < z.data.size() ? b : z;  // a tie keeps zlib: faster to unpack
  // Already compressed data (.zip, .png, .gz) grows under both: stored blocks keep it at its
  // size plus a few bytes of framing.
  if (best.data.size() <= content.size() + 1) return std::move(best);
  writer::StoredFile stored = writer::StoreFile(content, writer::Method::Zlib, writer::Effort::Stored);
  return stored.data.size() < best.data.size() ? stored : best;
}

// The file's last write time, used for all three of its FILETIMEs (low, high each).
std::array<uint32_t, 6> FileTimesOf(const std::string& path) {
  std::array<uint32_t, 6> t{};
  std::optional<uint64_t> ft = LastWriteFileTime(fs::u8path(path));
  if (!ft) return t;
  for (int i = 0; i < 3; ++i) {
    t[2 * i] = static_cast<uint32_t>(*ft);
    t[2 * i + 1] = static_cast<uint32_t>(*ft >> 32);
  }
  return t;
}

// Compresses every distinct source on all cores; the results land by index, so the package
// does not depend on which thread finished first.
void PackAll(std::vector<PackedFile>& files, const BuildProgress& progress) {
  std::atomic<size_t> next{0};
  std::atomic<uint32_t> done{0};
  std::mutex failureLock;
  std::optional<BuildError> failure;
  auto work = [&]() {
    for (size_t i = next++; i < files.size(); i = next++) {
      try {
        Bytes content = ReadWholeFile(files[i].sourcePath, files[i].line);
        if (content.size() > 0xFFFFFFFEull)
          throw BuildError(files[i].sourcePath + " is larger than 4 GB", files[i].line);
        files[i].version = ReadFileVersion(content);
        if (files[i].baseSourcePath.empty()) {
          files[i].stored = Pack(content, files[i].compression);
        } else {
          Bytes base = ReadWholeFile(files[i].baseSourcePath, files[i].line);
          files[i].stored.data = writer::EncodeDelta(base, content);
          files[i].stored.size = static_cast<uint32_t>(content.size());
          files[i].stored.checksum = writer::Checksum(content);
        }
      } catch (const BuildError& e) {
        std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = e;
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> hold(failureLock);
        if (!failure) failure = BuildError(files[i].sourcePath + ": " + e.what(), files[i].line);
      }
      uint32_t d = ++done;
      if (progress) {
        std::lock_guard<std::mutex> hold(failureLock);
        progress(d, static_cast<uint32_t>(files.size()));
      }
    }
  };
  unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> workers;
  for (unsigned i = 1; i < cores && i < files.size(); ++i) workers.emplace_back(work);
  work();
  for (std::thread& t : workers) t.join();
  if (failure) throw *failure;
}

uint32_t InstalledKeyRootHandle(uint32_t rootIndex) { return 0x80000000u + rootIndex; }

// The panel pictures as page bitmaps (the side picture first, then the banner picture),
// and their numbers for the page layouts.
std::vector<Bytes> LookPictures(const Project& p, LookBitmaps* numbers) {
  const Look& look = p.look;
  std::vector<Bytes> pictures;
  char initial = ProductInitial(p.productName);
  int32_t sideHeight = look.frameHeight - look.buttonBarHeight;
  if (look.sidePanelWidth > 0 && look.sidePicture.source != LookPicture::Source::None) {
    pictures.push_back(look.sidePicture.source == LookPicture::Source::File
                           ? LookPictureDib(look.sidePicture, "side_picture", look.exteriorColour, look.pictureBits)
                           : AtPictureBits(SidePicture(look.sidePanelWidth, sideHeight, look.productColour, initial),
                                           look.pictureBits));
    numbers->side = static_cast<uint32_t>(pictures.size());
  }
  constexpr int32_t kBannerPictureSize = 55;
  bool generatedBanner = look.bannerPicture.source == LookPicture::Source::Generated &&
                         look.bannerHeight >= kBannerPictureSize;
  if (look.bannerHeight > 0 && (generatedBanner || look.bannerPicture.source == LookPicture::Source::File)) {
    pictures.push_back(
        generatedBanner
            ? AtPictureBits(BannerPicture(kBannerPictureSize, look.productColour, look.bannerColour, initial),
                            look.pictureBits)
            : LookPictureDib(look.bannerPicture, "banner_picture", look.bannerColour, look.pictureBits));
    numbers->banner = static_cast<uint32_t>(pictures.size());
    std::tie(numbers->bannerWidth, numbers->bannerHeight) = DibSize(pictures.back());
    if (numbers->bannerWidth > look.frameWidth / 2)
      throw BuildError("look.banner_picture: " + look.bannerPicture.path + " is wider than half the frame",
                       look.bannerPicture.line);
  }
  return pictures;
}

writer::SetupSettings SettingsFor(const Project& p, const LookBitmaps& bitmaps) {
  writer::SetupSettings s;
  if (p.removeOtherLanguages) s.flags |= RemoveOtherLanguages;
  ApplyLook(p.look, bitmaps, &s, p.languages.size());
  s.flags |= BackgroundFlags(p.look);
  if (p.installedKey) {
    s.installedKeyRoot = InstalledKeyRootHandle(p.installedKey->root);
    s.installedKey = p.installedKey->key;
  }
  s.requiredFile = p.requiredFile;
  s.downloadLocation = p.downloadLocation;
  return s;
}

writer::LanguageRecord LanguageRecordFor(const Project& p, const ProjectLanguage& lang) {
  writer::LanguageRecord r;
  bool uninstaller = p.includeUninstaller;
  if (p.checkSpaceAtFullSize) r.languageFlags |= FullSizeSpaceCheck;
  if (p.userMayChangeFolder) r.languageFlags |= FolderChangeable;
  if (p.recordFolder && p.folderRegistry) r.languageFlags |= RecordFolderInRegistry;
  if (p.recordFolder && p.folderIni) r.languageFlags |= RecordFolderInIni;
  if (uninstaller && p.reuseUninstaller) r.languageFlags |= ReuseUninstaller;
  if (uninstaller && p.registerUninstall) r.languageFlags |= RegisterForRemoval;
  if (p.offerRunNow) r.languageFlags |= OfferRunNow;
  if (p.offerRunAfter) r.languageFlags |= OfferRunAfterSetup;
  if (p.installWithoutProgressPage) r.wizardFlags |= InstallWithoutProgressPage;
  if (p.titlesInCaption) r.wizardFlags |= TitlesInCaption;
  r.productName = lang.productName.value_or(p.productName);
  r.languageName = lang.name;
  r.defaultFolder = lang.defaultFolder.value_or(p.defaultFolder);
  if (p.folderRegistry) {
    r.folderKeyRoot = p.folderRegistry->root;
    r.folderKey = p.folderRegistry->key;
    if (!p.folderRegistry->value.empty()) r.folderValue = p.folderRegistry->value;
  }
  if (p.folderIni) {
    r.folderIniFile = p.folderIni->file;
    r.folderIniSection = p.folderIni->section;
    r.folderIniKey = p.folderIni->key;
  }
  r.pageSequence = p.pageSequence;
  for (const auto& [key, text] : lang.texts) {
    auto& section = r.sections.at(key.first);
    if (!section) section = writer::TextSection();
    if (section->size() <= static_cast<size_t>(key.second)) section->resize(key.second + 1);
    (*section)[key.second] = text;
  }
  for (uint8_t page : {WelcomePage, FinishPage}) {
    auto& section = r.sections.at(page);
    if (section && !section->empty()) (*section)[0] = ExteriorTitle(p.look, (*section)[0], p.titlesInCaption);
  }
  return r;
}

// What the uninstaller needs besides the installation's own log: the keys to remove, its texts
// and the name of the product's Uninstall key.
writer::Bytes UninstallDataFor(const Project& p, const ProjectLanguage& lang) {
  writer::UninstallLanguageData data;
  for (const auto& [root, key] : p.removeKeysOnUninstall) data.keys.push_back({root, key});
  for (const ProjectRegistryEntry& e : p.registryEntries)
    if (!e.remove && !e.keepOnUninstall) writer::AddProductValue(data, e.root, e.key, e.name);
  for (const ProjectIniEntry& e : p.iniEntries)
    if (!e.keepOnUninstall)
      if (auto record = UninstallIniEntryFor(p.files, e)) data.iniEntries.push_back(*record);
  const std::string& product = lang.productName.value_or(p.productName);
  writer::UninstallerTexts texts = writer::EnglishUninstallerTexts(product);
  const std::pair<const char*, std::string*> named[] = {
      {"caption", &texts.caption}, {"question", &texts.question}, {"done", &texts.done},
      {"restart", &texts.restart}, {"damaged", &texts.damaged}};
  for (const auto& [name, text] : named) {
    auto given = lang.uninstallerTexts.find(name);
    if (given != lang.uninstallerTexts.end()) *text = given->second;
  }
  data.texts = texts;
  if (p.registerUninstall) data.uninstallKeyName = product;
  try {
    return writer::EncodeUninstallLanguageData(data);
  } catch (const std::invalid_argument& e) {
    throw BuildError(std::string("uninstall data: ") + e.what());
  }
}

// The INI, registry and file-modification lists, scrambled with their keys as the engine
// expects them; a list without entries is not written.
std::vector<std::pair<uint16_t, writer::Bytes>> SystemEditListsFor(const Project& p) {
  std::vector<writer::IniEntryRecord> ini;
  for (const ProjectIniEntry& e : p.iniEntries)
    ini.push_back({static_cast<uint8_t>(e.onlyIfAbsent ? IniOnlyIfAbsent : 0), e.file, e.section, e.key, e.value});
  std::vector<writer::RegistryEntryRecord> registry;
  for (const ProjectRegistryEntry& e : p.registryEntries) {
    uint8_t flags = (e.onlyIfAbsent ? RegistryOnlyIfAbsent : 0) | (e.number ? RegistryNumber : 0) |
                    (e.remove ? RegistryDelete : 0);
    registry.push_back({e.root, flags, e.key, e.name, e.data});
  }
  std::vector<writer::FileEditRecord> edits;
  for (const ProjectFileEdit& e : p.fileEdits) {
    uint8_t flags = (e.append ? FileEditAppend : 0) | (e.newLine ? FileEditLineBreak : 0);
    edits.push_back({e.after.empty() ? e.offset : kSearchPattern, flags, e.file, e.text,
                     writer::Bytes(e.after.begin(), e.after.end())});
  }
  std::vector<std::pair<uint16_t, writer::Bytes>> lists;
  if (!ini.empty()) lists.emplace_back(IniEntriesChunk, writer::Scramble(writer::EncodeIniEntries(ini), kIniEntriesKey));
  if (!registry.empty())
    lists.emplace_back(RegistryEntriesChunk,
                       writer::Scramble(writer::EncodeRegistryEntries(registry), kRegistryEntriesKey));
  if (!edits.empty()) lists.emplace_back(FileEditsChunk, writer::Scramble(writer::EncodeFileEdits(edits), kFileEditsKey));
  return lists;
}

bool InLanguage(const ProjectFile& f, int language) {
  return f.languages.empty() ||
         std::find(f.languages.begin(), f.languages.end(), language) != f.languages.end();
}

// The engine keeps paths in 260-byte buffers and formats messages into 1024 bytes; a longer
// text would be cut on the user's machine, so it is refused here, where it can be fixed.
// The licence and information texts go to a rich edit control whole (its limit is raised to
// the text's length), so their bound is the 64 MB the engine unpacks a language record into,
// shared with the language's other texts.
void CheckLengths(const Project& p) {
  constexpr size_t kPath = 259, kMessage = 1023, kText = 8191, kLongText = 16u << 20;
  // Named at the key the text was written under; an entry of a list by its line.
  auto check = [&p](const std::string& text, size_t limit, const std::string& key, int line) {
    if (text.size() <= limit) return;
    SourcePlace place = p.PlaceOf(key);
    if (line) place.line = line;
    throw BuildError(place, key,
                     "is " + std::to_string(text.size()) + " characters long; the engine takes at most " +
                         std::to_string(limit));
  };
  check(p.defaultFolder, kPath, "install.folder", 0);
  check(p.requiredFile, kPath, "install.required_file", 0);
  // A failed download names its address (the location, a number and ".bin") in a path buffer.
  check(p.downloadLocation, kPath - 14, "download.location", 0);
  if (p.folderRegistry) check(p.folderRegistry->key, kPath, "install.folder_registry.key", 0);
  if (p.installedKey) check(p.installedKey->key, kPath, "install.installed_key.key", 0);
  if (p.folderIni) check(p.folderIni->file, kPath, "install.folder_ini.file", 0);
  for (size_t i = 0; i < p.languages.size(); ++i) {
    const ProjectLanguage& lang = p.languages[i];
    const std::string at = "language[" + std::to_string(i) + "]";
    if (lang.defaultFolder)
      check(*lang.defaultFolder, kPath, p.places.count(at + ".folder") ? at + ".folder" : "install.folder", 0);
    for (const auto& [key, text] : lang.texts) {
      // A text given in the project, else the file it was read from, else a built-in text.
      std::string where = at + ".texts." + std::to_string(key.first) + "." + std::to_string(key.second);
      const char* file = key == kLicenceTextKey ? "licence_file" : key == kInformationTextKey ? "information_file" : nullptr;
      if (!p.places.count(where) && file)
        where = p.places.count(at + "." + file) ? at + "." + file : std::string("wizard.") + file;
      check(text, file ? kLongText : key.first == 7 ? kMessage : kText, where, 0);
    }
  }
  for (const ProjectIniEntry& e : p.iniEntries) check(e.file, kPath, "ini.file", e.line);
  for (const ProjectFileEdit& e : p.fileEdits) check(e.file, kPath, "file_edits.file", e.line);
  for (const ProjectFile& f : p.files) {
    check(f.packageName, kPath, "files: the installed name " + f.packageName, f.line);
    check(f.customFolder, kPath, "files: custom_folder", f.line);
  }
}

}  // namespace

// The Add/Remove Programs details from [product]; the icon must be a file the setup installs.
std::vector<writer::UninstallDetail> UninstallDetailsFor(const Project& p) {
  std::vector<writer::UninstallDetail> details;
  auto text = [&](const char* name, const std::string& value) {
    if (!value.empty()) details.push_back({UninstallDetailText, name, value, 0});
  };
  text("DisplayVersion", p.productVersion);
  text("Publisher", p.publisher);
  text("URLInfoAbout", p.productUrl);
  text("HelpLink", p.helpUrl);
  if (!p.displayIcon.empty()) {
    auto same = [&](const ProjectFile& f) {
      return f.packageName.size() == p.displayIcon.size() &&
             std::equal(f.packageName.begin(), f.packageName.end(), p.displayIcon.begin(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) ==
                                                    std::tolower(static_cast<unsigned char>(b)); });
    };
    if (std::none_of(p.files.begin(), p.files.end(), same))
      throw BuildError("product.display_icon: no file is installed as \"" + p.displayIcon +
                       "\" (give a file's installed name, such as \"app.exe\" or \"bin\\\\app.exe\")");
    details.push_back({UninstallDetailFileReference, "DisplayIcon", p.displayIcon, 0});
  }
  return details;
}

writer::SetupFile BuildSetup(const Project& p, const BuildInputs& inputs, BuildReport* report,
                             const BuildProgress& progress) {
  // Every language's records in its own code page; the settings, which no language owns, in
  // the first language's. Lengths count the bytes the engine will hold.
  std::vector<Project> inLanguage;
  for (size_t language = 0; language < p.languages.size(); ++language) {
    inLanguage.push_back(InCodePageOf(p, language));
    CheckLengths(inLanguage.back());
    CheckDestinationLengths(inLanguage.back(), language);
    CheckDistinctDestinations(inLanguage.back(), language);
  }
  if (inLanguage.empty()) CheckLengths(p);
  const Project& settingsProject = inLanguage.empty() ? p : inLanguage.front();
  if (p.includeUninstaller && inputs.uninstallerImage.empty())
    throw BuildError("the uninstaller program is missing (uninstall.enabled needs it)");
  const Bytes engineImage = SetupProgramImage(p, inputs.engineImage);

  // Distinct sources, in the order the project names them.
  std::vector<PackedFile> packed;
  std::map<PackedKey, size_t> packedIndex;
  for (const ProjectFile& f : p.files) {
    if (f.folderEntry || (f.flags & ExternalFile)) continue;
    std::string baseSource = f.deltaBase.empty() ? std::string() : DeltaBaseFile(p, f).sourcePath;
    // The engine reads a split payload forwards only, and a delta's base is read before it.
    if (!baseSource.empty() && p.dataFileSize)
      throw BuildError("delta_base needs the whole payload in the setup file (no data_file_size)", f.line);
    auto [it, added] = packedIndex.emplace(KeyOf(f, baseSource), packed.size());
    if (added) {
      PackedFile pf;
      pf.sourcePath = f.sourcePath;
      pf.baseSourcePath = baseSource;
      pf.download = (f.flags & Download) != 0;
      pf.compression = f.compression.value_or(p.compression);
      pf.line = f.line;
      packed.push_back(pf);
    }
    // Any entry of the source may be the one that keeps its times.
    PackedFile& pf = packed[it->second];
    if ((f.flags & HasFileTimes) && !pf.timesRead) {
      pf.times = FileTimesOf(f.sourcePath);
      pf.timesRead = true;
    }
  }
  PackAll(packed, progress);

  // The payload: the uninstaller's own stored data first (the 8 bytes that stand for the end
  // of an empty uninstall log, overwritten by the first installation's log), then the files.
  Bytes payload;
  writer::StoredFile endMark;
  uint32_t endMarkOffset = 0;
  if (p.includeUninstaller) {
    Bytes mark;
    writer::PutU16(mark, PayloadChunk);
    writer::PutU16(mark, UninstallTrailer);
    writer::PutU32(mark, 0);
    endMark = writer::StoreFile(mark, writer::Method::Zlib);
    endMarkOffset = writer::AppendToPayload(payload, endMark.data);
  }
  size_t payloadSize = payload.size();
  for (const PackedFile& pf : packed) payloadSize += pf.stored.data.size();
  payload.reserve(payloadSize);
  BuildReport totals;
  // Files with the same content are stored once. The engine reads a split payload forwards
  // only (a data file that was passed is never opened again), so a later entry may point back
  // at earlier data only while the whole payload stays in the setup file.
  bool shareContent = p.dataFileSize == 0;
  std::map<std::tuple<uint32_t, uint32_t, size_t>, std::vector<size_t>> byContent;
  for (size_t i = 0; i < packed.size(); ++i) {
    PackedFile& pf = packed[i];
    totals.files++;
    totals.unpackedBytes += pf.stored.size;
    pf.packedSize = static_cast<uint32_t>(pf.stored.data.size());
    if (pf.download) continue;
    std::vector<size_t>* same = nullptr;
    if (shareContent) {
      same = &byContent[{pf.stored.size, pf.stored.checksum, pf.stored.data.size()}];
      bool shared = false;
      for (size_t earlier : *same) {
        const PackedFile& e = packed[earlier];
        if (std::equal(pf.stored.data.begin(), pf.stored.data.end(), payload.begin() + e.dataOffset)) {
          pf.dataOffset = e.dataOffset;
          shared = true;
          break;
        }
      }
      if (shared) {
        Bytes().swap(pf.stored.data);
        continue;
      }
      same->push_back(i);
    }
    pf.dataOffset = writer::AppendToPayload(payload, pf.stored.data);
    Bytes().swap(pf.stored.data);  // the payload holds it now; one copy at a time
    totals.storedBytes += pf.packedSize;
  }

  // Pieces are numbered on from the end of the payload, so that no piece's number is also a
  // payload offset: a piece is named by its entry's dataOffset alone.
  std::vector<std::pair<uint32_t, Bytes>> pieces;
  uint64_t pieceOffset = payload.size();
  for (PackedFile& pf : packed) {
    if (!pf.download) continue;
    if (pieceOffset > 0xFFFFFFFFull) throw BuildError("the files take more than 4 GB");
    pf.dataOffset = static_cast<uint32_t>(pieceOffset);
    pieceOffset += pf.packedSize;
    totals.storedBytes += pf.packedSize;
    pieces.emplace_back(pf.dataOffset, std::move(pf.stored.data));
  }

  LookBitmaps bitmaps;
  std::vector<Bytes> pictures = LookPictures(p, &bitmaps);
  std::vector<Bytes> records;
  records.push_back(writer::EncodeCompressedChunk(
      SettingsChunk, writer::EncodeSettings(SettingsFor(settingsProject, bitmaps)), writer::Method::Zlib));
  if (!pictures.empty())
    records.push_back(writer::EncodeCompressedChunk(PageBitmapsChunk, writer::EncodePageBitmaps(pictures),
                                                    writer::Method::Zlib));
  for (Bytes& record : BackgroundRecords(p.look, settingsProject.look.backgroundTitle.text))
    records.push_back(std::move(record));
  // The uninstaller program and the file tables are the largest records: a project that asks
  // for the smallest zlib streams gets them there too.
  writer::Effort recordEffort =
      p.compression == Compression::ZlibMax ? writer::Effort::Strongest : writer::Effort::Standard;
  if (p.includeUninstaller)
    records.push_back(writer::EncodeCompressedChunk(UninstallerChunk, inputs.uninstallerImage,
                                                    writer::Method::Zlib, 0, recordEffort));
  if (p.includeUninstaller && p.registerUninstall) {
    try {
      records.push_back(writer::EncodeChunk(
          UninstallDetailsChunk,
          writer::EncodeUninstallDetails(UninstallDetailsFor(inLanguage.empty() ? p : inLanguage[0]))));
    } catch (const std::invalid_argument& e) {
      throw BuildError(std::string("[product]: ") + e.what());
    }
  }
  if (p.singlePage)
    records.push_back(writer::EncodeChunk(SinglePageChunk,
                                          writer::EncodeSinglePage(p.singlePage->first, p.singlePage->second)));

  for (size_t language = 0; language < p.languages.size(); ++language) {
    const Project& pl = inLanguage[language];
    const ProjectLanguage& lang = pl.languages[language];
    size_t fileNumber = 0;
    records.push_back(writer::EncodeCompressedChunk(
        LanguageChunk, writer::EncodeLanguageRecord(LanguageRecordFor(pl, lang)), writer::Method::Zlib));
    if (p.includeUninstaller)
      records.push_back(writer::EncodeCompressedChunk(UninstallDataChunk, UninstallDataFor(pl, lang),
                                                      writer::Method::Zlib));
    std::vector<writer::FileEntry> entries;
    if (p.includeUninstaller) {
      writer::FileEntry u;
      u.kind = UninstallerEntry;
      u.flags = PlatformBits;
      u.size = endMark.size;
      u.checksum = endMark.checksum;
      u.dataOffset = endMarkOffset;
      u.packedSize = static_cast<uint32_t>(endMark.data.size());
      u.strings[0] = kUninstallerName;
      entries.push_back(u);
    }
    for (const ProjectFile& f : pl.files) {
      const ProjectFile& original = p.files[fileNumber++];
      if (!InLanguage(f, static_cast<int>(language))) continue;
      writer::FileEntry e;
      e.flags = f.flags;
      e.fileOptions = f.fileOptions;
      e.destinationKind = f.destinationKind;
      e.strings[0] = f.packageName;
      e.strings[1] = f.shortcutFolders;
      e.strings[2] = f.menuShortcutName;
      e.strings[3] = f.menuShortcutArguments;
      e.strings[4] = f.menuShortcutIcon;
      e.strings[5] = f.desktopShortcutName;
      e.strings[6] = f.desktopShortcutArguments;
      e.strings[7] = f.desktopShortcutIcon;
      e.shortcutValue = f.menuShortcutIconIndex;
      e.strings[8] = f.runArguments;
      e.strings[9] = f.customFolder;
      e.dataIndex = static_cast<uint32_t>(entries.size());
      e.dataList = static_cast<uint16_t>(language);
      std::string baseSource;
      if (!f.deltaBase.empty()) {
        const ProjectFile& base = DeltaBaseFile(p, original);
        EntryPlace place = DeltaBaseEntry(p, base, language);
        e.kind = DeltaEntry;
        e.dataList = place.language;
        e.dataIndex = place.index;
        baseSource = base.sourcePath;
      }
      auto it = packedIndex.find(KeyOf(f, baseSource));
      if (!f.folderEntry && !(f.flags & ExternalFile) && it != packedIndex.end()) {
        const PackedFile& pf = packed[it->second];
        e.size = pf.stored.size;
        e.checksum = pf.stored.checksum;
        e.dataOffset = pf.dataOffset;
        e.packedSize = pf.packedSize;
        e.fileTimes = pf.times;
        if (f.flags & (CheckVersion | CheckLanguage)) {
          if (!pf.version)
            throw BuildError(f.sourcePath + " has no version resource, which check-version and "
                             "check-language compare", f.line);
          e.version.versionMs = pf.version->versionMs;
          e.version.versionLs = pf.version->versionLs;
          e.version.languageId = pf.version->languageId;
        }
      }
      entries.push_back(e);
    }
    records.push_back(writer::EncodeCompressedChunk(FileTableChunk, writer::EncodeFileTable(entries),
                                                    writer::Method::Zlib, 0, recordEffort));
    for (auto& [id, list] : SystemEditListsFor(pl))
      records.push_back(writer::EncodeCompressedChunk(id, list, writer::Method::Zlib));
  }

  writer::PayloadSplit split;
  if (p.dataFileSize) {
    // data_file_size is what one disc holds: setup.exe on the first disc with the engine, the
    // records and the start of the payload; each data file on a disc of its own with its
    // 4-byte size. A data file holds at most 4 GB - 1 bytes (its size field, and ISO 9660's
    // largest file).
    uint64_t setupHead = std::max<uint64_t>(engineImage.size(), kMagicSearchFrom) + kMagicSize + 12;
    for (const Bytes& r : records) setupHead += r.size();
    if (setupHead >= p.dataFileSize)
      throw BuildError("output.data_file_size: a disc of " + std::to_string(p.dataFileSize) +
                       " bytes cannot hold the setup program, which takes " + std::to_string(setupHead) +
                       " bytes before any file's data; choose a larger disc");
    split.setupBytes = static_cast<uint32_t>(std::min<uint64_t>(p.dataFileSize - setupHead, 0xFFFFFFFFu));
    split.dataFileBytes = static_cast<uint32_t>(std::min<uint64_t>(p.dataFileSize - 4, 0xFFFFFFFFu));
  }
  if (payload.size() > 0xFFFFFFFFull) throw BuildError("the files take more than 4 GB");
  writer::SetupFile setup;
  try {
    setup = writer::AssembleSetup(engineImage, records, payload, split);
    UpdatePeChecksum(&setup.setup);
  } catch (const std::exception& e) {
    throw BuildError(e.what());
  }
  setup.pieces = std::move(pieces);
  if (report) *report = totals;
  return setup;
}

namespace {

// The pieces go to a fresh folder that replaces the earlier build's whole, so that the folder
// to publish holds this build's pieces and nothing else; without pieces an earlier folder goes.
void WritePieces(const std::vector<std::pair<uint32_t, Bytes>>& pieces, const std::string& folder) {
  fs::path target = fs::u8path(folder);
  fs::path temporary = fs::u8path(folder + ".lading-" + std::to_string(ProcessNumber()));
  std::error_code ec;
  fs::remove_all(temporary, ec);
  if (!pieces.empty()) {
    fs::create_directories(temporary, ec);
    for (const auto& [offset, bytes] : pieces) {
      std::ofstream out(temporary / writer::PieceFileName(offset), std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (ec || !out) {
        fs::remove_all(temporary, ec);
        throw BuildError("cannot write the download pieces in " + folder);
      }
    }
  }
  fs::remove_all(target, ec);
  if (!pieces.empty()) fs::rename(temporary, target, ec);
  if (ec) throw BuildError("cannot write " + folder + ": " + ec.message());
}

}  // namespace

void WriteSetupFiles(const writer::SetupFile& setup, const std::string& outputPath) {
  std::vector<std::pair<std::string, const Bytes*>> outputs{{outputPath, &setup.setup}};
  for (size_t i = 0; i < setup.dataFiles.size(); ++i)
    outputs.emplace_back(writer::DataFileName(outputPath, static_cast<uint32_t>(i + 1)), &setup.dataFiles[i]);
  std::vector<std::string> written;
  auto discard = [&]() {
    for (const std::string& t : written) {
      std::error_code ec;
      fs::remove(fs::u8path(t), ec);
    }
  };
  for (const auto& [path, bytes] : outputs) {
    std::string temporary = path + ".lading-" + std::to_string(ProcessNumber());
    errno = 0;
    std::ofstream out(fs::u8path(temporary), std::ios::binary | std::ios::trunc);
    std::string reason = out.is_open() ? "" : std::strerror(errno ? errno : EACCES);
    written.push_back(temporary);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    out.close();
    if (!out) {
      discard();
      // The reason the system gave, and in plain words the commonest one.
      std::error_code ec;
      fs::path folder = fs::absolute(fs::u8path(path), ec).parent_path();
      if (!fs::is_directory(folder, ec)) reason = "the folder " + folder.u8string() + " does not exist";
      if (reason.empty()) reason = "the disk may be full";
      throw BuildError("cannot write " + path + ": " + reason);
    }
  }
  for (size_t i = 0; i < outputs.size(); ++i) {
    std::error_code ec;
    fs::rename(fs::u8path(written[i]), fs::u8path(outputs[i].first), ec);
    if (ec) {
      discard();
      throw BuildError("cannot write " + outputs[i].first + ": " + ec.message());
    }
    written[i].clear();
  }
  WritePieces(setup.pieces, writer::PiecesFolderName(outputPath));
  // Remove data files that an earlier, larger build left behind: nothing reads them, but
  // whoever copies the folder to discs would ship them.
  for (uint32_t n = static_cast<uint32_t>(setup.dataFiles.size()) + 1; n < 100; ++n) {
    std::error_code ec;
    if (!fs::remove(fs::u8path(writer::DataFileName(outputPath, n)), ec)) break;
  }
}

}  // namespace lading::authoring
