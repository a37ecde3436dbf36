// WinINet is not a library that Windows always takes from the system folder, so it is never a
// static import: it is loaded by its full system path when the first piece is fetched over the
// network, and its functions are looked up by name.
#include <windows.h>
#include <wininet.h>

#include "install/extraction/internet_download.h"

#include "core/install_state.h"
#include "core/outcome.h"
#include "core/page_sequence.h"
#include "install/extraction/download_names.h"
#include "messages/progress_display.h"
#include "messages/pump.h"
#include "messages/text_table.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/memory.h"

namespace lading {
namespace {

using OpenFn = HINTERNET(WINAPI*)(LPCSTR, DWORD, LPCSTR, LPCSTR, DWORD);
using CloseFn = BOOL(WINAPI*)(HINTERNET);
using OpenUrlFn = HINTERNET(WINAPI*)(HINTERNET, LPCSTR, LPCSTR, DWORD, DWORD, DWORD_PTR);
using AvailableFn = BOOL(WINAPI*)(HINTERNET, LPDWORD, DWORD, DWORD_PTR);
using ReadFn = BOOL(WINAPI*)(HINTERNET, LPVOID, DWORD, LPDWORD);
using QueryInfoFn = BOOL(WINAPI*)(HINTERNET, DWORD, LPVOID, LPDWORD, LPDWORD);

enum Function { kOpen, kClose, kOpenUrl, kAvailable, kRead, kQueryInfo, kFunctionCount };
const char* const kFunctionNames[kFunctionCount] = {
    "InternetOpenA",    "InternetCloseHandle", "InternetOpenUrlA", "InternetQueryDataAvailable",
    "InternetReadFile", "HttpQueryInfoA"};

constexpr u32 kBlockSize = 4096;
constexpr DWORD kHttpOk = 200;

LibraryHandle gWinInet;
void* gFunctions[kFunctionCount];
HINTERNET gSession;
bool gDownloading;      // a download is running; a release waits for its end
bool gReleaseAsked;

void ReleaseNow() {
  if (gSession) reinterpret_cast<CloseFn>(gFunctions[kClose])(gSession);
  gSession = nullptr;
  CloseLibrary(&gWinInet);
  gReleaseAsked = false;
}

// Loads WinINet and opens the session, the agent being the setup program's title (text 7.0),
// with the system's configured proxy settings.
bool BindWinInet() {
  if (!gWinInet) {
    gWinInet = OpenLibrary("wininet.dll");
    if (!gWinInet) return false;
    for (u32 i = 0; i < kFunctionCount; ++i) {
      gFunctions[i] = LibraryFunction(gWinInet, kFunctionNames[i]);
      if (!gFunctions[i]) {
        ReleaseNow();
        return false;
      }
    }
  }
  if (!gSession) {
    const char* agent = GetText(7, 0);
    gSession = reinterpret_cast<OpenFn>(gFunctions[kOpen])(agent ? agent : "",
                                                          INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                                                          nullptr, 0);
  }
  return gSession != nullptr;
}

// A server answers a missing piece with an error page that WinINet delivers like any data:
// only a 200 answer is the piece. An address without HTTP status (FTP) has nothing to check.
bool IsPieceAnswer(HINTERNET url) {
  DWORD status = 0, size = sizeof status;
  if (!reinterpret_cast<QueryInfoFn>(gFunctions[kQueryInfo])(
          url, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr))
    return true;
  return status == kHttpOk;
}

bool Cancelled() {
  return gState.pageResult != kPageUndecided || gState.outcomeCode == kOutcomeCancelled;
}

// Copies the answer into `output` block by block. True when the end of the data was reached
// without an error or a cancellation. A failed look at the available bytes is a broken
// connection, not the end of the data.
bool ReceiveInto(HINTERNET url, FileHandle output, u8* buffer, u32 expectedLength, u32 from,
                 u32 to) {
  u32 received = 0, shown = from;
  for (;;) {
    DWORD available = 0, got = 0;
    if (!reinterpret_cast<AvailableFn>(gFunctions[kAvailable])(url, &available, 0, 0))
      return false;
    if (available == 0) break;
    if (available > kBlockSize) available = kBlockSize;
    if (!reinterpret_cast<ReadFn>(gFunctions[kRead])(url, buffer, available, &got) ||
        WriteAll(output, buffer, got) != WriteResult::Written)
      return false;
    if (got == 0) break;
    received += got;
    u32 percent = PercentBetween(from, to, received, expectedLength);
    if (percent != shown) SetProgress(shown = percent);
    PumpMessages(false);
    if (Cancelled()) return false;
  }
  SetProgress(to);
  return true;
}

}  // namespace

bool DownloadOverInternet(const char* address, const char* target, u32 expectedLength, u32 from,
                          u32 to) {
  if (!BindWinInet()) return false;
  u8* buffer = static_cast<u8*>(Allocate(kBlockSize));
  HINTERNET url = nullptr;
  FileHandle output = InvalidFile();
  bool stored = false;
  gDownloading = true;
  if (buffer)
    url = reinterpret_cast<OpenUrlFn>(gFunctions[kOpenUrl])(gSession, address, nullptr, 0, 0, 0);
  if (url && IsPieceAnswer(url)) output = CreateFileForWrite(target);
  if (IsValidFile(output)) {
    stored = ReceiveInto(url, output, buffer, expectedLength, from, to);
    stored = CloseFile(&output) && stored;
  }
  if (url) reinterpret_cast<CloseFn>(gFunctions[kClose])(url);
  Release(buffer);
  gDownloading = false;
  if (gReleaseAsked) ReleaseNow();
  return stored;
}

void ReleaseDownloader() {
  gReleaseAsked = true;
  if (!gDownloading) ReleaseNow();
}

}  // namespace lading
