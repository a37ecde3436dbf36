// Component registration decisions on a recorded system: which entry point of a library runs,
// what a registration waiting for the restart stores under RunOnce, and the RunOnce names that
// one process hands out. The registry, library and type-library calls of the table of system
// calls are replaced by recorders.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "install/integration/component_registration.h"
#include "install/integration/run_once.h"
#include "install_test_support.h"
#include "package/entry_fields.h"
#include "platform/system_calls.h"
#include "platform/text.h"

namespace lading {
namespace {

// What the recorded system holds and what it was asked.
struct RecordedSystem {
  std::map<std::string, std::string> runOnce;  // value name -> data as stored
  bool keyOpens = true;
  bool writeFails = false;
  bool typeLibraryRegisters = false;
  // "register PATH", "unregister PATH", "typelib FILE as REGISTERED-PATH"
  std::vector<std::string> calls;
  std::string openedLibrary;
};
RecordedSystem* gRecorded;

u32 CreateKey(RegistryRoot root, const char* path, RegistryKey* key) {
  bool runOnce = root == RegistryRoot::LocalMachine &&
                 std::string(path) == "Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce";
  if (!gRecorded->keyOpens || !runOnce) return 5;
  *key = gRecorded;
  return 0;
}
u32 ReadValue(RegistryKey, const char* name, u32* type, void*, u32* size) {
  if (!gRecorded->runOnce.count(name)) return registry_error::kNotFound;
  *type = kRegistryText;
  *size = 0;
  return 0;
}
u32 WriteValue(RegistryKey, const char* name, u32 type, const void* data, u32 size) {
  if (gRecorded->writeFails || type != kRegistryText) return 5;
  gRecorded->runOnce[name] = std::string(static_cast<const char*>(data), size);
  return 0;
}
void CloseKey(RegistryKey) {}
long RegisterEntry() { gRecorded->calls.push_back("register " + gRecorded->openedLibrary); return 0; }
long UnregisterEntry() { gRecorded->calls.push_back("unregister " + gRecorded->openedLibrary); return 0; }
LibraryHandle OpenLibraryCall(const char* path) {
  gRecorded->openedLibrary = path;
  return gRecorded;
}
void* LibraryFunctionCall(LibraryHandle, const char* name) {
  std::string n = name;
  if (n == "DllRegisterServer") return reinterpret_cast<void*>(&RegisterEntry);
  if (n == "DllUnregisterServer") return reinterpret_cast<void*>(&UnregisterEntry);
  return nullptr;
}
void CloseLibraryCall(LibraryHandle) {}
bool RegisterTypeLibraryCall(const char* file, const char* registeredPath) {
  gRecorded->calls.push_back(std::string("typelib ") + file + " as " + registeredPath);
  return gRecorded->typeLibraryRegisters;
}

class ComponentRegistration : public lading_test::InstallStateFixture {
 protected:
  void SetUp() override {
    InstallStateFixture::SetUp();
    gRecorded = &system_;
    gSystemCalls.createRegistryKey = CreateKey;
    gSystemCalls.readRegistryValue = ReadValue;
    gSystemCalls.writeRegistryValue = WriteValue;
    gSystemCalls.closeRegistryKey = CloseKey;
    gSystemCalls.openLibrary = OpenLibraryCall;
    gSystemCalls.libraryFunction = LibraryFunctionCall;
    gSystemCalls.closeLibrary = CloseLibraryCall;
    gSystemCalls.registerTypeLibrary = RegisterTypeLibraryCall;
    CopyText(gState.workPath, "C:\\App\\lib.dll", kPathCapacity);
    // The work file of the entry in progress: where a file waiting for the restart is now.
    CopyText(gState.tempFilePath, "C:\\App\\lading1.tmp", kPathCapacity);
  }
  void TearDown() override {
    RestoreSystemCalls();
    InstallStateFixture::TearDown();
  }
  // Registers an entry of `fileOptions` (SelfRegister set) whose status is `status`.
  bool Register(u32 fileOptions, EntryStatus status) {
    lading_test::TestEntry shape;
    shape.name = "lib.dll";
    shape.flags |= SelfRegister;
    shape.fileOptions = fileOptions;
    std::vector<u8> entry = lading_test::MakeEntry(shape);
    SetFileEntryStatus(entry.data(), status);
    return RegisterComponent(entry.data());
  }
  RecordedSystem system_;
};

// The RunOnce counter belongs to the whole process, so these cases run in one sequence and
// find the number the earlier tests of this program left.
TEST_F(ComponentRegistration, RegistrationsByStatusAndTheRunOnceNamesOfOneProcess) {
  struct Case {
    const char* what;
    u32 fileOptions;
    EntryStatus status;
    bool typeLibraryRegisters;
    std::vector<std::string> calls;
    const char* queued;  // the command stored under RunOnce, or null
  };
  const std::vector<Case> cases = {
      {"a new library registers itself", 0, StatusNew, false, {"register C:\\App\\lib.dll"}, nullptr},
      {"a replaced library too", 0, StatusReplaced, false, {"register C:\\App\\lib.dll"}, nullptr},
      {"an unchanged library does nothing", 0, StatusUnchanged, false, {}, nullptr},
      {"a library at the restart queues regsvr32 and unregisters the old one", 0, StatusAtRestart,
       false, {"unregister C:\\App\\lib.dll"}, "regsvr32 /s \"C:\\App\\lib.dll\""},
      {"a type library registers through LoadTypeLibEx", TypeLibrary, StatusNew, true,
       {"typelib C:\\App\\lib.dll as C:\\App\\lib.dll"}, nullptr},
      // Windows renames the work file to the destination at its next start: the registration
      // reads the work file now but names the destination, and nothing waits for the restart.
      {"a type library at the restart is read from its work file, entered as the destination",
       TypeLibrary, StatusAtRestart, true, {"typelib C:\\App\\lading1.tmp as C:\\App\\lib.dll"},
       nullptr},
      {"a type library at the restart that cannot be registered now queues regtlib",
       TypeLibrary, StatusAtRestart, false, {"typelib C:\\App\\lading1.tmp as C:\\App\\lib.dll"},
       "regtlib -q \"C:\\App\\lib.dll\""},
  };
  std::string lastName;
  for (const Case& c : cases) {
    system_.calls.clear();
    system_.runOnce.clear();
    system_.typeLibraryRegisters = c.typeLibraryRegisters;
    EXPECT_TRUE(Register(c.fileOptions, c.status)) << c.what;
    EXPECT_EQ(system_.calls, c.calls) << c.what;
    if (!c.queued) {
      EXPECT_TRUE(system_.runOnce.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(system_.runOnce.size(), 1u) << c.what;
    const auto& [name, data] = *system_.runOnce.begin();
    // Stored without the terminating zero, under a name after the last one handed out.
    EXPECT_EQ(data, c.queued) << c.what;
    EXPECT_EQ(name.substr(0, 10), "VellLaunch") << c.what;
    EXPECT_EQ(name.size(), 13u) << c.what;
    EXPECT_GT(name, lastName) << c.what;
    lastName = name;
  }

  // A name that is taken is passed over, and its number is not handed out again.
  int next = std::stoi(lastName.substr(10)) + 1;
  char taken[16];
  snprintf(taken, sizeof taken, "VellLaunch%3.3d", next);
  system_.runOnce = {{taken, "someone else's"}};
  EXPECT_EQ(AddRunOnceCommand("a"), RunOnceResult::Stored);
  snprintf(taken, sizeof taken, "VellLaunch%3.3d", next + 1);
  EXPECT_EQ(system_.runOnce[taken], "a");

  // A key that cannot be opened uses up no number; a failed write makes the registration fail
  // and uses up its number.
  system_.keyOpens = false;
  EXPECT_EQ(AddRunOnceCommand("b"), RunOnceResult::KeyNotOpened);
  EXPECT_FALSE(Register(0, StatusAtRestart));
  system_.keyOpens = true;
  system_.writeFails = true;
  system_.calls.clear();
  EXPECT_FALSE(Register(0, StatusAtRestart));
  EXPECT_TRUE(system_.calls.empty()) << "the old library stays registered when nothing was queued";
  system_.writeFails = false;
  system_.runOnce.clear();
  EXPECT_EQ(AddRunOnceCommand("c"), RunOnceResult::Stored);
  snprintf(taken, sizeof taken, "VellLaunch%3.3d", next + 3);
  EXPECT_EQ(system_.runOnce[taken], "c");

  // Up to VellLaunch099; after that nothing is stored and a registration still succeeds.
  while (AddRunOnceCommand("d") == RunOnceResult::Stored) {}
  EXPECT_EQ(system_.runOnce.rbegin()->first, "VellLaunch099");
  size_t stored = system_.runOnce.size();
  EXPECT_EQ(AddRunOnceCommand("e"), RunOnceResult::NamesExhausted);
  EXPECT_TRUE(Register(0, StatusAtRestart));
  EXPECT_EQ(system_.runOnce.size(), stored);
}

TEST_F(ComponentRegistration, ACommandLineThatDoesNotFitIsRefused) {
  char line[24];
  EXPECT_TRUE(RegistrationCommandLine(line, sizeof line, "regsvr32 /s", "C:\\a.dll"));
  EXPECT_STREQ(line, "regsvr32 /s \"C:\\a.dll\"");
  EXPECT_FALSE(RegistrationCommandLine(line, sizeof line, "regsvr32 /s", "C:\\abc.dll"));
  // The destination in the longest path buffer does not fit a RunOnce command: refused, not cut.
  std::string longPath = "C:\\" + std::string(kPathCapacity + 10, 'x');
  CopyText(gState.workPath, longPath.c_str(), 520);
  EXPECT_FALSE(Register(0, StatusAtRestart));
}

}  // namespace
}  // namespace lading
