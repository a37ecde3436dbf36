// The extraction loop of a real package, step by step in this process: what waits between the
// loop and FinishInstallation, the percentages, a cancellation, and a package source that
// cannot be opened.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "e2e_package.h"
#include "install/replacement/deferred_work_files.h"
#include "package/entry_fields.h"
#include "install/extraction/extract_next_step.h"
#include "package/file_entry.h"
#include "install/finish/finish_installation.h"
#include "install/extraction/install_silently.h"
#include "install/checks/start_installation.h"
#include "install_extract_loaded.h"
#include "install_support.h"
#include "temp_folder.h"
#include "formats/package_format.h"
#include "core/install_state.h"
#include "core/outcome.h"

namespace {

using lading::gState;
using lading_test::PackageFile;
using lading_test::ReadWholeText;

lading::u8* EntryAt(lading::u32 index) {
  lading::u8* e = gState.firstEntry;
  for (lading::u32 i = 0; i < index; ++i) e += lading::FileEntryRecordSize(e);
  return e;
}

class ExtractionSteps : public lading_test::LoadedPackage {
 protected:
  void SetUp() override {
    LoadedPackage::SetUp();
    work_ = lading_test::MakeTempFolder("steps");
    target_ = work_ + "app\\";
    package_.folder = target_.substr(0, target_.size() - 1);
  }
  std::string work_, target_;
  lading_test::TestPackage package_;
};

TEST_F(ExtractionSteps, ASystemFolderFileWaitsInItsWorkFileUntilTheFilesAreDone) {
  std::string name = "lading_steps_" + std::to_string(GetCurrentProcessId()) + ".dll";
  std::string destination = lading_test::SystemFolder() + "\\" + name;
  DeleteFileA(destination.c_str());
  PackageFile system{name, "system library"};
  system.destinationKind = lading::DestinationSharedSystem;
  package_.files = {{"a.txt", "first"}, system};
  ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
  ASSERT_TRUE(lading::StartInstallation());
  EXPECT_TRUE(gState.copyStarted);
  std::vector<lading::u32> percentages;
  while (lading::ExtractNextStep() != 0) percentages.push_back(gState.progressPercent);
  EXPECT_EQ(gState.outcomeCode, 0);
  EXPECT_EQ(percentages, (std::vector<lading::u32>{33, 66, 100}));
  lading::u8* entry = EntryAt(2);
  EXPECT_EQ(lading::FileEntryStatus(entry), lading::StatusDeferred);
  const char* waiting = lading::DeferredWorkFileOf(entry);
  ASSERT_NE(waiting, nullptr);
  std::string workFile = waiting;
  EXPECT_EQ(workFile, lading_test::SystemFolder() + "\\lading_steps_" +
                          std::to_string(GetCurrentProcessId()) + ".$$A");
  EXPECT_EQ(ReadWholeText(workFile), "system library");
  EXPECT_FALSE(lading_test::PathExists(destination));

  lading::FinishInstallation();
  EXPECT_EQ(gState.outcomeCode, 0);
  EXPECT_EQ(lading::FileEntryStatus(entry), lading::StatusNew);
  EXPECT_EQ(ReadWholeText(destination), "system library");
  EXPECT_FALSE(lading_test::PathExists(workFile));
  EXPECT_FALSE(gState.copyStarted);
  DeleteFileA(destination.c_str());
}

TEST_F(ExtractionSteps, ACancelledInstallationEndsWithOutcome15AndRecordsNothing) {
  package_.files = {{"a.txt", std::string(100000, 'a')}, {"b.txt", "second"}};
  ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
  // An uninstaller of an earlier installation is in the folder; a cancelled installation must
  // leave it as it was, without a log of files that were never put in place.
  ASSERT_TRUE(CreateDirectoryA(target_.c_str(), nullptr));
  const std::string image = ReadWholeText(lading_test::ProgramFolder() + "uninstaller.exe");
  const std::string earlier = image + std::string("\x7F\x7F\x02\x00\x00\x00\x00\x00", 8);
  lading_test::WriteText(target_ + "uninstall.exe", earlier);
  // What the main window's end leaves in the queue; the payload stream's message processing
  // takes it at the first stored data it reads.
  PostQuitMessage(0);
  lading::InstallSilently();
  EXPECT_EQ(gState.outcomeCode, lading::kOutcomeCancelled);
  EXPECT_TRUE(gState.installAborted);
  EXPECT_FALSE(gState.copyStarted);
  EXPECT_FALSE(lading_test::PathExists(target_ + "b.txt"));
  EXPECT_FALSE(lading_test::PathExists(target_ + "uninstall.$$A"));
  EXPECT_FALSE(lading_test::PathExists(target_ + "a.$$A"));
  ASSERT_TRUE(lading_test::PathExists(target_ + "uninstall.exe"));
  EXPECT_TRUE(ReadWholeText(target_ + "uninstall.exe") == earlier) << "no log";
  // The message processing gives the WM_QUIT back for the message loop that ends the program.
  MSG quit;
  EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// The progress page's Cancel, as its dialog procedure answers a Yes: the installation is
// abandoned and the wizard moves on to the finish page (PageResult 1, not 2).
LRESULT CALLBACK AbandonOnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_APP) return DefWindowProcA(window, message, wParam, lParam);
  lading::SetOutcome(lading::kOutcomeCancelled, nullptr);
  gState.installAborted = true;
  lading::AbortInstallation();
  gState.pageResult = 1;
  return 0;
}

// The click arrives while the first file is being decompressed (the payload stream processes
// messages as it reads): the decompression stops there and no work file is left.
TEST_F(ExtractionSteps, AnInstallationAbandonedDuringADecompressionStopsThere) {
  package_.uninstaller = false;
  std::string big(600000, '\0');
  unsigned x = 5;
  for (char& c : big) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  package_.files = {{"big.bin", big}, {"b.txt", "second"}};
  ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = AbandonOnMessage;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "LadingAbandonTest";
  RegisterClassA(&windowClass);
  HWND window = CreateWindowA("LadingAbandonTest", "", 0, 0, 0, 0, 0, nullptr, nullptr,
                              windowClass.hInstance, nullptr);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(lading::StartInstallation());
  PostMessageA(window, WM_APP, 0, 0);
  EXPECT_EQ(lading::ExtractNextStep(), 0);
  EXPECT_EQ(gState.outcomeCode, lading::kOutcomeCancelled);
  EXPECT_FALSE(gState.copyStarted);
  EXPECT_FALSE(lading_test::PathExists(target_ + "big.bin"));
  EXPECT_FALSE(lading_test::PathExists(target_ + "big.$$A"));
  lading::FinishInstallation();
  EXPECT_EQ(gState.outcomeCode, lading::kOutcomeCancelled);
  EXPECT_FALSE(lading_test::PathExists(target_ + "b.txt"));
  DestroyWindow(window);
}

// What a person does during a large file: a click (a posted command) and a window that needs
// painting, both from another thread at a known time, while this thread decompresses.
struct Interruption {
  HWND window;
  std::string workFile;  // interrupted once this holds its first megabyte
  DWORD postedAt = 0, handledAt = 0, paintedAt = 0;
};
Interruption* gInterruption = nullptr;

LRESULT CALLBACK RecordHandling(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP && !gInterruption->handledAt) gInterruption->handledAt = GetTickCount();
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    BeginPaint(window, &paint);
    EndPaint(window, &paint);
    if (gInterruption->postedAt && !gInterruption->paintedAt)
      gInterruption->paintedAt = GetTickCount();
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

DWORD WINAPI InterruptDuringTheFile(void* context) {
  auto* interruption = static_cast<Interruption*>(context);
  WIN32_FILE_ATTRIBUTE_DATA data = {};
  for (int waited = 0; waited < 20000; waited += 2) {
    if (GetFileAttributesExA(interruption->workFile.c_str(), GetFileExInfoStandard, &data) &&
        data.nFileSizeLow >= (1u << 20))
      break;
    Sleep(2);
  }
  interruption->postedAt = GetTickCount();
  PostMessageA(interruption->window, WM_APP, 0, 0);
  InvalidateRect(interruption->window, nullptr, TRUE);
  return 0;
}

TEST_F(ExtractionSteps, AClickAndARepaintAreHandledWithin50MsDuringALargeFile) {
  package_.uninstaller = false;
  std::string big(40 << 20, '\0');
  unsigned x = 9;
  for (char& c : big) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
  package_.files = {{"big.bin", big}};
  ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
  WNDCLASSA windowClass = {};
  windowClass.lpfnWndProc = RecordHandling;
  windowClass.hInstance = GetModuleHandleA(nullptr);
  windowClass.lpszClassName = "LadingInterruptionTest";
  RegisterClassA(&windowClass);
  Interruption interruption;
  interruption.workFile = target_ + "big.$$A";
  gInterruption = &interruption;
  interruption.window = CreateWindowA("LadingInterruptionTest", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                      0, 0, 200, 100, nullptr, nullptr, windowClass.hInstance,
                                      nullptr);
  ASSERT_NE(interruption.window, nullptr);
  UpdateWindow(interruption.window);
  ASSERT_TRUE(lading::StartInstallation());
  HANDLE thread = CreateThread(nullptr, 0, InterruptDuringTheFile, &interruption, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(lading::ExtractNextStep(), 1);  // the one large file
  DWORD copied = GetTickCount();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  lading::FinishInstallation();
  EXPECT_EQ(gState.outcomeCode, 0);
  ASSERT_NE(interruption.postedAt, 0u);
  ASSERT_GT(copied, interruption.postedAt + 50) << "the file was written before the click came";
  ASSERT_NE(interruption.handledAt, 0u) << "the click waited for the end of the file";
  ASSERT_NE(interruption.paintedAt, 0u) << "the repaint waited for the end of the file";
  EXPECT_LE(interruption.handledAt - interruption.postedAt, 50u);
  EXPECT_LE(interruption.paintedAt - interruption.postedAt, 50u);
  DestroyWindow(interruption.window);
  gInterruption = nullptr;
  DeleteFileA((target_ + "big.bin").c_str());
}

// A PageResult of 2 left from before (a page that ended the wizard, an earlier run in this
// process) would read as a cancellation at the first decompression.
TEST_F(ExtractionSteps, AnEarlierPageResultDoesNotStopTheInstallation) {
  package_.files = {{"a.txt", "first"}, {"b.txt", "second"}};
  ASSERT_TRUE(Load(lading_test::WriteSetupProgram(package_, work_)));
  gState.pageResult = 2;
  lading::InstallSilently();
  EXPECT_EQ(gState.outcomeCode, 0);
  EXPECT_EQ(ReadWholeText(target_ + "a.txt"), "first");
  EXPECT_EQ(ReadWholeText(target_ + "b.txt"), "second");
}

TEST_F(ExtractionSteps, APackageSourceThatCannotBeOpenedStopsWithOutcome16) {
  package_.files = {{"a.txt", "first"}};
  std::string setup = lading_test::WriteSetupProgram(package_, work_);
  ASSERT_TRUE(Load(setup));
  ASSERT_TRUE(DeleteFileA(setup.c_str()));
  EXPECT_FALSE(lading::StartInstallation());
  EXPECT_EQ(gState.outcomeCode, 16);
  EXPECT_EQ(std::string(gState.currentFilePath), setup);
  EXPECT_FALSE(gState.copyStarted);
}

}  // namespace
