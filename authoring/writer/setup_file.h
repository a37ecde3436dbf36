// Stored file data, the logical payload and its split into data files, and the assembled
// setup file: engine image, magic, records, payload record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "writer/bytes.h"
#include "writer/chunks.h"

namespace lading::writer {

// One file's stored data: method byte and compressed stream (`data.size()` is the entry's
// packedSize), with the unpacked size and checksum its FileEntry records.
struct StoredFile {
  Bytes data;
  uint32_t size = 0;
  uint32_t checksum = 0;
};

StoredFile StoreFile(const Bytes& content, Method method, Effort effort = Effort::Standard);

// Appends stored data to the logical payload; returns its dataOffset.
uint32_t AppendToPayload(Bytes& payload, const Bytes& stored);

struct SetupFile {
  Bytes setup;                   // engine image + magic + records + payload record
  std::vector<Bytes> dataFiles;  // contents of NAME.D01, NAME.D02, ...: u32 size, then bytes
  // Download pieces as (dataOffset, stored data), published as "<dataOffset>.bin".
  std::vector<std::pair<uint32_t, Bytes>> pieces;
};

struct PayloadSplit {
  // Payload bytes kept in the setup file; the rest goes to data files of at most
  // `dataFileBytes` payload bytes each (the last may be shorter).
  uint32_t setupBytes = 0xFFFFFFFFu;
  uint32_t dataFileBytes = 0xFFFFFFFFu;
};

// `engineImage` is padded with zeros to 1020 bytes when shorter (the magic is looked for from
// offset 1020 on); throws when the magic would not lie wholly below offset 200000.
// `records` are encoded records in file order, without the payload record.
SetupFile AssembleSetup(const Bytes& engineImage, const std::vector<Bytes>& records,
                        const Bytes& payload, PayloadSplit split = {});

// The name of data file `number` (1 = first): the setup name with its extension replaced by
// ".D%2.2d", or with that appended when its last component has no ".".
std::string DataFileName(const std::string& setupName, uint32_t number);

// The folder of the download pieces beside the setup program: its name without the extension
// followed by "_pieces" (setup.exe: setup_pieces).
std::string PiecesFolderName(const std::string& setupName);

// A piece's file name: its dataOffset in decimal and ".bin".
std::string PieceFileName(uint32_t dataOffset);

}  // namespace lading::writer
