// An exhausted heap, request by request: each allocation of decompression, package loading and
// folder expansion is made to fail in turn (the memory group of the fault plan, or a test's
// own allocator in the table of system calls), and every path ends with its documented answer.
#include <gtest/gtest.h>
#include <string.h>

#include <set>
#include <string>

#include "folders/folder_variables.h"
#include "package/decompress.h"
#include "package_test_support.h"
#include "platform/fault_injection.h"
#include "platform/system_calls.h"

namespace lading_test {
namespace {

using lading::FaultSite;
using lading::gState;
using lading::u32;

constexpr int32_t kOutOfMemoryOutcome = 12;

Bytes Content(size_t n) {
  Bytes b(n);
  for (size_t i = 0; i < n; ++i) b[i] = static_cast<uint8_t>((i * 7) % 251);
  return b;
}

class MemoryExhaustion : public PackageTest {
 protected:
  void TearDown() override {
    lading::RestoreSystemCalls();
    lading::ResetFaults();
    PackageTest::TearDown();
  }

 public:
  bool Load(const Bytes& package) { return LoadBytes(package); }

  // Decompresses `stored` into a file, or into memory of the content's size.
  int32_t Decompress(const Bytes& stored, bool intoMemory, Bytes* output) {
    std::string inputPath = folder_ + "/input.bin";
    std::string outputPath = folder_ + "/output.bin";
    WriteWholeFile(inputPath, stored);
    lading::FileHandle input =
        lading::OpenExistingFile(inputPath.c_str(), lading::OpenMode::ReadShared);
    EXPECT_TRUE(lading::IsValidFile(input));
    int32_t result;
    if (intoMemory) {
      output->assign(expectedSize_, 0);
      result = lading::InflateToMemory(output->data(), &input, expectedSize_,
                                       static_cast<uint32_t>(stored.size()));
    } else {
      lading::FileHandle out = lading::CreateFileForWrite(outputPath.c_str());
      result = lading::ExtractStream(out, &input, static_cast<uint32_t>(stored.size()), nullptr,
                                     nullptr);
      lading::CloseFile(&out);
      *output = ReadWholeFile(outputPath);
    }
    lading::CloseFile(&input);
    return result;
  }

  u32 expectedSize_ = 0;
};

// Both libraries allocate through the engine's allocator, so a failed request inside zlib
// (Z_MEM_ERROR) or bzip2 (BZ_MEM_ERROR) is the same stream result 2 as a failed buffer of the
// engine's own, and is reported as outcome 12.
TEST_F(MemoryExhaustion, EveryFailedRequestOfAStreamEndsWithOutcome12) {
  struct Case {
    const char* what;
    Method method;
    bool intoMemory;
    u32 minimumRequests;  // the engine's buffers and the library's own state and window
  };
  const Case cases[] = {
      {"zlib into a file", Method::Zlib, false, 4},
      {"bzip2 into a file", Method::Bzip2, false, 4},
      {"zlib into memory", Method::Zlib, true, 2},  // no window: the output is the window
      {"bzip2 into memory", Method::Bzip2, true, 3},
  };
  for (const Case& c : cases) {
    struct Walk {
      MemoryExhaustion* test;
      const Case* c;
      Bytes content, stored;
    } walk{this, &c, Content(70000), {}};
    walk.stored = StoreFile(walk.content, c.method).data;
    expectedSize_ = static_cast<u32>(walk.content.size());
    u32 requests = lading::WalkFaults(
        FaultSite::Memory, 1,
        [](void* context, u32 failed) {
          Walk* w = static_cast<Walk*>(context);
          std::string where =
              std::string(w->c->what) + ", failed request " + std::to_string(failed);
          Bytes output;
          int32_t result = w->test->Decompress(w->stored, w->c->intoMemory, &output);
          if (failed == 0) {
            EXPECT_EQ(result, lading::StreamOk) << where;
            EXPECT_TRUE(output == w->content) << where;
            return;
          }
          EXPECT_EQ(result, lading::StreamNoMemory) << where;
          EXPECT_EQ(lading::StreamErrorOutcome(result, "in", "out"), kOutOfMemoryOutcome) << where;
          EXPECT_STREQ(gState.currentFilePath, "in") << where;
        },
        &walk);
    EXPECT_GE(requests, c.minimumRequests) << c.what;
  }
}

// A language whose folder buffer cannot be had ends the load: no language is half set up.
TEST_F(MemoryExhaustion, ALanguageFolderThatCannotBeAllocatedEndsTheLoad) {
  PackageParts p = BasicPackage(2);
  // The folder buffer is the loader's only zeroed request of one path's size.
  lading::gSystemCalls.allocate = [](u32 size, bool zeroed) -> void* {
    if (zeroed && size == lading::kPathCapacity) return nullptr;
    return lading::kRealSystemCalls.allocate(size, zeroed);
  };
  EXPECT_FALSE(LoadBytes(p.Build()));
  EXPECT_EQ(gState.languageFolders[0], nullptr);
  lading::RestoreSystemCalls();
  lading::CloseFile(&gState.sourceFile);
  lading::FreePackage();
  EXPECT_TRUE(LoadBytes(p.Build())) << "the same package loads with memory to spare";
  EXPECT_STREQ(gState.languageFolders[1], "C:\\App1");
}

// Whichever request of a load fails, the load reports failure (the engine then ends with -1)
// and leaves nothing that the next load or the release of the package would trip over. The one
// request a load survives is the work area of each language's folder expansion, whose folder
// then stays as written.
TEST_F(MemoryExhaustion, EveryFailedRequestOfALoadEndsTheLoad) {
  struct Walk {
    Bytes package;
    MemoryExhaustion* test;
    u32 survived;
  } walk{BasicPackage(2).Build(), this, 0};
  u32 requests = lading::WalkFaults(
      FaultSite::Memory, 1,
      [](void* context, u32 failed) {
        Walk* w = static_cast<Walk*>(context);
        lading::CloseFile(&gState.sourceFile);
        lading::FreePackage();
        bool loaded = w->test->Load(w->package);
        if (failed == 0) EXPECT_TRUE(loaded);
        if (!loaded) return;
        if (failed != 0) ++w->survived;
        EXPECT_STREQ(gState.languageFolders[0], "C:\\App0") << "failed request " << failed;
        EXPECT_STREQ(gState.languageFolders[1], "C:\\App1") << "failed request " << failed;
      },
      &walk);
  EXPECT_GE(requests, 6u) << "settings, two language records, their folders and expansions";
  EXPECT_EQ(walk.survived, 2u) << "only the two expansion work areas may fail without harm";
}

// Without its work area, folder expansion gives the text as it was written, cut only to the
// capacity, and the length of that text.
TEST_F(MemoryExhaustion, ExpansionWithoutItsWorkAreaGivesTheTextUnexpanded) {
  lading::CopyText(gState.installFolder, "C:\\Apps\\", lading::kPathCapacity);
  const std::string text = "#InstallDir#\\bin";
  char buffer[lading::kPathCapacity];
  struct Case {
    const char* what;
    char* destination;
    u32 capacity;
    std::string expected;
  };
  const Case cases[] = {
      {"into a buffer", buffer, sizeof buffer, text},
      {"cut to the capacity", buffer, 5, text.substr(0, 4)},
      {"measured only", nullptr, 0, ""},
  };
  for (const Case& c : cases) {
    memset(buffer, 'x', sizeof buffer);
    lading::FailCall(FaultSite::Memory, 1, 1);
    EXPECT_EQ(lading::ExpandVariables(c.destination, text.c_str(), c.capacity), text.size())
        << c.what;
    EXPECT_TRUE(lading::FaultHappened(FaultSite::Memory)) << c.what;
    if (c.destination) EXPECT_EQ(std::string(buffer), c.expected) << c.what;
  }
  // In place, the text simply stays.
  lading::CopyText(buffer, text.c_str(), sizeof buffer);
  lading::FailCall(FaultSite::Memory, 1, 1);
  EXPECT_EQ(lading::ExpandVariables(buffer, buffer, sizeof buffer), text.size());
  EXPECT_EQ(std::string(buffer), text);
  lading::ResetFaults();
  EXPECT_EQ(lading::ExpandVariables(buffer, buffer, sizeof buffer), 11u);
  EXPECT_STREQ(buffer, "C:\\Apps\\bin") << "with memory the token is expanded";
}

}  // namespace
}  // namespace lading_test
