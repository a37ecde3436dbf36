/*
 * Reads the INI, registry and file-edit lists back into records. Each list opens with a
 * little-endian 16-bit count. ReadList then calls a per-kind reader once per counted record,
 * through a ListCursor that starts just past the count. The cursor refuses any field that would
 * run past the list's end; that ends the list, keeps the records already read and sets damaged.
 * Texts run to a NUL and integers are little-endian.
 */
#include "reader/system_edits_reader.h"

#include <cstring>

namespace lading::reader {
namespace {

// A cursor over one list that refuses to step outside it.
class ListCursor {
 public:
  explicit ListCursor(const Bytes& list) : list_(list) {}
  bool Bytes(size_t count, const uint8_t** at) {
    // Compares against the bytes left rather than computing pos_ + count, so a huge count, such as
    // a damaged patternLength, cannot wrap the test.
    if (list_.size() - pos_ < count) return false;
    *at = list_.data() + pos_;
    pos_ += count;
    return true;
  }
  bool U8(uint8_t* v) {
    const uint8_t* at;
    if (!Bytes(1, &at)) return false;
    *v = *at;
    return true;
  }
  bool U32(uint32_t* v) {
    const uint8_t* at;
    if (!Bytes(4, &at)) return false;
    *v = at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
    return true;
  }
  bool Text(std::string* text) {
    // A text with no NUL before the list's end fails instead of reading past it; the NUL is
    // consumed but not stored.
    const void* end = std::memchr(list_.data() + pos_, 0, list_.size() - pos_);
    if (!end) return false;
    size_t length = static_cast<const uint8_t*>(end) - (list_.data() + pos_);
    text->assign(reinterpret_cast<const char*>(list_.data() + pos_), length);
    pos_ += length + 1;
    return true;
  }

 private:
  const reader::Bytes& list_;
  size_t pos_ = kEditCountSize;
};

template <typename Record, typename ReadOne>
EditList<Record> ReadList(const Bytes& list, ReadOne readOne) {
  EditList<Record> result;
  // A list shorter than the count field yields no records and is not marked damaged.
  if (list.size() < kEditCountSize) return result;
  size_t count = list[0] | (list[1] << 8);
  ListCursor cursor(list);
  for (size_t i = 0; i < count; ++i) {
    Record record;
    // The first record that does not fit stops the loop, and earlier records stay; bytes after the
    // last counted record are ignored.
    if (!readOne(cursor, &record)) {
      result.damaged = true;
      break;
    }
    result.records.push_back(record);
  }
  return result;
}

}  // namespace

EditList<writer::IniEntryRecord> ReadIniEntries(const Bytes& list) {
  return ReadList<writer::IniEntryRecord>(list, [](ListCursor& c, writer::IniEntryRecord* r) {
    return c.U8(&r->flags) && c.Text(&r->file) && c.Text(&r->section) && c.Text(&r->key) && c.Text(&r->value);
  });
}

EditList<writer::RegistryEntryRecord> ReadRegistryEntries(const Bytes& list) {
  return ReadList<writer::RegistryEntryRecord>(list, [](ListCursor& c, writer::RegistryEntryRecord* r) {
    return c.U32(&r->root) && c.U8(&r->flags) && c.Text(&r->key) && c.Text(&r->name) && c.Text(&r->data);
  });
}

EditList<writer::FileEditRecord> ReadFileEdits(const Bytes& list) {
  return ReadList<writer::FileEditRecord>(list, [](ListCursor& c, writer::FileEditRecord* r) {
    uint32_t patternLength, reserved;
    const uint8_t* pattern;
    // reserved is read only to step over it; the pattern comes last as patternLength raw bytes
    // with no terminating NUL.
    if (!c.U32(&r->offset) || !c.U32(&patternLength) || !c.U32(&reserved) || !c.U8(&r->flags) ||
        !c.Text(&r->file) || !c.Text(&r->text) || !c.Bytes(patternLength, &pattern))
      return false;
    r->pattern.assign(pattern, pattern + patternLength);
    return true;
  });
}

}  // namespace lading::reader
