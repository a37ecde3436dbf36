// Whether a file is at an OnlyIfAbsent destination: only a look-up that finds something, or
// that Windows refuses because the name is guarded, means "present"; "not found" means
// absent; every other failure proves nothing and is reported with its error.
#include <gtest/gtest.h>

#include "install/extraction/destination_presence.h"
#include "platform/fault_injection.h"
#include "platform/file.h"

namespace lading {
namespace {

TEST(DestinationPresence, OnlyGuardedNamesCountAsPresent) {
  struct Case { const char* what; u32 error; Presence expected; };
  const Case cases[] = {
      {"file not found", file_error::kFileNotFound, Presence::Absent},
      {"path not found", file_error::kPathNotFound, Presence::Absent},
      {"access denied", file_error::kAccessDenied, Presence::Present},
      {"sharing violation", file_error::kSharingViolation, Presence::Present},
      {"lock violation", file_error::kLockViolation, Presence::Present},
      {"invalid name", 123, Presence::Unknown},
      {"drive not ready", 21, Presence::Unknown},
      {"bad network path", 53, Presence::Unknown},
  };
  for (const Case& c : cases) {
    FailCall(FaultSite::File, 1, c.error);
    u32 error = 0xDEAD;
    EXPECT_EQ(LookUpPresence("/tmp", &error), c.expected) << c.what;
    EXPECT_EQ(error, c.expected == Presence::Unknown ? c.error : 0u) << c.what;
  }
  ResetFaults();
  u32 error = 0;
  EXPECT_EQ(LookUpPresence("/tmp", &error), Presence::Present) << "a folder has the name";
}

}  // namespace
}  // namespace lading
