// The finish page's report of a Windows error carries the system's own text for the code.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "core/install_state.h"
#include "messages/failure_report.h"
#include "messages/text_table.h"

namespace {

using lading::gState;

TEST(SystemMessageText, ComesFromTheSystemAndIsCutToTheBuffer) {
  char full[512];
  lading::u32 n = lading::GetSystemMessageText(ERROR_FILE_NOT_FOUND, full, sizeof full);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(strlen(full), n);
  char expected[512];
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 ERROR_FILE_NOT_FOUND, 0, expected, sizeof expected, nullptr);
  EXPECT_STREQ(full, expected);

  // A buffer shorter than the text holds the text's start, terminated inside the capacity,
  // and nothing is written past it.
  const lading::u32 kSmall = 8;
  ASSERT_GT(n, kSmall);
  char area[16];
  memset(area, 'x', sizeof area);
  EXPECT_EQ(lading::GetSystemMessageText(ERROR_FILE_NOT_FOUND, area, kSmall), kSmall - 1);
  EXPECT_EQ(std::string(area), std::string(full, kSmall - 1));
  for (lading::u32 i = kSmall; i < sizeof area; ++i) EXPECT_EQ(area[i], 'x') << "byte " << i;
  char none[64] = "x";
  EXPECT_EQ(lading::GetSystemMessageText(0x2FFFFFFF, none, sizeof none), 0u);
  EXPECT_STREQ(none, "");
}

TEST(SystemMessageText, FillsTheReasonOfOutcome1000) {
  lading::InstallState saved = gState;
  // Text 6.5 is "Failed: %s"; every other text is absent.
  std::vector<lading::u8> record(lading::kSectionOffsetsAt + 4 * lading::kTextSections, 0);
  lading::WriteU32(&record[lading::kSectionOffsetsAt + 4 * 6], static_cast<lading::u32>(record.size()));
  const char section[] = "\x06\x00\0\0\0\0\0Failed: %s";
  record.insert(record.end(), section, section + sizeof section);
  gState.currentRecord = record.data();
  gState.currentRecordSize = static_cast<lading::u32>(record.size());
  char path[260] = "C:\\Apps\\tool.dll";
  gState.currentFilePath = path;
  gState.outcomeCode = lading::kOutcomeWindowsError;
  gState.systemErrorCode = ERROR_ACCESS_DENIED;

  char system[512];
  ASSERT_GT(lading::GetSystemMessageText(ERROR_ACCESS_DENIED, system, sizeof system), 0u);
  char buffer[lading::kFailureReportSize];
  EXPECT_EQ(std::string(lading::ComposeFailureReport(buffer)),
            std::string("Failed: C:\\Apps\\tool.dll: ") + system);
  gState = saved;
}

}  // namespace
