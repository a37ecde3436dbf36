// Reads a setup program back: the records of its package, the languages and their file
// tables, and the stored data of each file across the setup file and its data files. Used by
// `lading inspect`, `verify` and `extract`, on any machine. Every offset and length of the
// (untrusted) file is checked; a damaged file raises ReadError saying what is wrong and where.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace lading::reader {

using Bytes = std::vector<uint8_t>;

struct ReadError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct RecordInfo {
  uint16_t id = 0;
  uint16_t flags = 0;
  uint32_t length = 0;
  uint64_t offset = 0;          // file offset of the record's header
  uint32_t unpackedSize = 0;    // of a compressed record; else its length
  uint8_t method = 0;           // 1 zlib, 2 bzip2; 0 when stored
  int language = -1;            // group of a per-language record
};

struct FileInfo {
  uint16_t kind = 0;
  uint16_t shortcutValue = 0;  // icon index of the start-menu shortcut
  uint32_t flags = 0, fileOptions = 0, destinationKind = 0;
  uint32_t checksum = 0, size = 0, dataOffset = 0, packedSize = 0;
  uint32_t dataIndex = 0;
  uint16_t dataList = 0;
  uint32_t versionMs = 0, versionLs = 0, languageId = 0;
  std::array<uint32_t, 6> fileTimes{};  // creation, last access, last write: low, high each
  std::vector<std::string> strings;  // ten
};

struct LanguageInfo {
  Bytes record;
  Bytes fileTable;
  Bytes uninstallData;
  std::vector<FileInfo> files;
  // The INI, registry and file-modification lists, unscrambled.
  Bytes iniEntries, registryEntries, fileEdits;
};

struct SetupImage {
  std::string path;
  uint64_t fileSize = 0;
  uint32_t packageAt = 0;       // file offset of the magic = size of the engine image
  std::vector<RecordInfo> records;
  Bytes settings;
  Bytes pageBitmaps;
  Bytes screenSizes;                     // of the background pictures, one per picture
  std::vector<Bytes> backgroundPictures; // whole .bmp files, in the package's order
  Bytes backgroundTitle;
  Bytes titleStyle;
  Bytes uninstaller;
  Bytes uninstallDetails;                // the Add/Remove Programs details record
  std::vector<LanguageInfo> languages;
  std::optional<std::pair<uint16_t, uint16_t>> singlePage;
  uint32_t payloadSizeAt = 0;   // file offset of the payload's u32 N
  uint32_t payloadInSetup = 0;  // N
};

SetupImage ReadSetup(const std::string& path);

// The language record's text at offset field `fieldAt`, or "" when absent.
std::string RecordText(const Bytes& record, uint32_t fieldAt);
// Text `index` of `section` of a language record, and the number of texts in the section.
std::string SectionText(const Bytes& record, int section, int index);
int SectionSize(const Bytes& record, int section);

// Reads the logical payload across the setup file and NAME.D01, NAME.D02, ...
class PayloadReader {
 public:
  explicit PayloadReader(const SetupImage& setup);
  Bytes Read(uint64_t offset, uint32_t count);
  // The data files found, as (name, payload bytes held); a missing one ends the list.
  std::vector<std::pair<std::string, uint32_t>> DataFiles() const { return parts_; }
  uint64_t TotalSize() const { return total_; }

 private:
  struct Part {
    std::string path;
    uint64_t fileOffset;  // where its payload bytes start in that file
    uint64_t base;        // logical offset of its first byte
    uint32_t size;
  };
  std::vector<Part> volumes_;
  std::vector<std::pair<std::string, uint32_t>> parts_;
  uint64_t total_ = 0;
};


}  // namespace lading::reader
