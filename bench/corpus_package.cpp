/*
 * Packs every corpus file, zlib-stored, into the payload of one assembled setup file. It also
 * writes a text index beside that file so that later runs can skip packing. PackCorpus deletes any
 * old index first and writes the new one only after the setup file has flushed. ReusePackage
 * trusts an index only when the corpus marker and the setup file size still match. It then
 * rebuilds the file list and byte totals from the index lines.
 */
#include "corpus_package.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "formats/package_format.h"
#include "writer/chunks.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"

namespace lading_bench {
namespace {

namespace fs = std::filesystem;
using lading::writer::Bytes;

Bytes ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A missing or unreadable file throws runtime_error, which aborts packing.
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The smallest records the loader accepts: settings and one language.
std::vector<Bytes> MinimalRecords() {
  using namespace lading::writer;
  SetupSettings settings;
  settings.frameWidth = 500;
  settings.frameHeight = 360;
  LanguageRecord language;
  language.languageName = "English";
  language.defaultFolder = "C:\\Bench";
  language.pageSequence = {0};
  language.sections[0] = TextSection{"Welcome"};
  // Both records are zlib-compressed chunks, settings first and then the language.
  return {EncodeCompressedChunk(lading::SettingsChunk, EncodeSettings(settings), Method::Zlib),
          EncodeCompressedChunk(lading::LanguageChunk, EncodeLanguageRecord(language),
                                Method::Zlib)};
}

std::vector<fs::path> CorpusFiles(const fs::path& corpus) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(corpus))
    if (entry.is_regular_file() && entry.path().filename() != ".complete")
      found.push_back(entry.path());
  // Sorting fixes the file order, so payload offsets stay the same from run to run.
  std::sort(found.begin(), found.end());
  return found;
}

// What the corpus script wrote when it finished the folder: its size and file limits.
std::string CorpusMarker(const std::string& corpus) {
  // When the marker file is missing, the result is an empty string, and ReusePackage refuses an
  // empty marker.
  std::ifstream in(fs::path(corpus) / ".complete");
  std::string marker;
  std::getline(in, marker);
  return marker;
}

std::string IndexPath(const std::string& setupPath) { return setupPath + ".index"; }

// First line: the corpus marker and the setup file's size; then per file its offset, stored
// size, size, checksum and name (last, as it may hold spaces).
void WriteIndex(const std::string& corpus, const std::string& setupPath,
                const CorpusPackage& package, uint64_t setupSize) {
  std::ofstream out(IndexPath(setupPath), std::ios::trunc);
  // The header has three tab-separated fields: marker, setup size and payloadDataStart. The marker
  // comes first because it is read up to the first tab.
  out << CorpusMarker(corpus) << '\t' << setupSize << '\t' << package.payloadDataStart << '\n';
  for (const PackedFile& f : package.files)
    out << f.dataOffset << ' ' << f.packedSize << ' ' << f.size << ' ' << f.checksum << ' '
        << f.name << '\n';
}

}  // namespace

bool ReusePackage(const std::string& corpus, const std::string& setupPath,
                  CorpusPackage* package) {
  std::ifstream in(IndexPath(setupPath));
  std::string marker, head;
  // A missing index or a malformed first line sends the caller back to packing.
  if (!std::getline(in, head)) return false;
  std::istringstream fields(head);
  uint64_t setupSize = 0;
  CorpusPackage found;
  if (!std::getline(fields, marker, '\t') || !(fields >> setupSize >> found.payloadDataStart))
    return false;
  std::error_code error;
  // If file_size fails, error is set and the index is rejected whatever size was returned.
  if (marker.empty() || marker != CorpusMarker(corpus) ||
      fs::file_size(setupPath, error) != setupSize || error)
    return false;
  PackedFile f;
  // in.get() consumes exactly the one space before the name, and getline then takes the rest of
  // the line. A name with leading or inner spaces therefore comes back whole.
  while (in >> f.dataOffset >> f.packedSize >> f.size >> f.checksum && in.get() == ' ' &&
         std::getline(in, f.name)) {
    // The byte totals are not stored in the index; they are summed again from each line.
    found.unpackedBytes += f.size;
    found.storedBytes += f.packedSize;
    found.files.push_back(f);
  }
  // An index with no file lines is treated as stale.
  if (found.files.empty()) return false;
  *package = found;
  return true;
}

CorpusPackage PackCorpus(const std::string& corpus, const std::string& setupPath) {
  using namespace lading::writer;
  // No index may describe a setup file that is only half written.
  fs::remove(IndexPath(setupPath));
  CorpusPackage package;
  Bytes payload;
  for (const fs::path& path : CorpusFiles(corpus)) {
    StoredFile stored = StoreFile(ReadWhole(path), Method::Zlib);
    PackedFile file;
    file.name = fs::relative(path, corpus).string();
    file.dataOffset = AppendToPayload(payload, stored.data);
    file.packedSize = static_cast<uint32_t>(stored.data.size());
    file.size = stored.size;
    file.checksum = stored.checksum;
    package.unpackedBytes += stored.size;
    package.storedBytes += stored.data.size();
    package.files.push_back(file);
  }
  // An empty corpus throws here, before any setup file is written.
  if (package.files.empty()) throw std::runtime_error("no files in " + corpus);
  SetupFile setup = AssembleSetup(Bytes(1020, 0), MinimalRecords(), payload);
  package.payloadDataStart = static_cast<uint32_t>(setup.setup.size() - payload.size());
  std::ofstream out(setupPath, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(setup.setup.data()),
            static_cast<std::streamsize>(setup.setup.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + setupPath);
  // The index is written only after the flush succeeded, so an index on disk always belongs to a
  // fully written setup file.
  WriteIndex(corpus, setupPath, package, setup.setup.size());
  return package;
}

}  // namespace lading_bench
