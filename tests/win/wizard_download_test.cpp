// Downloads seen through a setup program's wizard: the pieces come from a server on 127.0.0.1
// (a thread of this test that sends each answer in small, slow blocks, so that the download
// lasts while the driver looks), the progress page shows texts 5.4 and 5.5 while they arrive
// and texts 5.1 and 5.3 again once the files are written, Cancel during a download abandons
// the installation, and no "velltmp" folder is left in TEMP afterwards.
#include <gtest/gtest.h>
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "builder/build_package.h"
#include "file_test_support.h"
#include "project_build.h"
#include "temp_folder.h"
#include "test_support.h"
#include "wizard_driver.h"

using namespace lading_test;

namespace {

constexpr int kNext = 1, kCancel = 2, kYes = 6, kOk = 1;
constexpr int kSubtitle = 1047, kParagraph = 1001, kPercentLabel = 1010;

// An HTTP/1.0 server for GET requests of the names in `files`; anything else is answered 404.
// Each answer is sent in blocks of `blockSize` bytes with `pauseMs` between them.
class SlowServer {
 public:
  bool Start(int blockSize, DWORD pauseMs) {
    blockSize_ = blockSize;
    pauseMs_ = pauseMs;
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return false;
    listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in at = {};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof at;
    if (listener_ == INVALID_SOCKET || bind(listener_, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0 ||
        listen(listener_, 8) != 0 || getsockname(listener_, reinterpret_cast<sockaddr*>(&at), &length) != 0)
      return false;
    port_ = ntohs(at.sin_port);
    thread_ = std::thread([this] { Serve(); });
    return true;
  }
  ~SlowServer() {
    stopping_ = true;
    if (listener_ != INVALID_SOCKET) closesocket(listener_);
    if (thread_.joinable()) thread_.join();
    WSACleanup();
  }
  int Port() const { return port_; }
  void SetFiles(std::map<std::string, std::string> files) {
    std::lock_guard<std::mutex> lock(filesLock_);
    files_ = std::move(files);
  }

 private:
  void Serve() {
    for (;;) {
      SOCKET client = accept(listener_, nullptr, nullptr);
      if (client == INVALID_SOCKET) return;
      Answer(client);
      closesocket(client);
      if (stopping_) return;
    }
  }
  void Answer(SOCKET client) {
    std::string request;
    char buffer[1024];
    while (request.find("\r\n\r\n") == std::string::npos) {
      int got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) return;
      request.append(buffer, got);
    }
    size_t start = request.find(' ') + 2, end = request.find(' ', start);
    std::string body;
    bool found;
    {
      std::lock_guard<std::mutex> lock(filesLock_);
      auto file = files_.find(request.substr(start, end - start));
      found = file != files_.end();
      if (found) body = file->second;
    }
    std::string head = !found
                           ? "HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n"
                           : "HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    send(client, head.data(), static_cast<int>(head.size()), 0);
    if (!found) return;
    for (size_t at = 0; at < body.size() && !stopping_; at += blockSize_) {
      int n = static_cast<int>(std::min<size_t>(blockSize_, body.size() - at));
      if (send(client, body.data() + at, n, 0) != n) return;
      Sleep(pauseMs_);
    }
  }

  std::mutex filesLock_;
  std::map<std::string, std::string> files_;
  int blockSize_ = 4096;
  DWORD pauseMs_ = 0;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
};

// Deterministic bytes that barely compress, so that a piece is as large as its file.
std::string Noise(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>((seed = seed * 1103515245u + 12345u) >> 16);
  return s;
}

// The names in TEMP that start with "velltmp".
std::vector<std::string> DownloadFolders() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((std::string(temp) + "velltmp*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do names.push_back(found.cFileName); while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

class WizardDownloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakeTempFolder("download");
    CreateDirectoryA((folder_ + "project").c_str(), nullptr);
    CreateDirectoryA((folder_ + "project\\files").c_str(), nullptr);
    for (int i = 0; i < 3; ++i) WriteText(folder_ + "project\\files\\piece" + std::to_string(i) + ".bin", Noise(400000, 10 + i));
    // The local files are bzip2 streams of text that compresses: their slow unpacking keeps
    // the file phase on screen long enough for a poller on a busy machine to see its texts.
    for (int i = 0; i < 6; ++i)
      WriteText(folder_ + "project\\files\\local" + std::to_string(i) + ".bin", SeededContent(2 << 20, 20 + i));
    before_ = DownloadFolders();
  }

  // Builds the setup program, whose pieces come from `server`, and gives the server the pieces;
  // the setup's path, or "" after a failure.
  std::string BuildAndServe(SlowServer* server) {
    std::string toml = "[product]\nname = \"Download Test\"\n[install]\nfolder = '" + folder_ +
                       "installed'\n[wizard]\npages = [\"welcome\", \"progress\", \"finish\"]\n"
                       "[uninstall]\nenabled = false\n[download]\nlocation = \"http://127.0.0.1:" +
                       std::to_string(server->Port()) + "/\"\n"
                       "[[language]]\ntexts = { \"7.6\" = \"\" }\n"
                       "[[files]]\nsource = \"files/piece*.bin\"\ndownload = true\n"
                       "[[files]]\nsource = \"files/local*.bin\"\ncompression = \"bzip2\"\n";
    std::string path = folder_ + "project\\lading.toml";
    WriteText(path, toml);
    lading::writer::SetupFile setup;
    if (!BuildProject(path, &setup)) return "";
    std::map<std::string, std::string> pieces;
    for (const auto& [offset, bytes] : setup.pieces)
      pieces[std::to_string(offset) + ".bin"] = std::string(bytes.begin(), bytes.end());
    EXPECT_EQ(pieces.size(), 3u);
    server->SetFiles(std::move(pieces));
    std::string setupPath = folder_ + "setup.exe";
    lading::authoring::WriteSetupFiles(setup, setupPath);
    return setupPath;
  }
  // Starts `setup` and leaves the welcome page; the progress page, or null.
  HWND StartThenProgress(WizardDriver* d, const std::string& setup) {
    if (!d->Start(setup) || !d->WaitForWizard()) return nullptr;
    HWND welcome = d->PageDialog();
    return d->Press(kNext) ? d->WaitForPageChange(welcome) : nullptr;
  }
  std::string Subtitle(WizardDriver& d) { return d.Read(d.Banner(), kSubtitle).text; }

  std::string folder_;
  std::vector<std::string> before_;
};

// Slow pieces: the progress page shows the download texts and a moving percentage; the file
// phase puts back the installation texts; everything is installed and no download folder stays.
TEST_F(WizardDownloadTest, TheProgressPageShowsTheDownloadTextsUntilThePiecesAreIn) {
  SlowServer server;
  ASSERT_TRUE(server.Start(4096, 15));
  std::string setup = BuildAndServe(&server);
  ASSERT_FALSE(setup.empty());
  WizardDriver d;
  HWND progress = StartThenProgress(&d, setup);
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(Subtitle(d), "Downloading");
  EXPECT_EQ(d.Read(progress, kParagraph).text, "Setup is downloading the files of Download Test.");
  bool moved = false, restored = false;
  for (int i = 0; i < 6000 && d.PageDialog() == progress; ++i) {
    std::string percent = d.Read(progress, kPercentLabel).text;
    if (Subtitle(d) == "Downloading") moved = moved || (percent != "0%" && percent != "100%");
    if (Subtitle(d) == "Please wait while Download Test is installed." &&
        d.Read(progress, kParagraph).text == "Setup is copying the files of Download Test.")
      restored = true;
    if (restored) break;
    Sleep(10);
  }
  EXPECT_TRUE(moved) << "the percentage moves while a piece arrives";
  EXPECT_TRUE(restored) << "the file phase shows texts 5.1 and 5.3";
  HWND finish = d.WaitForPageChange(progress, 60000);
  ASSERT_NE(finish, nullptr);
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(), 0u);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(ReadWholeText(folder_ + "installed\\piece" + std::to_string(i) + ".bin"), Noise(400000, 10 + i));
  EXPECT_EQ(DownloadFolders(), before_);
}

// Cancel while a piece arrives: the question, then the installation is abandoned with outcome
// 15, nothing of the downloaded files is installed and the download folder with its partial
// piece is gone when the program has ended.
TEST_F(WizardDownloadTest, CancelDuringADownloadAbandonsTheInstallationAndLeavesNoDownloadFolder) {
  SlowServer server;
  ASSERT_TRUE(server.Start(1024, 50));
  std::string setup = BuildAndServe(&server);
  ASSERT_FALSE(setup.empty());
  WizardDriver d;
  HWND progress = StartThenProgress(&d, setup);
  ASSERT_NE(progress, nullptr);
  for (int i = 0; i < 1000 && d.Read(progress, kPercentLabel).text == "0%"; ++i) Sleep(5);
  EXPECT_EQ(Subtitle(d), "Downloading");
  EXPECT_GT(DownloadFolders().size(), before_.size()) << "the pieces go to a velltmp folder";
  ASSERT_TRUE(d.Press(kCancel));
  EXPECT_NE(d.WaitForMessageBox(), "");
  ASSERT_TRUE(d.Answer(kYes));
  EXPECT_NE(d.WaitForMessageBox(), "");
  ASSERT_TRUE(d.Answer(kOk));
  HWND finish = d.WaitForPageChange(progress, 60000);
  ASSERT_NE(finish, nullptr);
  ASSERT_TRUE(d.Press(kNext));
  EXPECT_EQ(d.WaitForExit(), 15u);
  EXPECT_FALSE(PathExists(folder_ + "installed\\piece0.bin"));
  EXPECT_EQ(DownloadFolders(), before_);
}

}  // namespace
