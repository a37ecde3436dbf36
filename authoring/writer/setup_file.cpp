/*
 * Produces the stored forms of files and the final setup. StoreFile puts a method byte in front of
 * the compressed content. AppendToPayload concatenates stored files into one payload and returns
 * where each starts. AssembleSetup lays out the engine image, magic, records and the front part of
 * the payload, then cuts the remainder into data files, each led by a u32 length. The name helpers
 * derive data file and piece names from the setup name.
 */
#include "writer/setup_file.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "formats/package_format.h"

namespace lading::writer {

StoredFile StoreFile(const Bytes& content, Method method, Effort effort) {
  StoredFile stored;
  stored.data.push_back(static_cast<uint8_t>(method));
  // An empty file is stored as its method byte alone: the engine writes an empty file for a
  // stored size of 1 without starting a decoder (and bzip2 refuses an empty input anyway).
  if (!content.empty()) PutBytes(stored.data, CompressStream(content, method, effort));
  stored.size = SizeField(content.size());
  stored.checksum = Checksum(content);
  return stored;
}

uint32_t AppendToPayload(Bytes& payload, const Bytes& stored) {
  uint32_t at = SizeField(payload.size());
  SizeField(payload.size() + stored.size());
  PutBytes(payload, stored);
  return at;
}

SetupFile AssembleSetup(const Bytes& engineImage, const std::vector<Bytes>& records,
                        const Bytes& payload, PayloadSplit split) {
  SetupFile out;
  out.setup = engineImage;
  // Padding makes the magic start no earlier than kMagicSearchFrom.
  if (out.setup.size() < kMagicSearchFrom) out.setup.resize(kMagicSearchFrom, 0);
  if (out.setup.size() + kMagicSize > kSearchWindowEnd)
    throw std::length_error(
        "engine image too large: the package magic must end below offset 200000");
  // With the default split, setupBytes is 0xFFFFFFFF, so the whole payload stays in the setup
  // file.
  size_t inSetup = std::min<size_t>(payload.size(), split.setupBytes);
  size_t recordBytes = 0;
  for (const Bytes& r : records) recordBytes += r.size();
  out.setup.reserve(out.setup.size() + sizeof kPackageMagic + recordBytes + 12 + inSetup);
  out.setup.insert(out.setup.end(), std::begin(kPackageMagic), std::end(kPackageMagic));
  for (const Bytes& r : records) PutBytes(out.setup, r);
  // The payload record is written even when it carries no bytes.
  PutPayloadChunk(out.setup, payload.data(), inSetup);
  // A zero dataFileBytes would make each chunk empty, and the loop below would never advance.
  if (inSetup < payload.size() && split.dataFileBytes == 0)
    throw std::invalid_argument("data files must hold at least one byte");
  for (size_t at = inSetup; at < payload.size();) {
    // Example: a 10-byte payload with setupBytes 4 and dataFileBytes 4 keeps 4 bytes in the setup
    // and gives two data files of 4 and 2 bytes.
    size_t n = std::min<size_t>(payload.size() - at, split.dataFileBytes);
    Bytes file;
    PutU32(file, SizeField(n));
    file.insert(file.end(), payload.begin() + at, payload.begin() + at + n);
    out.dataFiles.push_back(std::move(file));
    at += n;
  }
  return out;
}

namespace {

// The setup name without the extension of its last component.
std::string WithoutExtension(const std::string& setupName) {
  size_t separator = setupName.find_last_of("\\/");
  size_t dot = setupName.find_last_of('.');
  std::string base = setupName;
  // Only a dot after the last separator counts, so "a.b\setup" is unchanged while "setup.exe"
  // becomes "setup".
  if (dot != std::string::npos && (separator == std::string::npos || dot > separator))
    base.resize(dot);
  return base;
}

}  // namespace

std::string DataFileName(const std::string& setupName, uint32_t number) {
  char suffix[16];
  // %2.2u pads to at least two digits: 1 gives ".D01", and 123 gives ".D123".
  std::snprintf(suffix, sizeof suffix, ".D%2.2u", number);
  return WithoutExtension(setupName) + suffix;
}

std::string PiecesFolderName(const std::string& setupName) {
  return WithoutExtension(setupName) + "_pieces";
}

std::string PieceFileName(uint32_t dataOffset) { return std::to_string(dataOffset) + ".bin"; }

}  // namespace lading::writer
