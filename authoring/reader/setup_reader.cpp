/*
 * Reads a setup file back into a SetupImage. It finds the package magic inside a fixed window
 * after the program image, then walks the records that follow, header by header, decoding each and
 * storing it in the image. The walk ends at the payload record, whose size field closes it.
 * Per-language records attach to the latest language record, so one must come before them. The
 * text helpers read offset fields and counted sections of a language record and return "" when
 * anything is out of range. PayloadReader joins the payload in the setup file with the data files
 * that follow it into one logical range.
 */
#include "reader/setup_reader.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "formats/package_format.h"
#include "package/package.h"
#include "writer/chunks.h"
#include "writer/setup_file.h"

namespace lading::reader {
namespace {

// Little-endian reads that throw instead of reading outside the buffer; every field of the package
// goes through this U16 and U32 pair.
uint16_t U16(const Bytes& b, size_t at) {
  if (at + 2 > b.size()) throw ReadError("a record ends inside a field");
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t U32(const Bytes& b, size_t at) {
  if (at + 4 > b.size()) throw ReadError("a record ends inside a field");
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

std::string Hex(uint64_t v) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(v));
  return text;
}

class File {
 public:
  // The stream stays open for the object's life. size_ is taken once by seeking to the end, and
  // each Read seeks for itself, so the position left here does not matter.
  explicit File(const std::string& path) : in_(std::filesystem::u8path(path), std::ios::binary), path_(path) {
    if (!in_) throw ReadError("cannot open " + path);
    in_.seekg(0, std::ios::end);
    size_ = static_cast<uint64_t>(in_.tellg());
  }
  uint64_t size() const { return size_; }
  Bytes Read(uint64_t offset, uint64_t count, const std::string& what) {
    // Ordered so neither comparison can wrap: offset is checked against size_ first, then count
    // against what remains after it.
    if (offset > size_ || count > size_ - offset)
      throw ReadError(what + " at " + Hex(offset) + " runs past the end of " + path_ + " (" +
                      std::to_string(size_) + " bytes)");
    Bytes out(count);
    in_.seekg(static_cast<std::streamoff>(offset));
    in_.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(count));
    if (!in_) throw ReadError("cannot read " + what + " of " + path_);
    return out;
  }

 private:
  std::ifstream in_;
  std::string path_;
  uint64_t size_ = 0;
};

// One-shot decompression into a buffer of exactly `expected` bytes. A stream that yields a
// different size is refused, as is any method other than zlib or bzip2.
Bytes Inflate(const uint8_t* data, size_t size, uint32_t expected, uint8_t method) {
  Bytes out(expected);
  if (method == ZlibMethod) {
    uLongf produced = expected;
    uLong consumed = size;
    int rc = uncompress2(out.data(), &produced, data, &consumed);
    if (rc != Z_OK || produced != expected)
      throw ReadError("zlib data damaged (" + std::string(rc == Z_OK ? "wrong size" : zError(rc)) + ")");
    return out;
  }
  if (method == Bzip2Method) {
    unsigned produced = expected;
    // The two trailing zeros select bzip2's normal memory mode and no verbose output.
    int rc = BZ2_bzBuffToBuffDecompress(reinterpret_cast<char*>(out.data()), &produced,
                                        const_cast<char*>(reinterpret_cast<const char*>(data)),
                                        static_cast<unsigned>(size), 0, 0);
    if (rc != BZ_OK || produced != expected)
      throw ReadError("bzip2 data damaged (code " + std::to_string(rc) + ")");
    return out;
  }
  throw ReadError("unknown compression method " + std::to_string(method));
}

// The record's data in plain form.
Bytes Decode(const Bytes& data, RecordInfo* info) {
  // A stored record is its own plain form, so unpackedSize becomes its length, as RecordInfo
  // describes.
  if (!(info->flags & Compressed)) {
    info->unpackedSize = static_cast<uint32_t>(data.size());
    return data;
  }
  // A compressed record begins with a header holding the unpacked size and the method, and needs
  // at least one byte of stream after it.
  if (data.size() <= kCompressedHeaderSize) throw ReadError("compressed record too short");
  info->unpackedSize = U32(data, kUnpackedSizeAt);
  info->method = data[kPackedMethodAt];
  // The engine refuses a record that announces more; the reader does not allocate it either.
  if (info->unpackedSize > kMaxUnpackedRecordSize)
    throw ReadError("record announces " + std::to_string(info->unpackedSize) + " bytes");
  // The announced size is the exact output size Inflate demands.
  return Inflate(data.data() + kPackedStreamAt, data.size() - kPackedStreamAt, info->unpackedSize, info->method);
}

// The table is a u32 count followed by entries of varying size; each entry's recordSize says where
// the next one begins. An entry has a fixed part, then a version block when CheckVersion or
// CheckLanguage is set, then file times when HasFileTimes is set, then kFileEntryStringCount
// null-terminated strings. Each entry is copied into `e`, so every field read is bounded by the
// entry rather than the table.
std::vector<FileInfo> ParseFileTable(const Bytes& table) {
  std::vector<FileInfo> files;
  uint32_t count = U32(table, kFileTableCountAt);
  size_t at = kFileTableEntriesAt;
  for (uint32_t i = 0; i < count; ++i) {
    // The fixed part must fit before its recordSize field is read.
    if (table.size() - at < kFileEntryFixedSize) throw ReadError("file entry " + std::to_string(i) + " runs past the table");
    uint32_t recordSize = U32(table, at + kEntryRecordSizeAt);
    // A recordSize smaller than the fixed part, or past the table's end, is refused before the
    // entry is copied.
    if (recordSize < kFileEntryFixedSize || recordSize > table.size() - at)
      throw ReadError("file entry " + std::to_string(i) + " has a bad size " + std::to_string(recordSize));
    Bytes e(table.begin() + at, table.begin() + at + recordSize);
    FileInfo f;
    f.kind = U16(e, kEntryKindAt);
    f.flags = U32(e, kEntryFlagsAt);
    f.fileOptions = U32(e, kEntryFileOptionsAt);
    f.shortcutValue = U16(e, kEntryShortcutValueAt);
    f.destinationKind = U32(e, kEntryDestinationKindAt);
    f.checksum = U32(e, kEntryChecksumAt);
    f.size = U32(e, kEntrySizeAt);
    f.dataOffset = U32(e, kEntryDataOffsetAt);
    f.packedSize = U32(e, kEntryPackedSizeAt);
    f.dataIndex = U32(e, kEntryDataIndexAt);
    f.dataList = U16(e, kEntryDataListAt);
    size_t s = kFileEntryFixedSize;
    // The optional blocks come in a fixed order, and each present block shifts everything after
    // it. With both present, the strings begin at kFileEntryFixedSize + kVersionBlockSize +
    // kFileTimesSize.
    if (f.flags & (CheckVersion | CheckLanguage)) {
      f.versionMs = U32(e, s + kVersionMsAt);
      f.versionLs = U32(e, s + kVersionLsAt);
      f.languageId = U32(e, s + kVersionLanguageAt);
      s += kVersionBlockSize;
    }
    if (f.flags & HasFileTimes) {
      for (size_t t = 0; t < f.fileTimes.size(); ++t) f.fileTimes[t] = U32(e, s + 4 * t);
      s += kFileTimesSize;
    }
    for (uint32_t n = 0; n < kFileEntryStringCount; ++n) {
      size_t end = s;
      while (end < e.size() && e[end]) ++end;
      // Each string must end with a null inside the entry; an empty string is a lone null.
      if (end >= e.size()) throw ReadError("file entry " + std::to_string(i) + ": string " + std::to_string(n) + " is not terminated inside the entry");
      f.strings.emplace_back(reinterpret_cast<const char*>(&e[s]), end - s);
      s = end + 1;
    }
    files.push_back(f);
    at += recordSize;
  }
  return files;
}

}  // namespace

// Reads the package description only; file contents stay in the payload for PayloadReader.
SetupImage ReadSetup(const std::string& path) {
  SetupImage setup;
  setup.path = path;
  File file(path);
  setup.fileSize = file.size();
  const std::string notSetup = path + " is not a setup program made by lading or a compatible tool";
  // The file must reach past kMagicSearchFrom, where the search for the magic begins.
  if (setup.fileSize <= kMagicSearchFrom) throw ReadError(notSetup + " (too short)");
  uint64_t windowEnd = std::min<uint64_t>(setup.fileSize, kSearchWindowEnd);
  // The window runs from kSearchWindowStart and is cut off at the file's end.
  Bytes window = file.Read(kSearchWindowStart, windowEnd - kSearchWindowStart, "the search window");
  size_t found = 0;
  // The first match at or after kMagicSearchFrom is taken; its file offset is also the size of the
  // engine image before the package.
  for (size_t at = kMagicSearchFrom - kSearchWindowStart; at + kMagicSize <= window.size(); ++at)
    if (std::memcmp(&window[at], kPackageMagic, kMagicSize) == 0) { found = at + kSearchWindowStart; break; }
  if (!found) throw ReadError(notSetup + " (no package follows a program image)");
  setup.packageAt = static_cast<uint32_t>(found);

  // Records follow the magic back to back: a header of kChunkHeaderSize bytes, then `length` bytes
  // of data.
  uint64_t at = found + kMagicSize;
  // group is the index of the latest language, or -1 before the first.
  int group = -1;
  for (;;) {
    Bytes header = file.Read(at, kChunkHeaderSize, "a record header");
    RecordInfo info;
    info.id = U16(header, kChunkIdAt);
    info.flags = U16(header, kChunkFlagsAt);
    info.length = U32(header, kChunkLengthAt);
    info.offset = at;
    // The payload record ends the walk. Its length is replaced by the u32 payload size stored
    // right after its header, and the payload bytes that follow are left for PayloadReader.
    if (info.id == PayloadChunk) {
      setup.payloadSizeAt = static_cast<uint32_t>(at + kChunkHeaderSize);
      setup.payloadInSetup = U32(file.Read(setup.payloadSizeAt, 4, "the payload size"), 0);
      info.length = setup.payloadInSetup;
      setup.records.push_back(info);
      break;
    }
    at += kChunkHeaderSize;
    // An empty record has nothing to decode and is only listed, with language -1. An empty
    // language record therefore opens no language.
    if (info.length == 0) {
      setup.records.push_back(info);
      continue;
    }
    Bytes data = file.Read(at, info.length, "record " + std::to_string(info.id));
    at += info.length;
    bool perLanguage = info.id == FileTableChunk || info.id == IniEntriesChunk ||
                       info.id == RegistryEntriesChunk || info.id == FileEditsChunk ||
                       info.id == UninstallDataChunk;
    if (info.id == LanguageChunk) {
      // At most 16 languages; group becomes the new language's index in setup.languages.
      if (++group >= 16) throw ReadError("more than 16 languages");
      setup.languages.emplace_back();
    }
    if (perLanguage && group < 0) throw ReadError("record " + std::to_string(info.id) + " comes before the first language");
    info.language = (perLanguage || info.id == LanguageChunk) ? group : -1;
    Bytes plain;
    try {
      // The single-page record is taken as it stands, without Decode, whatever its flags say.
      if (info.id == SinglePageChunk) plain = data;
      else plain = Decode(data, &info);
    } catch (const ReadError& e) {
      // Decode's message is prefixed with the record's id and header offset, so the error says
      // where the damage is.
      throw ReadError("record " + std::to_string(info.id) + " at " + Hex(info.offset) + ": " + e.what());
    }
    switch (info.id) {
      case SettingsChunk: setup.settings = plain; break;
      case PageBitmapsChunk: setup.pageBitmaps = plain; break;
      case ScreenSizesChunk: setup.screenSizes = plain; break;
      case BackgroundBitmapChunk: setup.backgroundPictures.push_back(plain); break;
      case BackgroundTitleChunk: setup.backgroundTitle = plain; break;
      case TitleStyleChunk: setup.titleStyle = plain; break;
      case UninstallerChunk: setup.uninstaller = plain; break;
      case UninstallDetailsChunk: setup.uninstallDetails = plain; break;
      case LanguageChunk: setup.languages.back().record = plain; break;
      case FileTableChunk:
        setup.languages.back().fileTable = plain;
        try {
          // A damaged table is reported with the language's index.
          setup.languages.back().files = ParseFileTable(plain);
        } catch (const ReadError& e) {
          throw ReadError("file table of language " + std::to_string(group) + ": " + e.what());
        }
        break;
      case UninstallDataChunk: setup.languages.back().uninstallData = plain; break;
      // These three lists are stored scrambled; passing each through writer::Scramble with its own
      // key gives the plain list that LanguageInfo keeps.
      case IniEntriesChunk: setup.languages.back().iniEntries = writer::Scramble(plain, kIniEntriesKey); break;
      case RegistryEntriesChunk:
        setup.languages.back().registryEntries = writer::Scramble(plain, kRegistryEntriesKey);
        break;
      case FileEditsChunk: setup.languages.back().fileEdits = writer::Scramble(plain, kFileEditsKey); break;
      case SinglePageChunk:
        // Two u16 values; any bytes after the first 4 are ignored.
        if (plain.size() < 4) throw ReadError("single-page record shorter than 4 bytes");
        setup.singlePage = std::make_pair(U16(plain, 0), U16(plain, 2));
        break;
      // Records with other ids are listed in `records`, but their data is not kept.
      default: break;
    }
    setup.records.push_back(info);
  }
  // The settings record and at least one language must be present for the image to be used.
  if (setup.languages.empty()) throw ReadError(path + ": the package has no language");
  if (setup.settings.empty()) throw ReadError(path + ": the package has no settings record");
  return setup;
}

// fieldAt holds a u32 offset into the same record, and 0 means absent. The text runs to the next
// null or to the record's end.
std::string RecordText(const Bytes& record, uint32_t fieldAt) {
  if (fieldAt + 4 > record.size()) return "";
  uint32_t offset = U32(record, fieldAt);
  if (offset == 0 || offset >= record.size()) return "";
  size_t end = offset;
  while (end < record.size() && record[end]) ++end;
  return std::string(reinterpret_cast<const char*>(&record[offset]), end - offset);
}

// The record holds 13 section offsets. Each points at a u16 count followed by that many
// null-terminated texts. An out-of-range section, a short record, or a zero or outside offset
// gives a count of 0.
int SectionSize(const Bytes& record, int section) {
  if (section < 0 || section >= 13 || record.size() < kLanguageRecordFixedSize) return 0;
  uint32_t offset = U32(record, kLanguageSectionOffsetsAt + 4 * section);
  if (offset == 0 || offset + 2 > record.size()) return 0;
  return U16(record, offset);
}

// Skips `index` texts after the count, stopping at the record's end. Example: index 2 passes two
// nulls and reads the third text. Texts the count announces but the record lacks come back as "".
std::string SectionText(const Bytes& record, int section, int index) {
  if (index < 0 || index >= SectionSize(record, section)) return "";
  size_t at = U32(record, kLanguageSectionOffsetsAt + 4 * section) + 2;
  for (int i = 0; i < index && at < record.size(); ++i) {
    while (at < record.size() && record[at]) ++at;
    ++at;
  }
  size_t end = at;
  while (end < record.size() && record[end]) ++end;
  if (at >= record.size()) return "";
  return std::string(reinterpret_cast<const char*>(&record[at]), end - at);
}

// Volume 0 is the setup file's payload, starting right after its u32 size at logical offset 0.
// Data files NAME.D01 and onward each hold a u32 size followed by that many bytes, placed at the
// running total. The first one that cannot be opened ends the search, and at most 99 are tried.
PayloadReader::PayloadReader(const SetupImage& setup) {
  volumes_.push_back({setup.path, setup.payloadSizeAt + 4ull, 0, setup.payloadInSetup});
  total_ = setup.payloadInSetup;
  for (uint32_t n = 1; n < 100; ++n) {
    std::string name = writer::DataFileName(setup.path, n);
    std::ifstream in(std::filesystem::u8path(name), std::ios::binary);
    if (!in) break;
    uint8_t size[4];
    if (!in.read(reinterpret_cast<char*>(size), 4)) throw ReadError(name + " is too short to be a data file");
    uint32_t s = size[0] | (size[1] << 8) | (size[2] << 16) | (static_cast<uint32_t>(size[3]) << 24);
    in.seekg(0, std::ios::end);
    uint64_t actual = static_cast<uint64_t>(in.tellg());
    // A data file may be longer than its size field says; only a shorter one is refused.
    if (actual < 4ull + s) throw ReadError(name + " holds " + std::to_string(actual - 4) + " payload bytes, not " + std::to_string(s));
    volumes_.push_back({name, 4, total_, s});
    parts_.emplace_back(name, s);
    total_ += s;
  }
  // The setup file must hold every payload byte its own size field announces.
  File first(setup.path);
  if (first.size() < setup.payloadSizeAt + 4ull + setup.payloadInSetup)
    throw ReadError(setup.path + " is incomplete: its payload needs " +
                    std::to_string(setup.payloadSizeAt + 4ull + setup.payloadInSetup) + " bytes, the file has " +
                    std::to_string(first.size()));
}

// Checks the whole range against total_ first, then copies from each volume it overlaps, in order.
// Example: with 100 bytes in volume 0, reading 30 bytes at offset 90 takes 10 from the setup file
// and 20 from the first data file, starting after its 4-byte size.
Bytes PayloadReader::Read(uint64_t offset, uint32_t count) {
  if (offset > total_ || count > total_ - offset)
    throw ReadError("stored data at payload offset " + std::to_string(offset) + " (" + std::to_string(count) +
                    " bytes) lies beyond the payload (" + std::to_string(total_) + " bytes" +
                    (parts_.empty() ? "" : " in the setup file and its data files") + ")");
  Bytes out;
  out.reserve(count);
  for (const Part& v : volumes_) {
    if (count == 0) break;
    // Volumes ending at or before the current offset are skipped; after the first piece, offset
    // lands exactly on the next volume's base.
    if (offset >= v.base + v.size) continue;
    uint64_t inside = offset - v.base;
    uint32_t take = static_cast<uint32_t>(std::min<uint64_t>(count, v.size - inside));
    // Each volume's file is opened again on every read; nothing is kept open between calls.
    File f(v.path);
    Bytes piece = f.Read(v.fileOffset + inside, take, "stored data");
    out.insert(out.end(), piece.begin(), piece.end());
    offset += take;
    count -= take;
  }
  return out;
}

}  // namespace lading::reader
