// The setup program's icon and version information written into the engine's resources.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "builder/build_package.h"
#include "builder/program_resources.h"
#include "builder/resource_tree.h"
#include "builder/version_resource.h"
#include "icon_fixture.h"
#include "project/project_file.h"
#include "stand_in_build_inputs.h"
#include "temp_folder.h"

namespace lading_test {
namespace {

namespace fs = std::filesystem;
using lading::writer::Bytes;
using namespace lading::authoring;

Bytes ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t U32(const Bytes& b, size_t at) { return lading::writer::GetU32(b, at); }

// The engine that `make win32` builds; these tests need its real resources and sections.
Bytes RealEngine() { return ReadAll(fs::path(LADING_WIN32_BIN) / "engine.exe"); }

// Skips rather than fails when the engine has not been built, since ReadAll gives an empty buffer
// for a file it cannot open.
#define NEED_REAL_ENGINE(engine)                                                     \
  if ((engine).empty()) GTEST_SKIP() << LADING_WIN32_BIN "/engine.exe: build win32 first"

// The section headers of a PE image: name, virtual address, raw size, raw pointer.
struct Section {
  std::string name;
  // rva is where the section is mapped in memory; rawSize and rawAt give its length and offset in
  // the file, which the tests use to slice out and compare its bytes.
  uint32_t rva, rawSize, rawAt;
};
// Offset 0x3C holds the offset of the PE signature; the COFF header follows it, with the section
// count at +6 and the optional header's size at +20. The section table starts 24 bytes after the
// signature plus that size, with 40 bytes per entry. For example, a signature at 0x80 with an
// optional header of 0xE0 puts the table at 0x178.
std::vector<Section> SectionsOf(const Bytes& image) {
  uint32_t pe = U32(image, 0x3C);
  uint16_t count = image[pe + 6] | image[pe + 7] << 8;
  size_t table = pe + 24 + (image[pe + 20] | image[pe + 21] << 8);
  std::vector<Section> sections;
  for (uint16_t i = 0; i < count; ++i) {
    size_t h = table + 40u * i;
    // A section name fills up to 8 bytes and has no terminator when it uses all 8, hence strnlen
    // rather than a plain C string.
    sections.push_back({std::string(reinterpret_cast<const char*>(&image[h]), strnlen(reinterpret_cast<const char*>(&image[h]), 8)),
                        U32(image, h + 12), U32(image, h + 16), U32(image, h + 20)});
  }
  return sections;
}

// Takes the last section as the resources, which suits images that end with their resources; the
// EXPECT flags any other layout. The section's virtual address is passed so the tree's data
// addresses can be mapped back into these bytes.
std::vector<ResourceEntry> ResourcesOf(const Bytes& image) {
  Section rsrc = SectionsOf(image).back();
  EXPECT_EQ(rsrc.name, ".rsrc");
  Bytes section(image.begin() + rsrc.rawAt, image.begin() + rsrc.rawAt + rsrc.rawSize);
  return ReadResourceTree(section, rsrc.rva);
}

// Matches only entries named by number, so a text-named entry with id 0 is never returned, and
// takes the first match whatever its language.
const ResourceEntry* Find(const std::vector<ResourceEntry>& entries, uint32_t type, uint32_t id) {
  for (const ResourceEntry& e : entries)
    if (e.type.id == type && e.name.id == id && e.name.text.empty()) return &e;
  return nullptr;
}

ProgramResources Resources(const std::vector<uint32_t>& iconSides) {
  ProgramResources r;
  if (!iconSides.empty()) r.icon = ReadIconFile(IconFile(iconSides));
  r.version = VersionNumbers("2.5.1.9");
  r.version.languageId = 0x0407;
  r.texts = {{"CompanyName", "Lading Test GmbH"}, {"ProductName", "Grüße"}, {"ProductVersion", "2.5.1.9"}};
  return r;
}

TEST(ProgramResources, IconAndVersionGoIntoTheEngineAndEveryOtherByteStays) {
  Bytes engine = RealEngine();
  NEED_REAL_ENGINE(engine);
  Bytes written = WithProgramResources(engine, Resources({16, 32}));

  // Every section but the resources keeps its bytes and its place.
  std::vector<Section> before = SectionsOf(engine), after = SectionsOf(written);
  ASSERT_EQ(before.size(), after.size());
  // Stops before the last section, the resources, whose size and contents are expected to change.
  for (size_t i = 0; i + 1 < before.size(); ++i) {
    EXPECT_EQ(before[i].rawAt, after[i].rawAt) << before[i].name;
    EXPECT_TRUE(std::equal(engine.begin() + before[i].rawAt, engine.begin() + before[i].rawAt + before[i].rawSize,
                           written.begin() + after[i].rawAt))
        << before[i].name << " changed";
  }
  // Nothing may follow the resource section in the written file.
  EXPECT_EQ(written.size(), after.back().rawAt + after.back().rawSize) << "the image ends with its resources";

  // The header fields that follow the section: image size, resource directory, checksum.
  uint32_t pe = U32(written, 0x3C), optional = pe + 24;
  // The data directories start 96 bytes into a PE32 optional header, 8 bytes each; entry 2 is the
  // resource directory, its address followed by its size.
  uint32_t resourceSize = U32(written, optional + 96 + 8 * 2 + 4);
  EXPECT_EQ(U32(written, optional + 96 + 8 * 2), after.back().rva);
  // SizeOfImage, at +56, must cover the resources' end rounded up to 0x1000: an address of 0x30000
  // with size 0x1234 ends at 0x31234 and gives 0x32000.
  EXPECT_EQ(U32(written, optional + 56), (after.back().rva + resourceSize + 0xFFF) / 0x1000 * 0x1000);
  // Checking PeChecksum on the untouched engine first shows that it agrees with the linker, so the
  // check on the written image below means something.
  EXPECT_EQ(PeChecksum(engine, optional + 64), U32(engine, optional + 64)) << "the checksum as the linker made it";
  EXPECT_EQ(PeChecksum(written, optional + 64), U32(written, optional + 64));

  // The version, read back as installed files' versions are read.
  std::optional<FileVersion> version = ReadFileVersion(written);
  ASSERT_TRUE(version);
  EXPECT_EQ(version->versionMs, 0x00020005u);
  EXPECT_EQ(version->versionLs, 0x00010009u);
  EXPECT_EQ(version->languageId, 0x0407);

  // The icon group that the wizard loads (800) names the new pictures; every other resource
  // of the engine (manifest, dialogs) is still there with its bytes.
  std::vector<ResourceEntry> old = ResourcesOf(engine), now = ResourcesOf(written);
  const ResourceEntry* group = Find(now, kIconGroupResource, 800);
  ASSERT_TRUE(group);
  std::vector<uint16_t> ids = IconIdsOfGroup(group->data);
  ASSERT_EQ(ids.size(), 2u);
  // The group's icon ids must follow the pictures in the order of the icon file.
  std::vector<IconPicture> pictures = ReadIconFile(IconFile({16, 32}));
  for (size_t i = 0; i < ids.size(); ++i) {
    const ResourceEntry* icon = Find(now, kIconResource, ids[i]);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->data, pictures[i].bits);
  }
  // The engine's own icons and group are replaced, so they are only counted; every other resource
  // must survive with the same type, id, data and language.
  size_t oldIcons = 0, newIcons = 0;
  for (const ResourceEntry& e : old) {
    if (e.type.id == kIconResource) ++oldIcons;
    if (e.type.id == kIconResource || e.type.id == kIconGroupResource) continue;
    const ResourceEntry* kept = Find(now, e.type.id, e.name.id);
    ASSERT_TRUE(kept) << "resource " << e.type.id << "/" << e.name.id << " is gone";
    EXPECT_EQ(kept->data, e.data);
    EXPECT_EQ(kept->language, e.language);
  }
  for (const ResourceEntry& e : now) newIcons += e.type.id == kIconResource;
  EXPECT_GT(oldIcons, 0u);
  EXPECT_EQ(newIcons, 2u) << "the engine's own pictures go with its group";

  // Written a second time (a setup program made from a setup program's engine), the
  // version is replaced, not added.
  Bytes twice = WithProgramResources(written, Resources({}));
  size_t versions = 0;
  for (const ResourceEntry& e : ResourcesOf(twice)) versions += e.type.id == kVersionResource;
  EXPECT_EQ(versions, 1u);
  EXPECT_EQ(IconIdsOfGroup(Find(ResourcesOf(twice), kIconGroupResource, 800)->data), ids) << "no icon: the icon stays";
}

// binutils reads the written resource directory on its own terms.
TEST(ProgramResources, ObjdumpReadsTheWrittenResources) {
  Bytes engine = RealEngine();
  NEED_REAL_ENGINE(engine);
  fs::path file = fs::path(MakeTempFolder("program_resources")) / "setup.exe";
  Bytes written = WithProgramResources(engine, Resources({16}));
  // objdump works on a file, so the written image is saved into a fresh temporary folder.
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(written.data()), written.size());
  // The path is single-quoted for the shell, and 2>&1 lets the checks below see objdump's
  // complaints as well.
  std::string command = "i686-w64-mingw32-objdump -p '" + file.string() + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_TRUE(pipe);
  std::string out;
  char buffer[4096];
  // Reads until end of file, collecting all of objdump's output before it is searched.
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ASSERT_EQ(pclose(pipe), 0) << out;
  // Leaving off the first letter matches both the capitalised and the lowercase spelling.
  EXPECT_EQ(out.find("orrupt"), std::string::npos) << out;
  EXPECT_EQ(out.find("arning"), std::string::npos) << out;
  // 0x10 is RT_VERSION (16), 0x320 is the icon group 800, and 0x18 is RT_MANIFEST (24).
  EXPECT_NE(out.find("Entry: ID: 0x000010"), std::string::npos) << "RT_VERSION\n" << out;
  EXPECT_NE(out.find("Entry: ID: 0x000320"), std::string::npos) << "icon group 800\n" << out;
  EXPECT_NE(out.find("Entry: ID: 0x000018"), std::string::npos) << "the manifest\n" << out;
}

// Each field becomes 16 bits, two to a word. Parsing stops at the first part that is not a number
// ("3.0 beta" gives 3.0), fields after the fourth are dropped, and text that does not start with a
// digit gives zero.
TEST(ProgramResources, VersionTextsBecomeNumbers) {
  struct Case {
    const char* text;
    uint32_t ms, ls;
  } cases[] = {
      {"2.1.0.7", 0x00020001, 0x00000007},
      {"3.0 beta", 0x00030000, 0},
      {"10", 0x000A0000, 0},
      {"1.2.3.4.5", 0x00010002, 0x00030004},
      {"", 0, 0},
      {"v2", 0, 0},
      {"65535.1", 0xFFFF0001, 0},
  };
  for (const Case& c : cases) {
    FileVersion v = VersionNumbers(c.text);
    EXPECT_EQ(v.versionMs, c.ms) << c.text;
    EXPECT_EQ(v.versionLs, c.ls) << c.text;
  }
  // A field above 65535 is refused rather than cut to 16 bits.
  EXPECT_THROW(VersionNumbers("1.65536"), std::invalid_argument);
}

// The package is found as the first magic after offset 1020: resources that held it would
// hide the package from the engine.
TEST(ProgramResources, AnIconHoldingThePackageMarkIsRefused) {
  Bytes engine = RealEngine();
  NEED_REAL_ENGINE(engine);
  ProgramResources r = Resources({16});
  const char mark[] = "wwgT)H";
  // Puts the six mark bytes into the picture at byte 100, so the resources would hold the mark.
  std::copy(mark, mark + 6, r.icon[0].bits.begin() + 100);
  EXPECT_THROW(WithProgramResources(engine, r), std::invalid_argument);
}

TEST(ProgramResources, ImagesThatCannotTakeResourcesAreRefused) {
  Bytes engine = RealEngine();
  NEED_REAL_ENGINE(engine);
  Bytes trailing = engine;
  trailing.push_back(0);
  // Keeps only the first 0x200 bytes of the image.
  Bytes cutSections(engine.begin(), engine.begin() + 0x200);
  Bytes badDirectory = engine;
  Section rsrc = SectionsOf(engine).back();
  // The resource directory's 16-byte header is followed by its first entry; the entry's second
  // word, with the high bit set, points to a subdirectory, here at an offset far beyond the
  // section.
  lading::writer::SetU32(badDirectory, rsrc.rawAt + 16 + 4, 0x80000000u | 0x7FFFFFF0u);  // first type's table
  const struct {
    const char* what;
    const Bytes& image;
  } cases[] = {
      {"bytes after the last section", trailing},
      {"a cut section table", cutSections},
      {"a resource directory pointing outside", badDirectory},
  };
  for (const auto& c : cases) EXPECT_THROW(WithProgramResources(c.image, Resources({16})), std::invalid_argument) << c.what;
}

class ProjectIcon : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = MakeTempFolder("project_icon"); }
  Project Read(const std::string& product) {
    ProjectResult r = ReadProjectText("[product]\n" + product, folder_ + "lading.toml");
    if (auto* e = std::get_if<ProjectError>(&r)) ADD_FAILURE() << e->Describe();
    return std::get<Project>(r);
  }
  void WriteIcon(const Bytes& bytes) {
    std::ofstream(folder_ + "app.ico", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }
  std::string folder_;
};

TEST_F(ProjectIcon, ADamagedIconIsAnErrorAtItsKey) {
  // An icon file has a 6-byte header, with its type at 2 and its count at 4, followed by 16-byte
  // entries whose picture offset is at +12. With one picture, the picture's data starts at 22.
  Bytes good = IconFile({16});
  Bytes truncated(good.begin(), good.end() - 10);
  Bytes none = good;
  // A picture count of 0.
  none[4] = 0;
  Bytes outside = good;
  // Moves the first picture's offset far past the end of the file.
  lading::writer::SetU32(outside, 6 + 12, 0x7FFFFFF0u);
  // Twelve bytes end inside the first directory entry.
  Bytes cutDirectory(good.begin(), good.begin() + 12);
  Bytes notIcon = good;
  notIcon[2] = 2;  // a cursor file
  Bytes noPicture = good;
  lading::writer::SetU32(noPicture, 22, 7);  // neither a bitmap header nor PNG
  const struct {
    const char* what;
    const Bytes& file;
    const char* message;
  } cases[] = {
      {"picture cut short", truncated, "picture 1 lies outside the file"},
      {"count 0", none, "holds no picture"},
      {"picture offset outside the file", outside, "picture 1 lies outside the file"},
      {"directory cut short", cutDirectory, "is cut short"},
      {"a cursor file", notIcon, "is no icon file"},
      {"no bitmap or PNG", noPicture, "neither a bitmap nor PNG"},
  };
  Project p = Read("name = \"Iconic\"\nversion = \"1.0\"\nicon = \"app.ico\"\n");
  for (const auto& c : cases) {
    WriteIcon(c.file);
    try {
      SetupProgramImage(p, StandInBuildInputs().engineImage);
      ADD_FAILURE() << c.what << ": no error";
    } catch (const BuildError& e) {
      EXPECT_EQ(e.line, 4) << c.what;
      EXPECT_NE(std::string(e.what()).find("product.icon: app.ico"), std::string::npos) << c.what << ": " << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  fs::remove(folder_ + "app.ico");
  EXPECT_THROW(SetupProgramImage(p, StandInBuildInputs().engineImage), BuildError) << "a missing icon";
}

// The package must start below offset 200000: an icon that pushes it beyond is named as the
// cause, before anything is compressed.
TEST_F(ProjectIcon, AnIconTooLargeForThePackageWindowIsAnErrorAtItsKey) {
  Bytes engine = RealEngine();
  NEED_REAL_ENGINE(engine);
  Project p = Read("name = \"Iconic\"\nicon = \"app.ico\"\n");
  WriteIcon(IconFile({128, 128}));  // two pictures of 64 KB
  try {
    SetupProgramImage(p, engine);
    ADD_FAILURE() << "no error";
  } catch (const BuildError& e) {
    EXPECT_EQ(e.line, 3);
    EXPECT_NE(std::string(e.what()).find("product.icon: app.ico makes the setup program's image"), std::string::npos)
        << e.what();
  }
  WriteIcon(IconFile({16, 32, 48}));
  // Three small pictures fit, and the image grows by less than 20000 bytes.
  EXPECT_LT(SetupProgramImage(p, engine).size(), engine.size() + 20000);
}

TEST_F(ProjectIcon, ProductKeysFillTheVersionTexts) {
  Project p = Read("name = \"Iconic\"\nversion = \"4.2\"\npublisher = \"Acme\"\ncopyright = \"(c) 2026 Acme\"\n");
  ProgramResources r = ProgramResourcesOf(p);
  // Gives "(none)" for a text that ProgramResourcesOf did not fill.
  auto text = [&r](const std::string& name) {
    for (const auto& [key, value] : r.texts)
      if (key == name) return value;
    return std::string("(none)");
  };
  EXPECT_EQ(text("CompanyName"), "Acme");
  // Without a description key, the name followed by " Setup" is used.
  EXPECT_EQ(text("FileDescription"), "Iconic Setup");
  EXPECT_EQ(text("ProductName"), "Iconic");
  EXPECT_EQ(text("ProductVersion"), "4.2");
  EXPECT_EQ(text("LegalCopyright"), "(c) 2026 Acme");
  // Version 4.2 packs into the high word as 4 and 2.
  EXPECT_EQ(r.version.versionMs, 0x00040002u);
  // A project without an icon key yields no icon.
  EXPECT_TRUE(r.icon.empty());
  // A description key replaces the default; it is expected as the second text.
  EXPECT_EQ(ProgramResourcesOf(Read("name = \"X\"\ndescription = \"X Installer\"\n")).texts[1].second, "X Installer");
  // An engine stand-in that is no PE program has nowhere to hold them and stays as it is.
  Bytes standIn = StandInBuildInputs().engineImage;
  EXPECT_EQ(SetupProgramImage(p, standIn), standIn);
}

}  // namespace
}  // namespace lading_test
