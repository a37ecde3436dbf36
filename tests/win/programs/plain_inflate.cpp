// plain_inflate SETUP FOLDER: the yardstick of the installation benchmark. Reads the file
// table of the setup program (with the engine's loader), then for every zlib-stored file of the
// current language reads its stored data straight from the setup file, inflates it and writes
// it below FOLDER, creating subfolders: no work files, checks, questions or records. Prints
// "plain_ms=N files=N bytes=N" for the loop alone. Exit code 0, or 1 on any failure.
#include <windows.h>
#include <zlib.h>

#include <stdio.h>

#include <string>
#include <vector>

#include "package/entry_fields.h"
#include "package/file_entry.h"
#include "formats/package_format.h"
#include "package/package.h"
#include "core/install_state.h"
#include "startup/lifecycle.h"

namespace {

using lading::gState;
using lading::u32;
using lading::u8;

// 64 KiB: the size of both buffers and the largest single read or inflate output.
constexpr u32 kBlock = 65536;

// The search starts at index 3 to skip a root like "C:\"; each prefix before a backslash is
// created, so "C:\o\a\b.txt" creates C:\o and C:\o\a but never the file name; folders that already
// exist just fail.
void CreateFolders(const std::string& path) {
  for (size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
    CreateDirectoryA(path.substr(0, at).c_str(), nullptr);
}

// Feeds at most `stored` bytes through zlib in kBlock pieces and writes each output block as it
// comes; true only when the stream ended.
bool Inflate(HANDLE in, u32 stored, HANDLE out, std::vector<u8>& input, std::vector<u8>& output,
             u32* written) {
  z_stream z = {};
  if (inflateInit(&z) != Z_OK) return false;
  int rc = Z_OK;
  u32 left = stored;
  while (rc != Z_STREAM_END) {
    // Input is refilled only once zlib has used it all; a short read ends the loop with failure.
    if (z.avail_in == 0 && left > 0) {
      DWORD got = 0;
      DWORD n = left < kBlock ? left : kBlock;
      if (!ReadFile(in, input.data(), n, &got, nullptr) || got != n) break;
      left -= n;
      z.next_in = input.data();
      z.avail_in = n;
    }
    z.next_out = output.data();
    z.avail_out = kBlock;
    rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    DWORD n = kBlock - z.avail_out, put = 0;
    if (n && (!WriteFile(out, output.data(), n, &put, nullptr) || put != n)) break;
    *written += n;
    // No input left, no output and no stream end means truncated data, which would otherwise loop
    // forever.
    if (rc == Z_OK && z.avail_in == 0 && left == 0 && n == 0) break;
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  lading::ResetInstallState(&gState);
  if (!lading::Initialise(GetModuleHandleA(nullptr)) || !lading::BuffersReady()) return 1;
  char full[MAX_PATH];
  GetFullPathNameA(argv[1], MAX_PATH, full, nullptr);
  lstrcpynA(gState.sourcePath, full, MAX_PATH);
  if (!lading::LoadPackage()) return 1;
  std::string folder = argv[2];
  // Entry names are appended directly, so the folder must end in a backslash.
  if (folder.back() != '\\') folder += '\\';
  HANDLE in = CreateFileA(full, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (in == INVALID_HANDLE_VALUE) return 1;
  std::vector<u8> input(kBlock), output(kBlock);
  LARGE_INTEGER frequency, start, stop;
  QueryPerformanceFrequency(&frequency);
  // Timing starts after loading and opening, so the figure covers only the extraction loop.
  QueryPerformanceCounter(&start);
  u32 files = 0, bytes = 0;
  bool ok = true;
  const u8* entry = gState.firstEntry;
  // Entries differ in size, so each step advances by the record's own size.
  for (u32 i = 0; ok && i < gState.entryCount; ++i, entry += lading::FileEntryRecordSize(entry)) {
    if (lading::FileEntryKind(entry) & lading::UninstallerEntry) continue;
    if (lading::FileEntryFlags(entry) & (lading::FolderEntry | lading::ExternalFile)) continue;
    std::string path = folder + lading::FileEntryString(entry, lading::NameString);
    CreateFolders(path);
    HANDLE out = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    // The packed size includes the method byte: 1 or less leaves an empty output file, and only
    // method 1 is inflated; any other method with data sets ok false and stops the loop.
    u32 packed = lading::ReadU32(entry + lading::kEntryPackedSizeAt);
    u8 method = 0;
    DWORD got = 0;
    // The stored data begins at payloadDataStart plus the entry's data offset; its first byte is
    // the method.
    ok = out != INVALID_HANDLE_VALUE &&
         SetFilePointer(in, gState.payloadDataStart + lading::ReadU32(entry + lading::kEntryDataOffsetAt),
                        nullptr, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
         ReadFile(in, &method, 1, &got, nullptr) && got == 1 &&
         (packed <= 1 || (method == 1 && Inflate(in, packed - 1, out, input, output, &bytes)));
    if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
    ++files;
  }
  QueryPerformanceCounter(&stop);
  CloseHandle(in);
  printf("plain_ms=%.1f files=%u bytes=%u\n",
         1000.0 * static_cast<double>(stop.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart),
         files, bytes);
  lading::FreePackage();
  lading::Shutdown();
  return ok ? 0 : 1;
}
