// The engine as a process: what a user or a script sees when it runs.
#include <gtest/gtest.h>

#include "test_support.h"

using namespace lading_test;

TEST(EngineProcess, WithoutPackageEndsWithMinusOne) {
  std::string engine = ProgramFolder() + "engine.exe";
  EXPECT_EQ(RunAndWait("\"" + engine + "\""), static_cast<DWORD>(-1));
}
