// The disc prompt of the payload stream on Windows: a data file is missing while the program
// runs as its temporary copy, the engine asks for the disc in a real message box, and the
// dialog answerer presses the buttons from a second thread while this one waits in the box.
#include <gtest/gtest.h>
#include <windows.h>

#include <string.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "formats/package_format.h"
#include "package/package.h"
#include "package/payload_stream.h"
#include "platform/file.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "core/install_state.h"
#include "test_support.h"
#include "writer/chunks.h"
#include "writer/language_record.h"
#include "writer/settings_record.h"
#include "writer/setup_file.h"
#include "file_test_support.h"
#include "temp_folder.h"

namespace {

using lading::gState;
using namespace lading::writer;

const char kCaption[] = "Disc prompt test";
const char kStopQuestion[] = "Setup has not finished. Stop it now?";
const char kDiscPrompt[] = "Please insert disc %d and press OK.";
const char kDiscThreePrompt[] = "Please insert disc 3 and press OK.";

std::string LongName(const std::string& path) {
  char buffer[MAX_PATH];
  DWORD n = GetLongPathNameA(path.c_str(), buffer, MAX_PATH);
  return n ? std::string(buffer, n) : path;
}

// --- the boxes this process shows, seen from the answering thread ---

BOOL CALLBACK FindOwnBox(HWND window, LPARAM found) {
  char cls[32];
  DWORD pid = 0;
  GetWindowThreadProcessId(window, &pid);
  if (pid != GetCurrentProcessId() || !IsWindowVisible(window) ||
      !GetClassNameA(window, cls, sizeof cls) || strcmp(cls, "#32770") != 0)
    return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

HWND WaitForOwnBox(DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    HWND box = nullptr;
    EnumWindows(FindOwnBox, reinterpret_cast<LPARAM>(&box));
    if (box) return box;
    Sleep(50);
  }
  return nullptr;
}

BOOL CALLBACK FindIcon(HWND control, LPARAM icon) {
  if ((GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) return TRUE;
  *reinterpret_cast<HICON*>(icon) = reinterpret_cast<HICON>(SendMessageA(control, STM_GETICON, 0, 0));
  return FALSE;
}

// The buttons and the icon of a message box, e.g. "OK Cancel information": what its style
// asked for.
std::string DescribeBox(HWND box) {
  std::string text;
  const std::pair<int, const char*> buttons[] = {{IDOK, "OK"}, {IDCANCEL, "Cancel"}, {IDYES, "Yes"}, {IDNO, "No"}};
  for (const auto& [id, name] : buttons)
    if (GetDlgItem(box, id)) text += std::string(name) + " ";
  HICON icon = nullptr;
  EnumChildWindows(box, FindIcon, reinterpret_cast<LPARAM>(&icon));
  if (icon && icon == LoadIconA(nullptr, IDI_INFORMATION)) return text + "information";
  if (icon && icon == LoadIconA(nullptr, IDI_QUESTION)) return text + "question";
  return text + (icon ? "other icon" : "no icon");
}

// One box to answer: the button, and whether the missing data file is put back while the box
// is up (after it appeared, before the button is pressed).
struct Answer {
  int button;
  bool restoreFirst;
};

// Answers the boxes of this process from a second thread with the dialog answerer, which
// keeps each box's caption and text. Boxes beyond the planned answers are counted and ended
// (Cancel at a prompt, Yes at the question), so a faulty engine fails the test, not hangs it.
class BoxAnswerer {
 public:
  BoxAnswerer(std::vector<Answer> answers, std::string folder, std::string restorePath,
              Bytes restoreBytes)
      : answers_(std::move(answers)), folder_(std::move(folder)),
        restorePath_(std::move(restorePath)), restoreBytes_(std::move(restoreBytes)) {
    done_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
  }
  BoxAnswerer(const BoxAnswerer&) = delete;
  BoxAnswerer& operator=(const BoxAnswerer&) = delete;
  // Call once the code under test has returned.
  void Finish() {
    SetEvent(done_);
    WaitForSingleObject(thread_, 60000);
    CloseHandle(thread_);
    CloseHandle(done_);
  }

  std::vector<std::string> shown;      // "caption\ntext\n" of each planned box
  std::vector<std::string> described;  // DescribeBox of each planned box
  std::vector<DWORD> exitCodes;        // of the dialog answerer, 0 when it answered
  int unexpectedBoxes = 0;

 private:
  static DWORD WINAPI Run(void* self) {
    static_cast<BoxAnswerer*>(self)->AnswerAll();
    return 0;
  }

  // Presses `button` in the box that is up; returns the answerer's exit code.
  DWORD Press(int button, const std::string& output) {
    return lading_test::RunAndWait("\"" + lading_test::ProgramFolder() + "dialog_answerer.exe\" " +
                                   std::to_string(GetCurrentProcessId()) + " " +
                                   std::to_string(button) + " \"" + output + "\" 5000");
  }

  void AnswerAll() {
    for (size_t i = 0; i < answers_.size(); ++i) {
      HWND box = WaitForOwnBox(20000);
      if (!box) break;
      described.push_back(DescribeBox(box));
      if (answers_[i].restoreFirst) lading_test::WriteWholeFile(restorePath_, restoreBytes_);
      std::string output = folder_ + "answer" + std::to_string(i) + ".txt";
      exitCodes.push_back(Press(answers_[i].button, output));
      shown.push_back(lading_test::ReadWholeText(output));
    }
    for (int rescue = 0; rescue < 4 && WaitForSingleObject(done_, 3000) != WAIT_OBJECT_0; ++rescue) {
      HWND box = WaitForOwnBox(1000);
      if (!box) continue;
      ++unexpectedBoxes;
      Press(GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDYES, folder_ + "unexpected.txt");
    }
  }

  std::vector<Answer> answers_;
  std::string folder_, restorePath_;
  Bytes restoreBytes_;
  HANDLE done_, thread_;
};

// --- the package: 3000 payload bytes, 1000 in the setup file and 1000 in each data file ---

Bytes CountingBytes(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(i * 7 + i / 251);
  return b;
}

std::vector<Bytes> Records() {
  SetupSettings settings;
  settings.frameWidth = 500;
  settings.frameHeight = 360;
  LanguageRecord language;
  language.languageName = "English";
  language.defaultFolder = "C:\\Disc Test";
  language.pageSequence = {0};
  TextSection messages(36);
  messages[0] = kCaption;
  messages[13] = kStopQuestion;
  messages[28] = kDiscPrompt;
  language.sections[7] = messages;
  return {EncodeCompressedChunk(lading::SettingsChunk, EncodeSettings(settings), Method::Zlib),
          EncodeCompressedChunk(lading::LanguageChunk, EncodeLanguageRecord(language), Method::Zlib)};
}

class DiscPromptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // gState as the startup code leaves it for the loader: reset, path buffers allocated.
    lading::ResetInstallState(&gState);
    for (char** b : Buffers())
      *b = static_cast<char*>(lading::AllocateZeroed(2 * lading::kPathCapacity));
    gState.screenWidth = 1024;
    gState.screenHeight = 768;
  }
  void TearDown() override {
    lading::CloseFile(&gState.sourceFile);
    lading::FreePackage();
    for (char** b : Buffers()) lading::Release(*b);
    lading::ResetInstallState(&gState);
  }
  std::vector<char**> Buffers() {
    lading::InstallState& s = gState;
    return {&s.sourcePath,  &s.packagePath,     &s.installFolder,   &s.workPath,
            &s.scratchPath, &s.currentFilePath, &s.uninstallerPath, &s.uninstallerFolder};
  }

  // Writes the setup file and NAME.D01 into a new folder, but not NAME.D02 (that disc is not
  // inserted), loads the package and opens the stream; `deleteSelf` as given.
  void Prepare(bool deleteSelf) {
    lading::CloseFile(&gState.sourceFile);
    lading::FreePackage();
    folder_ = LongName(lading_test::MakeTempFolder("disc"));
    std::string setup = folder_ + "setup.exe";
    payload_ = CountingBytes(3000);
    SetupFile files = AssembleSetup(Bytes(1020, 0), Records(), payload_, {1000, 1000});
    ASSERT_EQ(files.dataFiles.size(), 2u);
    lading_test::WriteWholeFile(setup, files.setup);
    lading_test::WriteWholeFile(DataFileName(setup, 1), files.dataFiles[0]);
    missingPath_ = DataFileName(setup, 2);
    missingBytes_ = files.dataFiles[1];
    lading::CopyText(gState.sourcePath, setup.c_str(), lading::kPathCapacity);
    ASSERT_TRUE(lading::LoadPackage());
    // What StartInstallation does: the stream is opened on the copy of the setup path.
    gState.sourceFile = lading::OpenExistingFile(gState.packagePath, lading::OpenMode::ReadShared);
    ASSERT_TRUE(lading::IsValidFile(gState.sourceFile));
    gState.deleteSelf = deleteSelf;
  }

  // Seeks to payload offset 2500, inside NAME.D02, while `answerer` answers the boxes.
  lading::i32 SeekIntoMissingFile(BoxAnswerer& answerer) {
    lading::i32 result = lading::SeekPayload(2500);
    answerer.Finish();
    return result;
  }

  std::string folder_, missingPath_;
  Bytes payload_, missingBytes_;
};

std::string Shown(const char* text) { return std::string(kCaption) + "\n" + text + "\n"; }

TEST_F(DiscPromptTest, CancelAndConfirmingTheQuestionStopTheInstallation) {
  ASSERT_NO_FATAL_FAILURE(Prepare(true));
  BoxAnswerer answerer({{IDCANCEL, false}, {IDYES, false}}, folder_, missingPath_, missingBytes_);
  EXPECT_EQ(SeekIntoMissingFile(answerer), 15);
  EXPECT_EQ(answerer.shown,
            (std::vector<std::string>{Shown(kDiscThreePrompt), Shown(kStopQuestion)}));
  EXPECT_EQ(answerer.described,
            (std::vector<std::string>{"OK Cancel information", "Yes No question"}));
  EXPECT_EQ(answerer.exitCodes, (std::vector<DWORD>{0, 0}));
  EXPECT_EQ(answerer.unexpectedBoxes, 0);
  EXPECT_EQ(gState.outcomeCode, 15);
  EXPECT_TRUE(gState.installAborted);
  EXPECT_EQ(gState.pageResult, 2);
  EXPECT_FALSE(lading::IsValidFile(gState.sourceFile));
}

TEST_F(DiscPromptTest, TheDiscInsertedWhileThePromptIsUpIsReadFromItsStart) {
  struct Case {
    const char* name;
    std::vector<Answer> answers;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {"OK once the file is back", {{IDOK, true}}, {Shown(kDiscThreePrompt)}},
      // Not confirming the question asks for the disc again.
      {"Cancel, No, then OK",
       {{IDCANCEL, false}, {IDNO, false}, {IDOK, true}},
       {Shown(kDiscThreePrompt), Shown(kStopQuestion), Shown(kDiscThreePrompt)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NO_FATAL_FAILURE(Prepare(true));
    BoxAnswerer answerer(c.answers, folder_, missingPath_, missingBytes_);
    ASSERT_EQ(SeekIntoMissingFile(answerer), 0);
    EXPECT_EQ(answerer.shown, c.shown);
    EXPECT_EQ(answerer.exitCodes, std::vector<DWORD>(c.answers.size(), 0));
    EXPECT_EQ(answerer.unexpectedBoxes, 0);
    EXPECT_EQ(gState.volumeIndex, 2u);
    EXPECT_EQ(gState.volumeBase, 2000u);
    EXPECT_EQ(std::string(gState.packagePath), missingPath_);
    Bytes read(500);
    ASSERT_EQ(lading::ReadPayload(&gState.sourceFile, read.data(), 500), 0);
    EXPECT_EQ(read, Bytes(payload_.begin() + 2500, payload_.end()));
    EXPECT_EQ(gState.outcomeCode, 0);
    EXPECT_FALSE(gState.installAborted);
  }
}

TEST_F(DiscPromptTest, WithoutTheTemporaryCopyAMissingDataFileIsReportedWithoutAPrompt) {
  // The setup program may run from the very disc that would have to be taken out.
  ASSERT_NO_FATAL_FAILURE(Prepare(false));
  BoxAnswerer answerer({}, folder_, missingPath_, missingBytes_);
  EXPECT_EQ(SeekIntoMissingFile(answerer), 18);
  EXPECT_EQ(answerer.unexpectedBoxes, 0);
  EXPECT_EQ(gState.outcomeCode, 18);
  EXPECT_EQ(std::string(gState.currentFilePath), missingPath_);
  EXPECT_FALSE(gState.installAborted);
}

}  // namespace
