// inspect, verify and extract: reading setup programs on any machine.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "cli/commands.h"
#include "formats/package_format.h"
#include "platform/code_page.h"
#include "project/names.h"
#include "reader/background_reader.h"
#include "reader/delta_reader.h"
#include "reader/program_signature.h"
#include "reader/setup_reader.h"
#include "reader/stored_data.h"
#include "reader/system_edits_reader.h"
#include "reader/uninstall_details_reader.h"
#include "reader/wizard_layout_reader.h"
#include "writer/control_rows.h"
#include "writer/setup_file.h"

namespace lading::cli {
namespace {

namespace fs = std::filesystem;
using reader::Bytes;
using reader::FileInfo;
using reader::ReadError;
using reader::SetupImage;

// Names the record kinds in inspect's record list; an id not listed here is shown as "(skipped)".
const char* RecordName(uint16_t id) {
  switch (id) {
    case SettingsChunk: return "settings";
    case PageBitmapsChunk: return "page bitmaps";
    case BackgroundBitmapChunk: return "background bitmap";
    case BackgroundTitleChunk: return "background title";
    case FileTableChunk: return "file table";
    case SinglePageChunk: return "single page";
    case TitleStyleChunk: return "title style";
    case LanguageChunk: return "language";
    case UninstallerChunk: return "uninstaller";
    case IniEntriesChunk: return "INI entries";
    case RegistryEntriesChunk: return "registry entries";
    case FileEditsChunk: return "file edits";
    case UninstallDetailsChunk: return "Add/Remove Programs details";
    case ScreenSizesChunk: return "screen sizes";
    case UninstallDataChunk: return "uninstall data";
    case PayloadChunk: return "payload";
    default: return "(skipped)";
  }
}

// The package's bytes of code page `codePage` as UTF-8 for the terminal; bytes that are not
// valid there are shown as \xNN.
std::string Shown(const std::string& bytes, uint32_t codePage) {
  // If the whole string converts, the converted text is used. Otherwise each byte is shown alone:
  // ASCII as itself, every byte from 0x80 up as \xNN, e.g. "Caf" followed by byte E9 shows as
  // "Caf\xE9".
  if (std::optional<std::string> text = authoring::CodePageToUtf8(bytes, codePage)) return *text;
  std::string shown;
  for (unsigned char c : bytes) {
    // Room for the five characters of "\xNN" and the terminating null.
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
    shown += c < 0x80 ? std::string(1, static_cast<char>(c)) : std::string(escaped);
  }
  return shown;
}

// The name is strings[0]. The uninstaller mark is checked first, then folder, then delta, so an
// entry gets only one suffix.
std::string EntryName(const FileInfo& f, uint32_t codePage) {
  std::string name = Shown(f.strings[0], codePage);
  if (f.kind & UninstallerEntry) return name + " (uninstaller)";
  if (f.flags & FolderEntry) return name + "\\ (folder)";
  // A delta names its base by language list and index in that list, e.g. "(delta of 0:3)".
  if (f.kind & DeltaEntry)
    return name + " (delta of " + std::to_string(f.dataList) + ":" + std::to_string(f.dataIndex) + ")";
  return name;
}

// Folders, external files and files resident beside the source have nothing in the payload, and
// neither does an entry with packedSize 0.
bool HasStoredData(const FileInfo& f) {
  return !(f.flags & (FolderEntry | ExternalFile | SourceResident)) && f.packedSize > 0;
}

bool IsDownloaded(const FileInfo& f) { return HasStoredData(f) && (f.flags & Download); }

// Unpacks the entry's stored data from the payload, or from its piece in `piecesFolder`.
uint32_t Unpack(reader::PayloadReader& payload, const std::string& piecesFolder, const FileInfo& f,
                const reader::UnpackedSink& sink) {
  // A downloaded file's dataOffset and packedSize refer to its piece in `piecesFolder`, not to the
  // payload.
  if (IsDownloaded(f)) return reader::UnpackPiece(piecesFolder, f.dataOffset, f.packedSize, f.size, sink);
  return reader::UnpackStored(payload, f.dataOffset, f.packedSize, f.size, sink);
}

// The entries passed over without --pieces: downloaded ones, and deltas whose base is.
bool PassedOver(const SetupImage& setup, const FileInfo& f, const ReadOptions& options) {
  // With --pieces given, every entry is read, downloaded ones included.
  if (!options.piecesFolder.empty()) return false;
  if (IsDownloaded(f)) return true;
  // The base's list and index are bounds-checked before it is looked up; a delta whose base
  // reference is out of range is not passed over.
  if (!(f.kind & DeltaEntry) || f.dataList >= setup.languages.size() ||
      f.dataIndex >= setup.languages[f.dataList].files.size())
    return false;
  return IsDownloaded(setup.languages[f.dataList].files[f.dataIndex]);
}

// Stored data that lies beyond the payload found means a data file is missing: the first one
// the reader did not find, named once rather than once for each file stored in it.
struct MissingData {
  std::string name;
  uint32_t files = 0;  // distinct stored files that lie in it or in a later data file
};

MissingData FindMissingData(const SetupImage& setup, const reader::PayloadReader& payload) {
  // `seen` counts data shared by several entries (same offset and size) once. Each offset is
  // widened to 64 bits so that offset plus size cannot wrap around.
  MissingData missing;
  std::set<std::pair<uint32_t, uint32_t>> seen;
  for (const reader::LanguageInfo& lang : setup.languages)
    for (const FileInfo& f : lang.files)
      if (HasStoredData(f) && !IsDownloaded(f) && uint64_t{f.dataOffset} + f.packedSize > payload.TotalSize() &&
          seen.insert({f.dataOffset, f.packedSize}).second)
        ++missing.files;
  // The missing file is named as the next data file after those the reader found, e.g. the third
  // when two were found.
  if (missing.files)
    missing.name = writer::DataFileName(setup.path, static_cast<uint32_t>(payload.DataFiles().size() + 1));
  return missing;
}

std::string DescribeMissing(const MissingData& m) {
  return m.name + " is missing: " + std::to_string(m.files) + " stored files lie in it or in a later data file";
}

// `text` padded with blanks to `width` columns, counting UTF-8 code points rather than bytes,
// so that a name such as "Café.txt" keeps the columns after it in line.
std::string Padded(const std::string& text, size_t width) {
  // UTF-8 continuation bytes (10xxxxxx) are not counted, e.g. "Café.txt" is 9 bytes but 8 columns,
  // so width 40 adds 32 blanks. Text already at or over the width is returned whole, not cut.
  size_t columns = 0;
  for (unsigned char c : text) columns += (c & 0xC0) != 0x80;
  return columns < width ? text + std::string(width - columns, ' ') : text;
}

// The language record's flags in the words of the project file.
std::string LanguageFlagNames(uint16_t flags) {
  // Names for bits 0 to 7 only; any set bit from 8 to 15 is shown in hex, e.g. bit 8 as "0x0100".
  static const char* const names[] = {"check_space_at_full_size", "user_may_change_folder",
                                      "record_folder (registry)", "record_folder (INI file)",
                                      "reuse_existing uninstaller", "registered for removal",
                                      "offer_run_now", "offer_run_after"};
  std::string out;
  for (unsigned bit = 0; bit < 16; ++bit) {
    if (!(flags & (1u << bit))) continue;
    char unknown[16];
    std::snprintf(unknown, sizeof unknown, "0x%04X", 1u << bit);
    out += (out.empty() ? "" : ", ") + std::string(bit < 8 ? names[bit] : unknown);
  }
  return out.empty() ? "none" : out;
}

// Hands the file's bytes to `sink`, unpacked or rebuilt from its delta, and returns their
// checksum.
uint32_t FileBytes(const SetupImage& setup, reader::PayloadReader& payload, const std::string& piecesFolder,
                   const FileInfo& f, const reader::UnpackedSink& sink) {
  // A plain entry is checksummed while it is unpacked. A delta is rebuilt whole in memory, handed
  // to `sink` in one call, and checksummed from 0 afterwards.
  if (!(f.kind & DeltaEntry)) return Unpack(payload, piecesFolder, f, sink);
  Bytes rebuilt = reader::RebuildDeltaFile(setup, payload, piecesFolder, f);
  sink(rebuilt.data(), rebuilt.size());
  return reader::ContinueChecksum(0, rebuilt.data(), rebuilt.size());
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "lading: %s\n", message.c_str());
  return 1;
}

// Root values 0 to 3 are named; any other value is shown as HKCU.
const char* RootName(uint32_t root) {
  static const char* const names[] = {"HKCR", "HKCU", "HKLM", "HKU"};
  return root < 4 ? names[root] : "HKCU";
}

std::string Quoted(const std::string& bytes, uint32_t codePage) { return "\"" + Shown(bytes, codePage) + "\""; }

// `damaged` means the list could be read only up to these records.
void PrintListHeader(const char* name, size_t count, bool damaged) {
  std::printf("  %-13s %zu%s\n", name, count, damaged ? " (the list is damaged after these)" : "");
}

// One shortcut of an entry: its name, the folders it goes to (a folder text without "#" is a
// folder below the Programs folder), and its options.
void PrintShortcut(const char* kind, const std::string& name, const std::string& folders, const std::string& arguments,
                   const std::string& icon, uint32_t iconIndex, uint32_t showMode, bool allUsers, uint32_t cp) {
  // An entry with no shortcut of this kind has an empty name and prints nothing.
  if (name.empty()) return;
  std::string places;
  // `folders` is split at ';'. An empty part means Programs itself, e.g. "Tools;#Desktop#" prints
  // "Programs\Tools, #Desktop#", and a trailing ';' adds no empty part (see the break below).
  for (size_t at = 0;;) {
    size_t end = folders.find(';', at);
    std::string text = folders.substr(at, end == std::string::npos ? std::string::npos : end - at);
    places += (places.empty() ? "" : ", ") + (text.empty() ? std::string("Programs")
                                              : text[0] == '#' ? Shown(text, cp) : "Programs\\" + Shown(text, cp));
    if (end == std::string::npos || end + 1 == folders.size()) break;
    at = end + 1;
  }
  std::string options;
  if (!arguments.empty()) options += ", arguments " + Quoted(arguments, cp);
  if (!icon.empty() || iconIndex) options += ", icon " + Quoted(icon, cp) + "," + std::to_string(iconIndex);
  // Only show modes 1 and 2 are named; any other value adds nothing.
  if (showMode == 1 || showMode == 2) options += showMode == 1 ? ", minimized" : ", maximized";
  if (allUsers) options += ", all users";
  std::printf("      %-10s %s in %s%s\n", kind, Quoted(name, cp).c_str(), places.c_str(), options.c_str());
}

void PrintSystemEdits(const reader::LanguageInfo& lang, uint32_t cp) {
  if (!lang.iniEntries.empty()) {
    auto list = reader::ReadIniEntries(lang.iniEntries);
    PrintListHeader("ini entries", list.records.size(), list.damaged);
    for (const writer::IniEntryRecord& e : list.records)
      std::printf("    %s [%s] %s = %s%s\n", Shown(e.file, cp).c_str(), Shown(e.section, cp).c_str(),
                  Shown(e.key, cp).c_str(), Quoted(e.value, cp).c_str(),
                  e.flags & IniOnlyIfAbsent ? " (only if absent)" : "");
  }
  if (!lang.registryEntries.empty()) {
    auto list = reader::ReadRegistryEntries(lang.registryEntries);
    PrintListHeader("registry", list.records.size(), list.damaged);
    for (const writer::RegistryEntryRecord& e : list.records) {
      std::string place = std::string(RootName(e.root)) + "\\" + Shown(e.key, cp) + " " +
                          (e.name.empty() ? "(default)" : Quoted(e.name, cp));
      // A delete with no value name removes the whole key; otherwise only that value is deleted.
      if (e.flags & RegistryDelete)
        std::printf("    %s deleted%s\n", place.c_str(), e.name.empty() ? " with the whole key" : "");
      else
        std::printf("    %s = %s %s%s\n", place.c_str(), e.flags & RegistryNumber ? "number" : "text",
                    Quoted(e.data, cp).c_str(), e.flags & RegistryOnlyIfAbsent ? " (only if absent)" : "");
    }
  }
  if (!lang.fileEdits.empty()) {
    auto list = reader::ReadFileEdits(lang.fileEdits);
    PrintListHeader("file edits", list.records.size(), list.damaged);
    for (const writer::FileEditRecord& e : list.records) {
      // Appended text goes at the end. Otherwise an offset equal to kSearchPattern means "after
      // the pattern", and any other offset is a byte position.
      std::string where = e.flags & FileEditAppend ? std::string("at the end") + (e.flags & FileEditLineBreak ? " of a line" : "")
                          : e.offset == kSearchPattern
                              ? "after " + Quoted(std::string(e.pattern.begin(), e.pattern.end()), cp)
                              : "at byte " + std::to_string(e.offset);
      std::printf("    %s: %s %s\n", Shown(e.file, cp).c_str(), Quoted(e.text, cp).c_str(), where.c_str());
    }
  }
}

// The values the setup writes under the product's Uninstall key beside its own (version,
// publisher, links, icon), in the first language's code page.
void PrintUninstallDetails(const SetupImage& setup, uint32_t cp) {
  // A package without these details prints no section at all.
  if (setup.uninstallDetails.empty()) return;
  auto list = reader::ReadUninstallDetails(setup.uninstallDetails);
  std::printf("\nAdd/Remove Programs%s\n", list.damaged ? " (the list is damaged after these)" : "");
  for (const writer::UninstallDetail& d : list.records) {
    std::string value = d.kind == UninstallDetailNumber ? "number " + std::to_string(d.number)
                        : d.kind == UninstallDetailFileReference ? "installed file " + Quoted(d.text, cp)
                                                                 : Quoted(d.text, cp);
    std::printf("  %-15s %s\n", Shown(d.name, cp).c_str(), value.c_str());
  }
}

void PrintLanguage(const SetupImage& setup, size_t n, const ReadOptions& options) {
  const reader::LanguageInfo& lang = setup.languages[n];
  const Bytes& r = lang.record;
  uint32_t cp = options.codePage;
  std::printf("\nlanguage %zu: %s\n", n, Shown(reader::RecordText(r, kLanguageNameOffsetAt), cp).c_str());
  std::printf("  product       %s\n", Shown(reader::RecordText(r, kProductNameOffsetAt), cp).c_str());
  std::printf("  folder        %s\n", Shown(reader::RecordText(r, kDefaultFolderOffsetAt), cp).c_str());
  std::string pages;
  // The page list stops at kPageSequenceEnd, at kPageSequenceSize entries, or at the end of the
  // record, whichever comes first.
  for (uint32_t i = 0; i < kPageSequenceSize && kPageSequenceAt + i < r.size(); ++i) {
    uint8_t id = r[kPageSequenceAt + i];
    if (id == kPageSequenceEnd) break;
    pages += (pages.empty() ? "" : ", ") + authoring::PageName(id);
  }
  std::printf("  pages         %s\n", pages.c_str());
  // The flags are the record's first two bytes, little-endian; a record shorter than two bytes
  // shows none.
  uint16_t flags = r.size() >= 2 ? static_cast<uint16_t>(r[0] | (r[1] << 8)) : 0;
  std::printf("  flags         %s\n", LanguageFlagNames(flags).c_str());
  size_t folders = 0, uninstallers = 0;
  for (const FileInfo& f : lang.files) {
    folders += (f.flags & FolderEntry) != 0;
    uninstallers += (f.kind & UninstallerEntry) != 0;
  }
  // Entries of the file table; `build` counts distinct source files, `verify` distinct stored
  // data (a file installed twice, or in two languages, is stored once).
  std::printf("  files         %zu entries: %zu files, %zu folders%s\n", lang.files.size(),
              lang.files.size() - folders - uninstallers, folders, uninstallers ? ", the uninstaller" : "");
  std::printf("    %s %-14s %10s %10s %6s  %s\n", Padded("name", 40).c_str(), "destination", "size", "stored", "ratio",
              "flags");
  for (const FileInfo& f : lang.files) {
    // The uninstaller is its program image and, stored, its uninstall log's end: its ratio
    // says nothing.
    bool uninstaller = f.kind & UninstallerEntry;
    // The uninstaller's shown size adds its program image to its stored data, which is why its
    // ratio is "-".
    uint64_t size = uninstaller ? setup.uninstaller.size() + uint64_t{f.size} : f.size;
    // Rounded to the nearest percent, e.g. 333 stored of 1000 gives 33%. Entries with no stored
    // data or size 0 show "-".
    std::string ratio = f.size && HasStoredData(f) && !uninstaller
                            ? std::to_string(static_cast<int>(100.0 * f.packedSize / f.size + 0.5)) + "%"
                            : "-";
    std::printf("    %s %-14s %10llu %10u %6s  %s\n", Padded(EntryName(f, cp), 40).c_str(),
                authoring::DestinationName(f.destinationKind).c_str(), static_cast<unsigned long long>(size),
                f.packedSize, ratio.c_str(), authoring::DescribeFileFlags(f.flags, f.fileOptions).c_str());
    // Start-menu shortcut: name in strings[2], folders in [1], arguments in [3], icon in [4]. The
    // desktop one uses [5] to [7], always goes to "#Desktop#", and its show mode sits two bits
    // higher in fileOptions.
    PrintShortcut("shortcut", f.strings[2], f.strings[1], f.strings[3], f.strings[4], f.shortcutValue,
                  f.fileOptions & MenuShortcutShowBits, f.flags & MenuShortcutOption, cp);
    PrintShortcut("desktop", f.strings[5], "#Desktop#", f.strings[6], f.strings[7], 0,
                  (f.fileOptions & DesktopShortcutShowBits) >> 2, f.flags & DesktopShortcutOption, cp);
    // The run line is shown only for entries with a run phase bit set.
    if (f.flags & RunPhaseBits)
      std::printf("      %-10s %s, %s\n", "run", authoring::DescribeFileFlags(f.flags & RunAfterInstallBits, 0).c_str(),
                  f.strings[RunArgumentsString].empty()
                      ? "no arguments"
                      : ("arguments " + Quoted(f.strings[RunArgumentsString], cp)).c_str());
  }
  PrintSystemEdits(lang, cp);
  if (!options.showTexts && !options.loudness.verbose) return;
  std::printf("  texts\n");
  // Texts are listed section by section as "section.index", the keys that ShownText uses. "\r\n"
  // is shown as a literal \n so each text stays on one line.
  for (int s = 0; s < 13; ++s)
    for (int i = 0; i < reader::SectionSize(r, s); ++i) {
      std::string text = Shown(reader::SectionText(r, s, i), cp);
      for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos;) text.replace(at, 2, "\\n");
      std::printf("    %d.%d = \"%s\"\n", s, i, text.c_str());
    }
}

std::string ColourName(uint32_t colour) {
  if (colour == kSystemColour) return "system";
  char text[16];
  // The colour's lowest byte is red, e.g. 0x00336699 prints "#996633".
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

// "text 8.1" for a control that the wizard fills with a text by its id; `page` numbers the
// section of the page's own texts.
std::string ShownText(uint16_t id, int page) {
  // Controls that the wizard fills with no fixed text show nothing extra.
  writer::TextRef text = writer::FixedText(id);
  if (text.section == writer::TextRef::kNone) return "";
  int section = text.section == writer::TextRef::kPageSection ? page : text.section;
  return "  text " + std::to_string(section) + "." + std::to_string(text.index);
}

void PrintControls(const std::vector<reader::ControlInfo>& controls, const char* indent, int page) {
  for (const reader::ControlInfo& c : controls) {
    // A right edge of kFillsPage means the control takes the rest of the page, so no size is
    // printed.
    std::string place = c.right == kFillsPage
                            ? "(" + std::to_string(c.left) + "," + std::to_string(c.top) + ") fills the page"
                            : "(" + std::to_string(c.left) + "," + std::to_string(c.top) + ")-(" +
                                  std::to_string(c.right) + "," + std::to_string(c.bottom) + ") " +
                                  std::to_string(c.right - c.left) + " x " + std::to_string(c.bottom - c.top);
    std::printf("%s%-15s %5u  %-32s style 0x%08X%s%s\n", indent, reader::ControlKindName(c.kind).c_str(), c.id,
                place.c_str(), c.style, c.options & kInteractiveTextOption ? " interactive" : "",
                ShownText(c.id, page).c_str());
  }
}

// Where the full-screen background picture lies, in the words of the project file.
const char* PicturePlaceName(uint32_t flags) {
  // Stretch wins over tile, tile wins over alignment, right wins over horizontal centring, and
  // bottom wins over vertical centring, e.g. bottom plus horizontal centre gives "bottom".
  if (flags & StretchPicture) return "stretch";
  if (flags & TilePicture) return "tile";
  bool right = flags & AlignPictureRight, centreX = !right && (flags & CentrePictureHorizontally);
  bool bottom = flags & AlignPictureBottom, centreY = !bottom && (flags & CentrePictureVertically);
  if (centreY) return right ? "right" : centreX ? "centre" : "left";
  if (bottom) return right ? "bottom-right" : centreX ? "bottom" : "bottom-left";
  return right ? "top-right" : centreX ? "top" : "top-left";
}

void PrintBackground(const SetupImage& setup, uint32_t flags) {
  // Each picture is shown for the screen size it was made for; a negative height (a top-down
  // bitmap) is printed as positive.
  reader::BackgroundInfo b = reader::ReadBackground(setup);
  for (const reader::BackgroundPictureInfo& p : b.pictures)
    std::printf("  background    for %d x %d: picture %d x %d, %u bits per pixel, %s\n", p.screenWidth,
                p.screenHeight, p.width, p.height < 0 ? -p.height : p.height, p.bits, PicturePlaceName(flags));
  if (!b.title.empty()) std::printf("  title         \"%s\"\n", b.title.c_str());
  if (b.hasTitleStyle)
    std::printf("  title style   %s %d px%s%s, colour %s, shadow %s, %s\n", b.fontFace.c_str(),
                b.fontHeight < 0 ? -b.fontHeight : b.fontHeight, b.fontWeight >= 700 ? " bold" : "",
                b.italic ? " italic" : "", ColourName(b.textColour).c_str(), ColourName(b.shadowColour).c_str(),
                b.alignment ? "right" : "left");
}

void PrintWizardLayout(const SetupImage& setup) {
  reader::WizardLayout w = reader::ReadWizardLayout(setup.settings);
  std::printf("\nwizard\n  frame         %d x %d, font %s %d px%s, button bar line %s, control styles %s\n",
              w.frameWidth, w.frameHeight, w.fontFace.c_str(), w.fontHeight < 0 ? -w.fontHeight : w.fontHeight,
              w.fontWeight >= 700 ? " bold" : "", w.frameFlags & ButtonBarSeparator ? "yes" : "no",
              w.frameFlags & KeepControlStyles ? "kept" : "classic");
  // The background picture, title and title style are printed only in full-screen mode.
  if (w.flags & FullScreenMode) {
    std::printf("  full screen   %s%s, background %s%s\n", w.flags & BackgroundCaption ? "with caption" : "bare",
                w.flags & BackgroundMaximised ? ", maximised" : "", ColourName(w.backgroundColour).c_str(),
                w.flags & GradientBackground ? (" to " + ColourName(w.backgroundGradientColour)).c_str() : "");
    PrintBackground(setup, w.flags);
  } else {
    std::printf("  window mode   framed and centred\n");
  }
  std::printf("  button bar    %d high, colour %s\n", w.buttonBarHeight, ColourName(w.buttonBarColour).c_str());
  PrintControls(w.buttonBar, "    ", -1);
  for (const reader::PageLayoutInfo& p : w.pages) {
    std::printf("  page %-8s colour %s, text %s, edit %s, flags 0x%04X\n",
                authoring::PageName(static_cast<uint8_t>(p.pageId)).c_str(), ColourName(p.backgroundColour).c_str(),
                ColourName(p.textColour).c_str(), ColourName(p.editColour).c_str(), p.flags);
    if (p.sidePanelWidth)
      std::printf("    side panel  %d wide, colour %s, bitmap %u\n", p.sidePanelWidth,
                  ColourName(p.sidePanelColour).c_str(), p.sideBitmap);
    if (p.bannerHeight) {
      std::printf("    banner      %d high, colour %s, text %s, bitmap %u\n", p.bannerHeight,
                  ColourName(p.bannerColour).c_str(), ColourName(p.bannerTextColour).c_str(), p.bannerBitmap);
      PrintControls(p.bannerControls, "      ", p.pageId);
    }
    // A page's own area starts right of the side panel and below the banner, so an exterior page
    // starts at its panel width and an inner page at its banner height.
    std::printf("    page        at (%d,%d)\n", p.sidePanelWidth, p.bannerHeight);
    PrintControls(p.pageControls, "      ", p.pageId);
  }
  std::vector<reader::BitmapInfo> bitmaps = reader::ReadPageBitmaps(setup.pageBitmaps);
  // Page bitmaps are numbered from 1, the numbers the side and banner fields above refer to.
  for (size_t i = 0; i < bitmaps.size(); ++i)
    std::printf("  bitmap %zu      %d x %d, %u bits per pixel\n", i + 1, bitmaps[i].width,
                bitmaps[i].height < 0 ? -bitmaps[i].height : bitmaps[i].height, bitmaps[i].bits);
}

// Unpacks one file to `target` as its data comes; a file that turns out damaged is removed
// again, so that what extract leaves behind is always whole.
void ExtractFile(const SetupImage& setup, reader::PayloadReader& payload, const std::string& piecesFolder,
                 const FileInfo& f, const fs::path& target) {
  // The parent folders are made first; std::ofstream does not create them.
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  auto write = [&out](const uint8_t* data, size_t size) {
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  };
  try {
    // The uninstaller is the program image followed by its entry's stored data.
    if (f.kind & UninstallerEntry) write(setup.uninstaller.data(), setup.uninstaller.size());
    uint32_t checksum = FileBytes(setup, payload, piecesFolder, f, write);
    if (!(f.kind & UninstallerEntry) && checksum != f.checksum)
      throw ReadError(target.filename().u8string() + ": checksum differs");
    // Closing flushes the stream, so a write failure may only show in the stream state after
    // close.
    out.close();
    if (!out) throw ReadError("cannot write " + target.u8string());
  } catch (...) {
    out.close();
    std::error_code ignored;
    fs::remove(target, ignored);
    throw;
  }
}

}  // namespace

int RunInspect(const ReadOptions& options) {
  try {
    SetupImage setup = reader::ReadSetup(options.setupPath);
    reader::PayloadReader payload(setup);
    // The package and payload have been read at this point, so quiet mode exits 0 without printing
    // anything.
    if (options.loudness.quiet) return 0;  // the exit code says whether it reads
    std::printf("%s: %llu bytes, engine image %u bytes, package from offset %u\n",
                options.setupPath.c_str(), static_cast<unsigned long long>(setup.fileSize),
                setup.packageAt, setup.packageAt);
    // The payload may be split between the setup file and separate data files; each found data
    // file's share is listed.
    std::printf("payload: %llu bytes (%u in the setup file", static_cast<unsigned long long>(payload.TotalSize()),
                setup.payloadInSetup);
    for (const auto& [name, size] : payload.DataFiles())
      std::printf(", %u in %s", size, fs::u8path(name).filename().u8string().c_str());
    MissingData missing = FindMissingData(setup, payload);
    if (missing.files) std::printf("; %s", DescribeMissing(missing).c_str());
    std::printf(")\n\nrecords\n  %-8s %-18s %5s %10s %10s %s\n", "offset", "kind", "lang", "stored", "unpacked", "method");
    for (const reader::RecordInfo& r : setup.records)
      std::printf("  %-8llu %-18s %5s %10u %10u %s\n", static_cast<unsigned long long>(r.offset),
                  (std::string(RecordName(r.id)) + " " + std::to_string(r.id)).c_str(),
                  r.language >= 0 ? std::to_string(r.language).c_str() : "",
                  r.length, r.unpackedSize, r.method == 1 ? "zlib" : r.method == 2 ? "bzip2" : "");
    if (setup.singlePage)
      std::printf("\nsingle page: %s, language %u\n", authoring::PageName(static_cast<uint8_t>(setup.singlePage->first)).c_str(),
                  setup.singlePage->second);
    // The download location is printed only when the settings record holds one.
    std::string location = reader::RecordText(setup.settings, kSettingsDownloadLocationAt);
    if (!location.empty()) std::printf("\ndownload location: %s\n", location.c_str());
    PrintUninstallDetails(setup, options.codePage);
    PrintWizardLayout(setup);
    for (size_t n = 0; n < setup.languages.size(); ++n) PrintLanguage(setup, n, options);
  } catch (const ReadError& e) {
    return Fail(e.what());
  }
  return 0;
}

namespace {

// Reads at most the first 4096 bytes, fewer for a shorter file; an unopenable file gives an empty
// head.
Bytes SetupHead(const std::string& path) {
  std::ifstream in(fs::u8path(path), std::ios::binary);
  Bytes head(4096);
  in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
  head.resize(static_cast<size_t>(in.gcount()));
  return head;
}

std::string DescribeSignature(const Bytes& head, uint64_t fileSize) {
  // The head is read with the full file size, and a signed program also gets its certificate table
  // size.
  reader::ProgramSignature signature = reader::ReadProgramSignature(head, fileSize);
  std::string text = reader::DescribeSignatureState(signature.state);
  if (signature.state == reader::SignatureState::Signed)
    text += " (certificate table of " + std::to_string(signature.tableSize) + " bytes)";
  return text;
}

}  // namespace

int RunVerify(const ReadOptions& options) {
  try {
    SetupImage setup = reader::ReadSetup(options.setupPath);
    reader::PayloadReader payload(setup);
    // A package starting too far into the file is reported as a failure even when every file
    // checks out.
    if (setup.packageAt + kMagicSize > kSearchWindowEnd)
      return Fail("the engine image is too large: the package must start below offset 200000");
    // Data shared by several entries (same offset and size) is checked once, matching the count
    // FindMissingData makes.
    std::set<std::pair<uint32_t, uint32_t>> checked;
    uint32_t files = 0, problems = 0, passed = 0;
    MissingData missing = FindMissingData(setup, payload);
    if (missing.files) {
      std::fprintf(stderr, "lading: %s\n", DescribeMissing(missing).c_str());
      // Files in missing data files count as checked and as damaged, so the final "n of m" message
      // includes them.
      files = problems = missing.files;
    }
    for (size_t n = 0; n < setup.languages.size(); ++n) {
      for (const FileInfo& f : setup.languages[n].files) {
        if (!HasStoredData(f) || !checked.insert({f.dataOffset, f.packedSize}).second) continue;
        if (PassedOver(setup, f, options)) {
          ++passed;
          continue;
        }
        // Data lying past the payload was already counted as missing above, so it is not read
        // again.
        if (!IsDownloaded(f) && uint64_t{f.dataOffset} + f.packedSize > payload.TotalSize()) continue;  // counted above
        ++files;
        try {
          // The sink throws the bytes away; only the checksum is compared.
          uint32_t checksum = FileBytes(setup, payload, options.piecesFolder, f, [](const uint8_t*, size_t) {});
          if (checksum != f.checksum) throw ReadError("checksum differs");
          if (options.loudness.verbose)
            std::printf("verified %s\n", Shown(f.strings[0], options.codePage).c_str());
        } catch (const ReadError& e) {
          std::fprintf(stderr, "lading: language %zu, %s: %s\n", n,
                       Shown(f.strings[0], options.codePage).c_str(), e.what());
          ++problems;
        }
      }
    }
    // Any damaged or missing data makes verify exit 1, before the summary and signature lines.
    if (problems) return Fail(std::to_string(problems) + " of " + std::to_string(files) + " stored files are damaged");
    if (options.loudness.quiet) return 0;
    // Distinct stored data: a file installed twice or in several languages, and the
    // uninstaller's log, count once each.
    std::printf("%s: %u stored data verified, %zu data files\n", options.setupPath.c_str(), files,
                payload.DataFiles().size());
    if (passed)
      std::printf("%u downloaded files not verified: --pieces names the folder of their pieces\n", passed);
    // The setup program's signature is judged from its first bytes and its full size; the
    // uninstaller's from its whole image.
    std::printf("setup program: %s\n", DescribeSignature(SetupHead(options.setupPath), setup.fileSize).c_str());
    if (!setup.uninstaller.empty())
      std::printf("uninstaller: %s\n", DescribeSignature(setup.uninstaller, setup.uninstaller.size()).c_str());
  } catch (const ReadError& e) {
    return Fail(e.what());
  }
  return 0;
}

int RunExtract(const ReadOptions& options) {
  try {
    SetupImage setup = reader::ReadSetup(options.setupPath);
    // The language must be one the package holds, e.g. with 3 languages only 0 to 2 are accepted.
    if (options.language < 0 || static_cast<size_t>(options.language) >= setup.languages.size())
      return Fail("the package has languages 0 to " + std::to_string(setup.languages.size() - 1));
    reader::PayloadReader payload(setup);
    MissingData missing = FindMissingData(setup, payload);
    // Missing data files stop extraction before any file is written.
    if (missing.files) return Fail(DescribeMissing(missing));
    fs::path root = fs::u8path(options.directory);
    uint32_t written = 0, passed = 0;
    for (const FileInfo& f : setup.languages[options.language].files) {
      // Files installed below the install folder keep their relative path; files for other
      // places (Windows, fonts, desktop, ...) go into a folder named after the place.
      // The package holds names in the code page of the language; the file system here
      // takes UTF-8.
      std::optional<std::string> converted = authoring::CodePageToUtf8(f.strings[0], options.codePage);
      if (!converted)
        throw ReadError("\"" + Shown(f.strings[0], options.codePage) + "\" is not a name in code page " +
                        std::to_string(options.codePage) + " (see --code-page)");
      std::string name = *converted;
      // Package names use backslashes; they are turned into '/' so that the path splits into parts
      // on any system.
      for (char& c : name)
        if (c == '\\') c = '/';
      // lexically_normal folds ".." parts, e.g. "a/../../x" becomes "../x", which the check below
      // refuses.
      fs::path relative = fs::u8path(name).lexically_normal();
      // On Windows "C:name" has no root directory, yet joined to the target it names a file
      // on drive C:, wherever the target is; any root at all is refused.
      if (relative.empty() || relative.has_root_path() || *relative.begin() == "..")
        throw ReadError("refusing to write \"" + name + "\" outside the target folder");
      // Only files for the install folder keep their folders. Others keep just the file name under
      // a folder for their place, e.g. "sub/x.ttf" for another place lands in root/<place
      // name>/x.ttf.
      fs::path target = f.destinationKind == DestinationInstallTree ? root / relative
                                               : root / authoring::DestinationName(f.destinationKind) / relative.filename();
      // Folder entries are made even though they hold no data, so empty folders appear in the
      // copy.
      if (f.flags & FolderEntry) {
        fs::create_directories(target);
        continue;
      }
      if (!HasStoredData(f)) continue;
      if (PassedOver(setup, f, options)) {
        ++passed;
        continue;
      }
      // A damaged file throws out of the loop: the extract fails, and files written before it stay
      // in place.
      ExtractFile(setup, payload, options.piecesFolder, f, target);
      if (options.loudness.verbose) std::printf("%s\n", target.u8string().c_str());
      ++written;
    }
    if (!options.loudness.quiet)
      std::printf("%s: %u files extracted to %s\n", options.setupPath.c_str(), written, root.u8string().c_str());
    // Files left out make an incomplete copy, which must not pass for a whole one.
    if (passed)
      return Fail(std::to_string(passed) + " downloaded files left out: --pieces names the folder of their pieces");
  } catch (const ReadError& e) {
    return Fail(e.what());
  } catch (const fs::filesystem_error& e) {
    return Fail(e.what());
  }
  return 0;
}

}  // namespace lading::cli
