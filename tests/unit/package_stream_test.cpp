// The payload stream across the setup file and its data files.
#include "package/payload_stream.h"
#include "package_test_support.h"
#include "messages/messages.h"
#include "messages/text_table.h"

namespace lading_test {
namespace {

using lading::gState;

// Each byte is start + 7·i cut to 8 bits (start 1 gives 1, 8, 15, …). Neighbouring bytes therefore
// differ, and a read from the wrong offset shows up as a mismatch.
Bytes Counting(size_t n, uint8_t start) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>(start + i * 7);
  return b;
}

class PayloadStreamTest : public PackageTest {
 protected:
  // Writes a setup file whose payload is `payload`, `setupBytes` of it in the setup file and
  // the rest in data files of `dataFileBytes`; loads it and opens the stream.
  void Prepare(const Bytes& payload, uint32_t setupBytes, uint32_t dataFileBytes,
               const std::vector<int>& missingDataFiles = {}) {
    PackageParts parts = BasicPackage();
    parts.payload = payload;
    // The split gives the payload bytes kept in the setup file, then the size of each data file.
    // The tests pass 0xFFFFFFFF for both to keep the whole payload in the setup file, which the
    // first test confirms with volumeIndex 0.
    parts.split = {setupBytes, dataFileBytes};
    SetupFile files = parts.Files();
    WriteWholeFile(setupPath_, files.setup);
    for (size_t i = 0; i < files.dataFiles.size(); ++i) {
      bool missing = false;
      // Numbers in missingDataFiles are data file numbers, 1 for D01, while i counts from 0, hence
      // i + 1; a listed file is simply not written.
      for (int m : missingDataFiles) missing |= m == static_cast<int>(i + 1);
      if (!missing)
        WriteWholeFile(DataFileName(setupPath_, static_cast<uint32_t>(i + 1)), files.dataFiles[i]);
    }
    ASSERT_TRUE(lading::LoadPackage());
    // SeekPayload and ReadPayload work on gState.sourceFile, so it is opened here from the package
    // path that LoadPackage set.
    gState.sourceFile = lading::OpenExistingFile(gState.packagePath, lading::OpenMode::ReadShared);
    ASSERT_TRUE(lading::IsValidFile(gState.sourceFile));
  }

  Bytes Read(uint32_t count) {
    Bytes out(count);
    // ReadPayload returns 0 when all count bytes were read; ReadingIntoAMissingDataFileFails shows
    // it returning 1 on failure.
    EXPECT_EQ(lading::ReadPayload(&gState.sourceFile, out.data(), count), 0);
    return out;
  }
};

TEST_F(PayloadStreamTest, PayloadInsideTheSetupFileStartsAfterItsSizeField) {
  Bytes payload = Counting(300, 1);
  Prepare(payload, 0xFFFFFFFF, 0xFFFFFFFF);
  ASSERT_EQ(lading::SeekPayload(0), 0);
  // After the seek the file sits 4 bytes past payloadStart, beyond the size field, and all 300
  // bytes remain in volume 0.
  EXPECT_EQ(lading::FilePosition(gState.sourceFile), gState.payloadStart + 4);
  EXPECT_EQ(gState.volumeRemaining, 300u);
  EXPECT_EQ(Read(300), payload);
  EXPECT_EQ(gState.volumeIndex, 0u);
}

TEST_F(PayloadStreamTest, SeekingIntoTheDataFileOpensItAtTheRightByte) {
  Bytes payload = Counting(1500, 3);
  Prepare(payload, 1000, 500);
  ASSERT_EQ(lading::SeekPayload(1200), 0);
  EXPECT_EQ(gState.volumeIndex, 1u);
  EXPECT_EQ(gState.volumeBase, 1000u);
  EXPECT_EQ(gState.volumeSize, 500u);
  // 1200 − volumeBase 1000 = 200 bytes into D01. The data file also has 4 bytes before its
  // payload, so the file position is 204, and packagePath now names the data file.
  EXPECT_EQ(lading::FilePosition(gState.sourceFile), 4u + 200u);
  EXPECT_EQ(std::string(gState.packagePath), folder_ + "setup.D01");
  EXPECT_EQ(Read(300), Bytes(payload.begin() + 1200, payload.end()));
}

TEST_F(PayloadStreamTest, ReadingAcrossTheEndOfTheSetupFileContinuesInTheDataFile) {
  Bytes payload = Counting(1500, 5);
  Prepare(payload, 1000, 500);
  ASSERT_EQ(lading::SeekPayload(800), 0);
  // Bytes 800..999 come from the setup file and 1000..1199 from D01, which leaves 500 − 200 = 300
  // in D01.
  EXPECT_EQ(Read(400), Bytes(payload.begin() + 800, payload.begin() + 1200));
  EXPECT_EQ(gState.volumeIndex, 1u);
  EXPECT_EQ(gState.volumeRemaining, 300u);
}

TEST_F(PayloadStreamTest, SeveralDataFilesAreOpenedInTurn) {
  Bytes payload = Counting(1000, 9);
  Prepare(payload, 100, 300);  // setup file 0..99, D01 100..399, D02 400..699, D03 700..999
  ASSERT_EQ(lading::SeekPayload(50), 0);
  // The read ends at byte 649, inside D02 (400..699), so D01 and D02 were opened in turn.
  EXPECT_EQ(Read(600), Bytes(payload.begin() + 50, payload.begin() + 650));
  EXPECT_EQ(gState.volumeIndex, 2u);
  ASSERT_EQ(lading::SeekPayload(990), 0);
  // 990 lies in D03, whose volume starts at payload byte 700.
  EXPECT_EQ(gState.volumeIndex, 3u);
  EXPECT_EQ(gState.volumeBase, 700u);
  EXPECT_EQ(Read(10), Bytes(payload.end() - 10, payload.end()));
}

TEST_F(PayloadStreamTest, MissingDataFileStopsWithOutcome18NamingIt) {
  Prepare(Counting(1500, 1), 1000, 500, {1});
  // Outcome 18 is returned and kept in outcomeCode, and currentFilePath names the file not found.
  // Here no message is shown; the test with deleteSelf set gets a prompt instead.
  EXPECT_EQ(lading::SeekPayload(1200), 18);
  EXPECT_EQ(gState.outcomeCode, 18);
  EXPECT_EQ(std::string(gState.currentFilePath), folder_ + "setup.D01");
  EXPECT_EQ(lading::ShownMessageCount(), 0u);
}

TEST_F(PayloadStreamTest, ReadingIntoAMissingDataFileFails) {
  Prepare(Counting(1500, 1), 1000, 500, {1});
  // 900 is still in the setup file, so the seek succeeds. The 200-byte read then crosses byte 1000
  // into the missing D01, returns 1 and leaves sourceFile invalid.
  ASSERT_EQ(lading::SeekPayload(900), 0);
  Bytes out(200);
  EXPECT_EQ(lading::ReadPayload(&gState.sourceFile, out.data(), 200), 1);
  EXPECT_FALSE(lading::IsValidFile(gState.sourceFile));
}

TEST_F(PayloadStreamTest, TemporaryCopyAsksForTheDiscAndCancelEndsTheInstallation) {
  // With 500 + 500, D01 holds 500..999 and D02 1000..1499. D02 is left out, so seeking to 1200
  // needs it, and the prompt asks for disc 3 for D02.
  Prepare(Counting(1500, 1), 500, 500, {2});
  gState.deleteSelf = true;
  lading::SetMessageAnswer(lading::kAnswerCancel);
  // Text 7.13 is empty, so cancelling at the prompt needs no further confirmation.
  EXPECT_EQ(lading::SeekPayload(1200), 15);
  EXPECT_STREQ(lading::LastShownMessage(), "Insert disc 3, please.");
  EXPECT_EQ(lading::LastShownStyle(), 0x41u);
  // Exactly one message, the prompt, is shown. The cancel answer gives outcome 15, marks the
  // installation aborted and sets pageResult 2.
  EXPECT_EQ(lading::ShownMessageCount(), 1u);
  EXPECT_EQ(gState.outcomeCode, 15);
  EXPECT_TRUE(gState.installAborted);
  EXPECT_EQ(gState.pageResult, 2);
}

TEST_F(PayloadStreamTest, BackwardSeekIsRefusedAsUnreadable) {
  Prepare(Counting(1500, 1), 1000, 500);
  ASSERT_EQ(lading::SeekPayload(1100), 0);
  // The stream only moves forward: once in D01, a seek back into the setup file fails with the
  // same outcome 18 as a missing file.
  EXPECT_EQ(lading::SeekPayload(10), 18);
  EXPECT_EQ(gState.outcomeCode, 18);
}

TEST_F(PayloadStreamTest, PumpBudgetIsRefilledOnceUsedUp) {
  Prepare(Counting(6000, 1), 0xFFFFFFFF, 0xFFFFFFFF);
  ASSERT_EQ(lading::SeekPayload(0), 0);
  // A budget of 0 makes the next read pump and refill it; each later read subtracts its byte
  // count.
  gState.pumpBudget = 0;
  Read(10);  // the budget starts at 0: the first read pumps and refills it
  EXPECT_EQ(gState.pumpBudget, lading::kPumpInterval);
  Read(1000);
  EXPECT_EQ(gState.pumpBudget, lading::kPumpInterval - 1000);
  // This read uses up the rest of the budget, which is refilled to kPumpInterval again.
  Read(3096);
  EXPECT_EQ(gState.pumpBudget, lading::kPumpInterval);
}

// The number replaces what follows the last dot of the final path part, or is appended when that
// part has none; dots in folder names are ignored. It takes at least two digits, and three for
// 100. The writer's DataFileName must give the same names, so installer and writer look for the
// same files.
TEST(DataFileName, ReplacesOrAppendsTheExtension) {
  struct Case {
    const char* path;
    uint32_t number;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Setup\\setup.exe", 1, "C:\\Setup\\setup.D01"},
      {"C:\\Setup\\setup.D01", 2, "C:\\Setup\\setup.D02"},
      {"C:\\Set.up\\setup", 1, "C:\\Set.up\\setup.D01"},
      {"setup", 12, "setup.D12"},
      {"C:\\a.b.c", 100, "C:\\a.b.D100"},
  };
  for (const Case& c : cases) {
    char path[lading::kPathCapacity];
    lading::CopyText(path, c.path, sizeof path);
    EXPECT_TRUE(lading::MakeDataFileName(path, c.number)) << c.path;
    EXPECT_STREQ(path, c.expected);
    EXPECT_EQ(DataFileName(c.path, c.number), c.expected) << "the writer names data files alike";
  }
}

// Adding ".D01" to this 257-character name would not fit, so MakeDataFileName returns false and
// leaves the path as it was.
TEST(DataFileName, RefusesANameThatWouldNotFit) {
  char path[lading::kPathCapacity];
  std::string longName(257, 'x');
  lading::CopyText(path, longName.c_str(), sizeof path);
  EXPECT_FALSE(lading::MakeDataFileName(path, 1));
  EXPECT_EQ(std::string(path), longName);
}

}  // namespace
}  // namespace lading_test
