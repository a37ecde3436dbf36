// Setup programs built from project files are read by the engine's own loader.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "builder/build_package.h"
#include "package/format.h"
#include "package/package.h"
#include "package_test_support.h"
#include "project/project_file.h"
#include "ui/text_table.h"

namespace lading_test {
namespace {

namespace fs = std::filesystem;
using lading::authoring::BuildInputs;
using lading::authoring::Project;
using lading::authoring::ProjectError;
using lading::authoring::ProjectResult;

class BuilderTest : public PackageTest {
 protected:
  Project Read(const std::string& toml) {
    fs::create_directories(folder_ + "/files");
    std::ofstream(folder_ + "/files/a.txt") << "alpha";
    std::ofstream(folder_ + "/files/b.txt") << std::string(10000, 'b');
    ProjectResult r = lading::authoring::ReadProjectText(toml, folder_ + "/lading.toml");
    if (auto* e = std::get_if<ProjectError>(&r)) ADD_FAILURE() << e->Describe();
    return std::get<Project>(r);
  }
  BuildInputs Inputs() {
    BuildInputs in;
    in.engineImage = Bytes(4096, 0);
    in.engineImage[0] = 'M';
    in.engineImage[1] = 'Z';
    in.uninstallerImage = Bytes(2048, 0x55);
    return in;
  }
};

TEST_F(BuilderTest, TheEngineLoadsWhatTheBuilderWrites) {
  Project p = Read(R"(
[product]
name = "Round Trip"
[install]
folder = "C:\\Apps\\{product}"
[[files]]
source = "files/*.txt"
)");
  lading::writer::SetupFile setup = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  ASSERT_TRUE(LoadBytes(setup.setup)) << lading::LastShownMessage();
  EXPECT_EQ(lading::gState.languageCount, 1u);
  EXPECT_STREQ(lading::gState.installFolder, "C:\\Apps\\Round Trip");
  EXPECT_STREQ(lading::GetText(7, 0), "Round Trip Setup");
  EXPECT_EQ(lading::gState.entryCount, 3u);  // the uninstaller, a.txt, b.txt
  EXPECT_EQ(lading::gState.uninstallerSize, 2048u);
  // The uninstaller's own data: its texts and the Uninstall key's name travel per language.
  ASSERT_GT(lading::gState.uninstallDataSizes[0], 8u);
  std::string data(reinterpret_cast<const char*>(lading::gState.uninstallData[0]),
                   lading::gState.uninstallDataSizes[0]);
  EXPECT_EQ(lading::ReadU16(lading::gState.uninstallData[0]), 0x1239u);  // texts first
  EXPECT_NE(data.find("Round Trip"), std::string::npos);
}

TEST_F(BuilderTest, OutputIsDeterministic) {
  Project p = Read("[product]\nname = \"Same\"\n[output]\ncompression = \"smallest\"\n"
                   "[[files]]\nsource = \"files\"\n");
  auto first = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  auto second = lading::authoring::BuildSetup(p, Inputs(), nullptr);
  EXPECT_EQ(first.setup, second.setup);
}

}  // namespace
}  // namespace lading_test
