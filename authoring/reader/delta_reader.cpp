/*
 * Rebuilds a delta entry's file in three stages. It first unpacks the base entry's stored file in
 * full and checks its checksum. It then reads the delta's command block and literal block through
 * DeltaData. Finally it replays each command as an insert of literal bytes followed by a copy from
 * the base. DeltaData walks the delta's bytes in sequence from one StoredReader, either the
 * payload or the delta's own download piece, and each read uses up part of the entry's packedSize,
 * so the command block must be read before the literal block. Each command is checked against the
 * literal block, the base and the entry's size before any bytes are appended.
 */
#include "reader/delta_reader.h"

#include <string>

#include "formats/delta_commands.h"
#include "formats/delta_format.h"
#include "formats/package_format.h"
#include "reader/stored_data.h"

namespace lading::reader {
namespace {

// Reads the delta data's blocks in order, never past the entry's packedSize: from the payload
// at the entry's dataOffset, or from the first byte of its download piece.
class DeltaData {
 public:
  // `start` is where the delta's bytes begin in `read`'s offsets: the entry's dataOffset in the
  // payload, or 0 in a piece. left_ counts the packed bytes not yet consumed.
  DeltaData(const StoredReader& read, uint64_t start, const FileInfo& f)
      : read_(read), at_(start), left_(f.packedSize) {}

  // A block is a flags byte, a 2- or 4-byte length, then either `length` raw bytes or, when
  // compressed, a 2- or 4-byte packed size followed by that many packed bytes that unpack to
  // `length`. `limit` bounds the announced length before anything is allocated; an empty block has
  // no packed-size field.
  Bytes ReadBlock(uint64_t limit, const char* what) {
    uint8_t flags = Take(1, what)[0];
    if (flags & ~DeltaBlockKnownFlags)
      throw ReadError(std::string("the delta's ") + what + " block has unknown flags");
    uint32_t length = Number(flags & DeltaBlockLongLength, what);
    if (length > limit)
      throw ReadError(std::string("the delta's ") + what + " block is longer than the file needs");
    if (length == 0) return {};
    // An uncompressed length is checked against left_ inside Take.
    if (!(flags & DeltaBlockCompressed)) return Take(length, what);
    uint32_t packed = Number(flags & DeltaBlockLongPacked, what);
    // UnpackFrom throws on a packed size of 0, and a packed size above left_ would let the
    // unpacker read past the delta's data, so both are refused here with the block's name.
    if (packed == 0 || packed > left_)
      throw ReadError(std::string("the delta's ") + what + " block runs past the delta data");
    Bytes content;
    content.reserve(length);
    // UnpackFrom throws unless the stream unpacks to exactly `length` bytes; the checksum it
    // returns is not needed here.
    UnpackFrom(read_, at_, packed, length, [&content](const uint8_t* data, size_t size) {
      content.insert(content.end(), data, data + size);
    });
    // UnpackFrom reads through `read_` without moving this cursor, so the packed bytes are
    // accounted for here.
    at_ += packed;
    left_ -= packed;
    return content;
  }

 private:
  Bytes Take(uint32_t count, const char* what) {
    if (count > left_)
      throw ReadError(std::string("the delta's ") + what + " block runs past the delta data");
    Bytes bytes = read_(at_, count);
    at_ += count;
    left_ -= count;
    return bytes;
  }
  // Little-endian: the loop runs from the last byte to the first, so the bytes 0x34 0x12 give
  // 0x1234.
  uint32_t Number(bool wide, const char* what) {
    Bytes field = Take(wide ? 4 : 2, what);
    uint32_t v = 0;
    for (size_t i = field.size(); i > 0; --i) v = (v << 8) | field[i - 1];
    return v;
  }

  // Held by reference, so the StoredReader must outlive this object, as `read` does in
  // RebuildDeltaFile.
  const StoredReader& read_;
  uint64_t at_;
  uint32_t left_;
};

}  // namespace

// The delta entry's dataList and dataIndex name its base: entry dataIndex of language dataList's
// file table. Both are bounds-checked before indexing.
const FileInfo& DeltaBase(const SetupImage& setup, const FileInfo& f) {
  if (f.dataList >= setup.languages.size() || f.dataIndex >= setup.languages[f.dataList].files.size())
    throw ReadError("the delta's base (language " + std::to_string(f.dataList) + ", entry " +
                    std::to_string(f.dataIndex) + ") is not in the package");
  const FileInfo& base = setup.languages[f.dataList].files[f.dataIndex];
  // A base that is itself a delta or uninstaller entry, has no packed bytes, or carries
  // FolderEntry, ExternalFile or SourceResident has nothing to unpack here, so it is refused.
  if ((base.kind & (DeltaEntry | UninstallerEntry)) || base.packedSize == 0 ||
      (base.flags & (FolderEntry | ExternalFile | SourceResident)))
    throw ReadError("the delta's base has no stored file of its own");
  return base;
}

Bytes RebuildDeltaFile(const SetupImage& setup, PayloadReader& payload, const std::string& piecesFolder,
                       const FileInfo& f) {
  const FileInfo& base = DeltaBase(setup, f);
  Bytes old;
  // The unpackers refuse output beyond base.size, so this reservation is the most `old` will need.
  old.reserve(base.size);
  auto keep = [&old](const uint8_t* data, size_t size) { old.insert(old.end(), data, data + size); };
  // The base is read from its download piece when it has the Download flag, otherwise from the
  // payload; either way its bytes are appended to `old` and their checksum is returned.
  uint32_t checksum = (base.flags & Download)
                          ? UnpackPiece(piecesFolder, base.dataOffset, base.packedSize, base.size, keep)
                          : UnpackStored(payload, base.dataOffset, base.packedSize, base.size, keep);
  if (checksum != base.checksum) throw ReadError("the delta's base: checksum differs");
  bool downloaded = f.flags & Download;
  // The delta's own data is located by its own Download flag, independent of the base's.
  StoredReader read = downloaded ? PieceReader(piecesFolder, f.dataOffset, f.packedSize)
                                 : StoredReader([&payload](uint64_t at, uint32_t n) { return payload.Read(at, n); });
  DeltaData data(read, downloaded ? 0 : f.dataOffset, f);
  // Widened to 64 bits so that a large f.size times the per-byte factor cannot wrap. The literal
  // block is bounded by f.size, since every literal byte lands in the output.
  Bytes commands = data.ReadBlock(uint64_t{f.size} * kDeltaMostCommandBytesPerByte, "command");
  Bytes literals = data.ReadBlock(f.size, "literal");
  Bytes out;
  out.reserve(f.size);
  // `at` walks the command block and literalAt walks the literal block. basePosition holds the
  // base offset just past the last copy and is passed to LocateDeltaCopy with each command.
  uint32_t at = 0, literalAt = 0, basePosition = 0;
  while (at < commands.size()) {
    DeltaCommand c;
    if (!ReadDeltaCommand(commands.data(), static_cast<uint32_t>(commands.size()), &at, &c))
      throw ReadError("the delta's command block ends inside a command");
    // literalAt only grows by lengths that passed this check, so it never exceeds literals.size()
    // and the subtraction cannot wrap.
    if (c.insertLength > literals.size() - literalAt)
      throw ReadError("the delta inserts more bytes than its literal block holds");
    uint32_t start = 0;
    if (c.copyLength && !LocateDeltaCopy(basePosition, c, static_cast<uint32_t>(old.size()), &start))
      throw ReadError("the delta copies from outside its base");
    // Summed in 64 bits because two 32-bit lengths can overflow. Example: f.size 100 and 90 bytes
    // already made; an insert of 6 plus a copy of 5 needs 11 of the 10 left and throws.
    if (uint64_t{c.insertLength} + c.copyLength > f.size - out.size())
      throw ReadError("the delta makes more than the file's " + std::to_string(f.size) + " bytes");
    // Literals go first, then the base bytes. With copyLength 0, start stays 0 and the copy
    // appends nothing.
    out.insert(out.end(), literals.begin() + literalAt, literals.begin() + literalAt + c.insertLength);
    literalAt += c.insertLength;
    out.insert(out.end(), old.begin() + start, old.begin() + start + c.copyLength);
    // A command without a copy leaves basePosition where the last copy ended.
    if (c.copyLength) basePosition = start + c.copyLength;
  }
  // The commands may finish short of the entry's size, so the total must match exactly.
  if (out.size() != f.size)
    throw ReadError("the delta makes " + std::to_string(out.size()) + " bytes, the file has " +
                    std::to_string(f.size));
  return out;
}

}  // namespace lading::reader
