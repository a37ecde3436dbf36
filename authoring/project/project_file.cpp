/*
 * Reads a project's TOML text, with its included files, into a Project, one top-level section per
 * Read function, and turns every mistake into a ProjectError. All readers share the current
 * ReadContext: its error list collects the problems, its placeholder map fills "{name}" texts, and
 * its places record where each key was written. ReadProjectText runs the section readers in a
 * fixed order because later ones use what earlier ones stored: [product] sets the placeholders,
 * [wizard] the shared licence texts, [download] the location that files check, and [[language]]
 * the list that [[files]] languages index. Only after an error-free reading are product names
 * filled into each language's texts and folder.
 */
#include "project/project_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <set>

#include "platform/code_page.h"
#include "project/disc_media.h"
#include "project/default_texts.h"
#include "project/names.h"
#include "project/placeholders.h"
#include "project/project_includes.h"
#include "project/project_table.h"
#include "project/source_pattern.h"

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

// Reads one registry place, shared by [install] folder_registry, installed_key and each
// uninstall.remove_keys item; the root defaults to HKLM, and `value` is read only where the caller
// asks for it.
RegistryPlace ReadRegistryPlace(Table t, bool needsValue) {
  RegistryPlace place;
  std::string root = t.String("root", "HKLM");
  // RegistryRootIndex maps the root's name to the index 0 to 3 that RegistryPlace keeps.
  auto index = RegistryRootIndex(root);
  if (!index) Fail(t.Node("root"), t.KeyPath("root"), "must be one of HKCR, HKCU, HKLM, HKU");
  place.root = *index;
  place.key = t.String("key");
  // A missing key and an empty one both count as absent; the error points at the key where it was
  // written, else at the whole table.
  if (place.key.empty()) Fail(t.Has("key") ? t.Node("key") : &t.raw(), t.KeyPath("key"), "is required");
  if (needsValue) place.value = t.String("value");
  // Called last, after every key this table may hold has been read, so that only the others are
  // reported as unknown.
  t.RejectUnknownKeys();
  return place;
}

// A named disc, "650M", "100K" (units of 1024 bytes) or a number of bytes.
uint64_t ReadSize(Table& t, const std::string& key) {
  // An absent key gives 0, which [output] takes as no separate data file.
  const toml::node* n = t.Node(key);
  if (!n) return 0;
  if (n->is_integer()) {
    int64_t v = n->as_integer()->get();
    if (v < 0) Fail(n, t.KeyPath(key), "must not be negative");
    return static_cast<uint64_t>(v);
  }
  if (!n->is_string()) Fail(n, t.KeyPath(key), "must be a size such as 650M or a number of bytes");
  std::string text = n->as_string()->get();
  // Named media ("floppy", "cd650", ...) are tried before the number, so their capacity wins over
  // any parse.
  if (std::optional<uint64_t> capacity = MediaCapacity(text)) return *capacity;
  size_t used = 0;
  double number = 0;
  try {
    // stod reads the leading number and sets `used` to its length; the rest is the unit. "1.5M"
    // gives 1.5 and unit "M", so 1.5 * 1048576 = 1572864 bytes.
    number = std::stod(text, &used);
  } catch (...) {
    Fail(n, t.KeyPath(key), "must be floppy, cd650, cd700, dvd, a size such as 650M or a number of bytes");
  }
  std::string unit = text.substr(used);
  // The unit must follow the number directly and in upper case: "650M" works, while "650 M" or
  // "650m" leaves a unit that maps to -1 and fails.
  double scale = unit.empty() ? 1 : unit == "K" ? 1024 : unit == "M" ? 1048576 : unit == "G" ? 1073741824.0 : -1;
  if (scale < 0 || number < 0) Fail(n, t.KeyPath(key), "unit must be K, M or G");
  // The product is truncated to whole bytes: "0.1K" gives 102.
  return static_cast<uint64_t>(number * scale);
}

Compression ReadCompression(Table& t, const std::string& key, Compression fallback) {
  // Without the key the caller's fallback stands; a key that is present must name one of the four
  // compressions.
  if (!t.Has(key)) return fallback;
  std::string name = t.String(key);
  auto c = CompressionByName(name);
  if (!c) Fail(t.Node(key), t.KeyPath(key), "must be zlib, zlib-max, bzip2 or smallest");
  return *c;
}

// The first keys of [product] are placeholders of every later text: {product}, {version},
// {publisher}.
void ReadProduct(Table& root, Project* p) {
  auto t = root.SubTable("product");
  if (!t) {
    ReadContext::Current()->errors.push_back(
        {ReadContext::Current()->path, 1, "product", "is required: a [product] table with at least name = \"...\""});
    return;
  }
  // These placeholder values are what every later text of the project expands "{product}",
  // "{version}" and "{publisher}" from, which is why ReadProduct runs first.
  PlaceholderValues& values = ReadContext::Current()->placeholders;
  p->productName = t->String("name");
  // An empty name is recorded as an error but reading goes on, so further mistakes in [product]
  // are still found.
  if (p->productName.empty())
    ReadContext::Current()->Error(t->Has("name") ? t->Node("name") : &t->raw(), "product.name",
                                  "is required: the product's name, such as name = \"My Program\"");
  values["product"] = p->productName;
  p->productVersion = t->String("version");
  values["version"] = p->productVersion;
  p->publisher = t->String("publisher");
  values["publisher"] = p->publisher;
  p->productUrl = t->String("url");
  p->helpUrl = t->String("help_url");
  p->displayIcon = t->String("display_icon");
  // The setup program's description defaults to "<name> Setup", taken from the name just read.
  p->productDescription = t->String("description", p->productName + " Setup");
  p->copyright = t->String("copyright");
  p->iconPath = t->String("icon");
  // Writing icon = "" is rejected, whereas leaving the key out keeps the engine's own icon.
  if (t->Has("icon") && p->iconPath.empty()) Fail(t->Node("icon"), "product.icon", "names no file: give a .ico file");
  t->RejectUnknownKeys();
}

// The UTF-8 text of the file that `key` names (relative to the project's folder), its line
// ends made "\r\n" as Windows' text boxes need them; none when the key is absent.
std::optional<std::string> ReadTextFile(Table& t, const std::string& key, const Project& p) {
  // Absent gives nullopt, which lets a caller tell "not given" from an empty file.
  if (!t.Has(key)) return std::nullopt;
  std::string name = t.String(key);
  fs::path path = fs::u8path(name);
  // A relative name is found from the project file's folder, not from the current directory.
  if (path.is_relative()) path = fs::u8path(p.folder) / path;
  std::error_code error;
  std::ifstream in(path, std::ios::binary);
  // A folder or missing file fails here with the name as the user wrote it.
  if (!fs::is_regular_file(path, error) || !in) Fail(t.Node(key), t.KeyPath(key), "cannot read \"" + name + "\"");
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string text = bytes.str();
  // A UTF-8 byte-order mark at the start is dropped so it does not appear as text in the package.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);  // a byte-order mark is no text
  std::string windows;
  for (size_t i = 0; i < text.size(); ++i) {
    // Only a bare "\n" gets a "\r" before it, so files already in Windows form are not doubled:
    // "a\nb\r\n" becomes "a\r\nb\r\n".
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) windows += '\r';
    windows += text[i];
  }
  while (!windows.empty() && (windows.back() == '\n' || windows.back() == '\r')) windows.pop_back();
  return windows;
}

void ReadInstall(Table& root, Project* p) {
  auto t = root.SubTable("install");
  if (!t) return;
  // The current default folder is the fallback, so a project without `folder` keeps "#Program
  // Files#\{product}"; kLanguagePlaceholders is passed for the names that are filled per language
  // at the end of ReadProjectText.
  p->defaultFolder = t->String("folder", p->defaultFolder, kLanguagePlaceholders);
  // The last argument lets "#parent#" pass in the install folder, which it does not for
  // required_file below.
  CheckFolderVariables(p->defaultFolder, t->Node("folder"), "install.folder", true);
  p->userMayChangeFolder = t->Bool("user_may_change_folder", p->userMayChangeFolder);
  p->recordFolder = t->Bool("record_folder", p->recordFolder);
  if (auto r = t->SubTable("folder_registry")) p->folderRegistry = ReadRegistryPlace(*r, true);
  if (auto i = t->SubTable("folder_ini")) {
    IniPlace place{i->String("file"), i->String("section"), i->String("key")};
    // An INI place needs all three parts; the one error names the table and the `file` key.
    if (place.file.empty() || place.section.empty() || place.key.empty())
      Fail(&i->raw(), i->KeyPath("file"), "file, section and key are all required");
    i->RejectUnknownKeys();
    p->folderIni = place;
  }
  p->requiredFile = t->String("required_file");
  CheckFolderVariables(p->requiredFile, t->Node("required_file"), "install.required_file");
  // installed_key is read without a value name (needsValue false): only the key is kept.
  if (auto k = t->SubTable("installed_key")) p->installedKey = ReadRegistryPlace(*k, false);
  p->removeOtherLanguages = t->Bool("remove_other_languages", false);
  p->checkSpaceAtFullSize = t->Bool("check_space_at_full_size", false);
  t->RejectUnknownKeys();
}

void ReadWizard(Table& root, Project* p) {
  auto t = root.SubTable("wizard");
  if (!t) return;
  // A pages list replaces the sequence; without one the sequence stays empty and ReadProjectText
  // later puts the default in.
  if (t->Has("pages")) {
    p->pageSequence.clear();
    for (const std::string& name : t->Strings("pages")) {
      auto id = PageIdByName(name);
      if (!id) Fail(t->Node("pages"), "wizard.pages",
                    "unknown page \"" + name + "\" (welcome, information, licence, folder, confirm, "
                    "progress, finish, language)");
      // A page listed twice is recorded as an error but still appended, so the size checks below
      // see every listed page.
      if (std::find(p->pageSequence.begin(), p->pageSequence.end(), *id) != p->pageSequence.end())
        ReadContext::Current()->Error(t->Node("pages"), "wizard.pages", "lists the page \"" + name + "\" twice");
      p->pageSequence.push_back(*id);
    }
    // The list is bounded to between 1 and 14 pages.
    if (p->pageSequence.size() > 14) Fail(t->Node("pages"), "wizard.pages", "at most 14 pages");
    if (p->pageSequence.empty()) Fail(t->Node("pages"), "wizard.pages", "at least one page");
  }
  // Read here, before [[language]], because ReadLanguage and the default English language copy
  // these shared texts into every language that names none of its own.
  p->licenceText = ReadTextFile(*t, "licence_file", *p);
  p->informationText = ReadTextFile(*t, "information_file", *p);
  p->titlesInCaption = t->Bool("titles_in_caption", false);
  p->installWithoutProgressPage = t->Bool("install_without_progress_page", false);
  p->offerRunNow = t->Bool("offer_run_now", false);
  p->offerRunAfter = t->Bool("offer_run_after", false);
  if (auto s = t->SubTable("single_page")) {
    std::string page = s->String("page", "");
    // 0xFFFF stands for no page when `page` is absent; the language index is bounded to 0 to 15.
    uint16_t id = 0xFFFF;
    if (!page.empty()) {
      auto found = PageIdByName(page);
      if (!found) Fail(s->Node("page"), s->KeyPath("page"), "unknown page \"" + page + "\"");
      id = *found;
    }
    uint16_t language = static_cast<uint16_t>(s->Integer("language", 0, 0, 15));
    s->RejectUnknownKeys();
    p->singlePage = std::make_pair(id, language);
  }
  t->RejectUnknownKeys();
}

// "system" or "#RRGGBB", as a COLORREF (0x00BBGGRR).
uint32_t ReadColour(Table& t, const std::string& key, uint32_t fallback, bool systemAllowed) {
  const toml::node* n = t.Node(key);
  if (!n) return fallback;
  const char* expected = systemAllowed ? "must be \"system\" or a colour \"#RRGGBB\"" : "must be a colour \"#RRGGBB\"";
  if (!n->is_string()) Fail(n, t.KeyPath(key), expected);
  std::string text = n->as_string()->get();
  // "system" is accepted only where the caller allows it, and gives kSystemColour.
  if (text == "system" && systemAllowed) return kSystemColour;
  // Exactly "#" followed by six hex digits; "#FFF" or "336699" fail.
  if (text.size() != 7 || text[0] != '#' ||
      text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
    Fail(n, t.KeyPath(key), expected);
  uint32_t rgb = static_cast<uint32_t>(std::stoul(text.substr(1), nullptr, 16));
  // Swaps the red and blue bytes into COLORREF order: "#336699" gives 0x336699, returned as
  // 0x996633.
  return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

// The same rule as source files: an absolute path stays, a relative one is joined to the project's
// folder.
fs::path FromProjectFolder(const std::string& text, const std::string& folder) {
  fs::path given = fs::u8path(text);
  return given.is_absolute() ? given : fs::u8path(folder) / given;
}

LookPicture ReadPicture(Table& t, const std::string& key, const std::string& folder) {
  LookPicture picture;
  const toml::node* n = t.Node(key);
  if (!n) return picture;
  picture.line = LineOf(n);
  std::string text = t.String(key);
  // "generated" keeps the default picture source; only "none" and a file name change it.
  if (text == "generated") return picture;
  if (text == "none") {
    picture.source = LookPicture::Source::None;
    return picture;
  }
  if (text.empty()) Fail(n, t.KeyPath(key), "must be \"generated\", \"none\" or a .png or .bmp file");
  picture.source = LookPicture::Source::File;
  // The path is stored resolved, so later steps need not know the project folder.
  picture.path = FromProjectFolder(text, folder).u8string();
  return picture;
}

// `background_pictures`: a list whose items are a picture file, or a table naming the file
// and the screen size it is for ("1024x768"; else the picture's own size).
std::vector<BackgroundPicture> ReadBackgroundPictures(Table& t, const std::string& folder) {
  std::vector<BackgroundPicture> out;
  const toml::node* n = t.Node("background_pictures");
  if (!n) return out;
  const std::string key = t.KeyPath("background_pictures");
  const char* expected = "must be a list of picture files or { file = \"...\", screen = \"1024x768\" } tables";
  if (!n->is_array()) Fail(n, key, expected);
  // Each item becomes a picture file with its own line, so messages can point at the item.
  for (const toml::node& item : *n->as_array()) {
    BackgroundPicture picture;
    picture.picture.source = LookPicture::Source::File;
    picture.picture.line = LineOf(&item);
    std::string file;
    if (item.is_string()) {
      file = item.as_string()->get();
    } else if (item.is_table()) {
      Table entry(*item.as_table(), key);
      file = entry.String("file");
      std::string screen = entry.String("screen");
      if (!screen.empty()) {
        int width = 0, height = 0;
        char x = 0, rest = 0;
        // sscanf must fill exactly three fields: "1024x768" gives 1024, 'x', 768, while
        // "1024x768p" fills a fourth and fails; width must lie in 320 to 16384 and height in 200
        // to 16384.
        if (sscanf(screen.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X') ||
            width < 320 || height < 200 || width > 16384 || height > 16384)
          Fail(entry.Node("screen"), entry.KeyPath("screen"), "must be a screen size such as \"1024x768\"");
        picture.screenWidth = width;
        picture.screenHeight = height;
      }
      entry.RejectUnknownKeys();
    } else {
      Fail(&item, key, expected);
    }
    // An empty string or a table without `file` are both rejected here.
    if (file.empty()) Fail(&item, key, "names a picture file without a name");
    picture.picture.path = FromProjectFolder(file, folder).u8string();
    out.push_back(picture);
  }
  // The count is checked only after every item was read, so item errors come first.
  if (out.size() > 64) Fail(n, key, "at most 64 pictures");
  return out;
}

// Where the background picture lies: stretched, tiled, or at its own size in one of nine
// places, as the SettingsFlag bits that the engine reads.
uint32_t ReadPicturePlace(Table& t, const std::string& key, uint32_t fallback) {
  // Without the key the caller's current flags stay.
  if (!t.Has(key)) return fallback;
  // Each word maps to a combination of the engine's SettingsFlag bits; "top-left" is no bit at
  // all, the position the engine takes when neither centring nor right or bottom alignment is set.
  const std::pair<const char*, uint32_t> places[] = {
      {"stretch", StretchPicture},
      {"tile", TilePicture},
      {"top-left", 0},
      {"top", CentrePictureHorizontally},
      {"top-right", AlignPictureRight},
      {"left", CentrePictureVertically},
      {"centre", CentrePictureHorizontally | CentrePictureVertically},
      {"right", AlignPictureRight | CentrePictureVertically},
      {"bottom-left", AlignPictureBottom},
      {"bottom", CentrePictureHorizontally | AlignPictureBottom},
      {"bottom-right", AlignPictureRight | AlignPictureBottom},
  };
  std::string name = t.String(key);
  // Names are compared exactly, so "Centre" or "center" fail with the list of words.
  for (const auto& [word, flags] : places)
    if (name == word) return flags;
  Fail(t.Node(key), t.KeyPath(key),
       "must be stretch, tile, centre, top, bottom, left, right, top-left, top-right, bottom-left or bottom-right");
}

std::string ReadFontName(Table& t, const std::string& key, const std::string& fallback) {
  if (!t.Has(key)) return fallback;
  std::string name = t.String(key);
  // Only printable ASCII 32 to 126 is allowed, and 1 to 31 characters.
  bool printable = std::all_of(name.begin(), name.end(), [](char c) { return c >= 32 && c < 127; });
  if (name.empty() || name.size() > 31 || !printable)
    Fail(t.Node(key), t.KeyPath(key), "must be a font name of 1 to 31 ASCII characters");
  return name;
}

// [look.background_title]: the text on the full-screen background and how it is drawn.
BackgroundTitle ReadBackgroundTitle(Table& look) {
  BackgroundTitle title;
  auto t = look.SubTable("background_title");
  if (!t) return title;
  // Every field starts from BackgroundTitle's defaults, so only keys that are written change the
  // title.
  title.text = t->String("text", title.text);
  title.font = ReadFontName(*t, "font", title.font);
  // The size is bounded to 6 to 200.
  title.size = static_cast<int32_t>(t->Integer("size", title.size, 6, 200));
  title.bold = t->Bool("bold", title.bold);
  title.italic = t->Bool("italic", title.italic);
  title.colour = ReadColour(*t, "colour", title.colour, false);
  title.shadowColour = ReadColour(*t, "shadow_colour", title.shadowColour, false);
  std::string align = t->String("align", "left");
  // Only the words left and right are accepted; any other word fails.
  if (align != "left" && align != "right") Fail(t->Node("align"), t->KeyPath("align"), "must be left or right");
  title.alignRight = align == "right";
  t->RejectUnknownKeys();
  return title;
}

// [look]: every number and colour of the wizard's default look.
void ReadLook(Table& root, Project* p) {
  auto t = root.SubTable("look");
  if (!t) return;
  Look& look = p->look;
  // Each row names a key, the Look field it sets through a member pointer, and its allowed range;
  // the loop below reads them all with the field's current value as the default.
  const struct {
    const char* key;
    int32_t Look::*field;
    int32_t low, high;
  } numbers[] = {
      {"frame_width", &Look::frameWidth, 320, 1600},
      {"frame_height", &Look::frameHeight, 240, 1200},
      {"font_size", &Look::fontSize, 6, 36},
      {"button_bar_height", &Look::buttonBarHeight, 16, 200},
      {"button_width", &Look::buttonWidth, 30, 200},
      {"button_height", &Look::buttonHeight, 14, 60},
      {"button_gap", &Look::buttonGap, 0, 100},
      {"cancel_gap", &Look::cancelGap, 0, 100},
      {"button_margin", &Look::buttonMargin, 0, 100},
      {"banner_height", &Look::bannerHeight, 0, 300},
      {"side_panel_width", &Look::sidePanelWidth, 0, 600},
      {"margin", &Look::margin, 0, 200},
      {"exterior_banner_height", &Look::exteriorBannerHeight, 0, 400},
      {"exterior_indent", &Look::exteriorIndent, 0, 200},
      {"exterior_title_size", &Look::exteriorTitleSize, 0, 36},
  };
  for (const auto& n : numbers) look.*n.field = static_cast<int32_t>(t->Integer(n.key, look.*n.field, n.low, n.high));
  // These colours accept "system"; the three below do not.
  const struct {
    const char* key;
    uint32_t Look::*field;
  } colours[] = {
      {"button_bar_colour", &Look::buttonBarColour},   {"banner_colour", &Look::bannerColour},
      {"banner_text_colour", &Look::bannerTextColour}, {"side_panel_colour", &Look::sidePanelColour},
      {"exterior_colour", &Look::exteriorColour},      {"exterior_text_colour", &Look::exteriorTextColour},
      {"page_colour", &Look::pageColour},              {"page_text_colour", &Look::pageTextColour},
      {"edit_colour", &Look::editColour},
  };
  for (const auto& c : colours) look.*c.field = ReadColour(*t, c.key, look.*c.field, true);
  look.productColour = ReadColour(*t, "product_colour", look.productColour, false);
  look.backgroundColour = ReadColour(*t, "background_colour", look.backgroundColour, false);
  look.backgroundGradientColour = ReadColour(*t, "background_gradient_colour", look.backgroundGradientColour, false);
  look.fullScreen = t->Bool("full_screen", look.fullScreen);
  look.fullScreenCaption = t->Bool("full_screen_caption", look.fullScreenCaption);
  look.buttonBarLine = t->Bool("button_bar_line", look.buttonBarLine);
  look.bannerLine = t->Bool("banner_line", look.bannerLine);
  look.keepControlStyles = t->Bool("keep_control_styles", look.keepControlStyles);
  // The same rule as ReadFontName: 1 to 31 printable ASCII characters.
  if (t->Has("font")) {
    look.fontName = t->String("font");
    bool printable = std::all_of(look.fontName.begin(), look.fontName.end(), [](char c) { return c >= 32 && c < 127; });
    if (look.fontName.empty() || look.fontName.size() > 31 || !printable)
      Fail(t->Node("font"), t->KeyPath("font"), "must be a font name of 1 to 31 ASCII characters");
  }
  look.sidePicture = ReadPicture(*t, "side_picture", p->folder);
  look.bannerPicture = ReadPicture(*t, "banner_picture", p->folder);
  // The range 8 to 24 only limits the number; the check below then allows just 8 or 24.
  look.pictureBits = static_cast<int32_t>(t->Integer("picture_bits", look.pictureBits, 8, 24));
  if (look.pictureBits != 8 && look.pictureBits != 24)
    Fail(t->Node("picture_bits"), t->KeyPath("picture_bits"), "must be 24 (true colour) or 8 (256 colours)");
  look.fullScreenMaximised = t->Bool("full_screen_maximised", look.fullScreenMaximised);
  look.backgroundPictures = ReadBackgroundPictures(*t, p->folder);
  look.backgroundPicturePlace = ReadPicturePlace(*t, "background_picture_place", look.backgroundPicturePlace);
  look.backgroundTitle = ReadBackgroundTitle(*t);
  // Unknown keys are rejected before the layout checks, so a misspelt key is reported even when
  // the sizes do not fit.
  t->RejectUnknownKeys();

  // What the numbers must leave room for, named at the first of the keys that the file sets.
  auto check = [&](bool fits, std::initializer_list<const char*> keys, const std::string& message) {
    // When the numbers do not fit, the error goes to the first listed key that the file sets; when
    // the file sets none of them the defaults themselves do not fit and the table is named.
    if (fits) return;
    for (const char* key : keys)
      if (const toml::node* n = t->Node(key)) Fail(n, t->KeyPath(key), message);
    Fail(&t->raw(), t->KeyPath(*keys.begin()), message);
  };
  // A drawn button bar line takes two pixels of the bar's height.
  int32_t line = look.buttonBarLine ? 2 : 0;
  // Three buttons, the gap between Back and Next, the gap before Cancel and one margin must fit
  // the frame: margin 10, width 75, gaps 0 and 10 need 245 pixels.
  check(look.buttonMargin + 3 * look.buttonWidth + look.buttonGap + look.cancelGap <= look.frameWidth,
        {"button_width", "button_gap", "cancel_gap", "button_margin", "frame_width"},
        "Back, Next and Cancel do not fit into the frame's width");
  check(look.buttonHeight + line <= look.buttonBarHeight, {"button_height", "button_bar_height"},
        "the buttons are higher than the button bar");
  // Four paragraphs with their gaps and margins, the smallest (a fifth of the room) at least
  // one line (13 pixels) high.
  constexpr int32_t kLeastContent = 5 * 13 + 3 * 11 + 16 + 11;
  // The page is the frame above the button bar; the banner or the exterior banner is taken from
  // that.
  int32_t pageHeight = look.frameHeight - look.buttonBarHeight;
  check(pageHeight - look.bannerHeight >= kLeastContent, {"banner_height", "button_bar_height", "frame_height"},
        "leaves no room for the page below the banner");
  // kLeastContent is 5 * 13 + 3 * 11 + 16 + 11 = 125 pixels, the least page height left below
  // either banner.
  check(pageHeight - look.exteriorBannerHeight >= kLeastContent,
        {"exterior_banner_height", "button_bar_height", "frame_height"},
        "leaves no room for the welcome and finish pages below their title");
  constexpr int32_t kLeastWidth = 100;
  // At least 100 pixels must remain between the two margins.
  check(look.frameWidth - 2 * look.margin >= kLeastWidth, {"margin", "frame_width"},
        "leaves no room for the page between the margins");
  // On the welcome and finish pages the side panel, the exterior indent and one margin all come
  // off the width.
  check(look.frameWidth - look.sidePanelWidth - look.exteriorIndent - look.margin >= kLeastWidth,
        {"side_panel_width", "exterior_indent", "margin", "frame_width"},
        "leaves no room for the welcome and finish pages beside the side panel");
}

void ReadUninstall(Table& root, Project* p) {
  auto t = root.SubTable("uninstall");
  if (!t) return;
  // These three booleans are read with fixed defaults, so an [uninstall] table without them leaves
  // the uninstaller included and registered.
  p->includeUninstaller = t->Bool("enabled", true);
  p->registerUninstall = t->Bool("register", true);
  p->reuseUninstaller = t->Bool("reuse_existing", false);
  if (const toml::node* n = t->Node("remove_keys")) {
    const toml::array* a = n->as_array();
    if (!a) Fail(n, "uninstall.remove_keys", "must be a list of { root, key } tables");
    for (const toml::node& item : *a) {
      if (!item.is_table()) Fail(&item, "uninstall.remove_keys", "must be a list of { root, key } tables");
      // Each item is read as a registry place without a value name, its root defaulting to HKLM,
      // and only root and key are kept.
      RegistryPlace place = ReadRegistryPlace(Table(*item.as_table(), "uninstall.remove_keys"), false);
      p->removeKeysOnUninstall.emplace_back(place.root, place.key);
    }
  }
  t->RejectUnknownKeys();
}

void ReadOutput(Table& root, Project* p) {
  auto t = root.SubTable("output");
  if (!t) return;
  // The project's compression; a [[files]] entry with its own compression key overrides it for
  // that file.
  p->compression = ReadCompression(*t, "compression", Compression::Zlib);
  p->dataFileSize = ReadSize(*t, "data_file_size");
  p->outputName = t->String("file");
  // Zero means the whole payload stays in setup.exe; any other size must be at least 4096 bytes,
  // so "4K" is the least.
  if (p->dataFileSize != 0 && p->dataFileSize < 4096)
    Fail(t->Node("data_file_size"), "output.data_file_size", "must be at least 4K");
  t->RejectUnknownKeys();
}

// The text keys a project may set: those of the built-in tables. Any other key would make the
// package's section longer by empty texts (the engine reads index i by skipping i texts),
// and the engine reads nothing there.
std::string CheckTextKey(const std::string& key, int section, int index) {
  // Built once: the English table defines which section and index keys exist for every language.
  static const TextTable english = DefaultTexts("english");
  if (english.count({section, index})) return "";
  int last = -1;
  std::string sections;
  for (const auto& [k, text] : english) {
    // `last` becomes the highest index of the asked section; `sections` lists each section that
    // has an index 0.
    if (k.first == section) last = std::max(last, k.second);
    if (k.second == 0) sections += (sections.empty() ? "" : ", ") + std::to_string(k.first);
  }
  // -1 means the section does not exist; otherwise the message gives the valid range, such as
  // "7.0" to "7.5" when 7.5 is the section's last.
  if (last < 0) return "no text section " + std::to_string(section) + "; the sections are " + sections;
  return "no text \"" + key + "\"; section " + std::to_string(section) + " has texts \"" + std::to_string(section) +
         ".0\" to \"" + std::to_string(section) + "." + std::to_string(last) + "\"";
}

// The texts of `lang` that come from the built-in table of another language than its own:
// a language without built-in texts (Spanish) shows them in English unless the project gives
// its own. Named in a warning, so that a publisher sees what is still to translate.
void WarnAboutFallbackTexts(const ProjectLanguage& lang, const std::set<std::pair<int, int>>& given,
                            const std::string& at, SourcePlace place, Project* p) {
  const char* own = nullptr;
  // The low ten bits of a language id are its primary language: 0x0407 and 0x0807 both give 0x07,
  // German.
  switch (lang.languageId & 0x3FF) {
    case 0x09: own = "english"; break;
    case 0x07: own = "german"; break;
    case 0x0C: own = "french"; break;
  }
  // A language whose base is its own language has nothing to warn about; a language with none of
  // the three primaries, or with another base, is checked text by text.
  if (own && lang.base == own) return;
  std::string keys;
  int count = 0;
  for (const auto& [key, text] : DefaultTexts(lang.base)) {
    // Empty defaults and texts the project gave are skipped; the rest are listed as
    // "section.index".
    if (text.empty() || given.count(key)) continue;
    keys += (keys.empty() ? "" : ", ") + std::to_string(key.first) + "." + std::to_string(key.second);
    ++count;
  }
  // No warning when every text was given.
  if (!count) return;
  char id[8];
  snprintf(id, sizeof id, "0x%04X", lang.languageId);
  p->warnings.push_back({place.file, place.line, at,
                         std::to_string(count) + " texts of " + lang.name + " (id " + id + ") fall back to " +
                             lang.base + ": " + keys + " (give them in texts = { ... })"});
}

void ReadLanguage(Table& t, ProjectLanguage& lang, std::set<std::pair<int, int>>& given, const Project& p) {
  // The id defaults to 0x0409, and the base defaults to the built-in texts DefaultTextsFor picks
  // for that id.
  lang.languageId = static_cast<uint16_t>(t.Integer("id", 0x0409, 0, 0xFFFF));
  lang.base = t.String("base", DefaultTextsFor(lang.languageId));
  // The language starts from a full copy of its base table; the project's texts then overwrite
  // single entries.
  lang.texts = DefaultTexts(lang.base);
  if (lang.texts.empty())
    Fail(t.Node("base"), t.KeyPath("base"), "no built-in texts for \"" + lang.base + "\" (english, german, french)");
  const std::map<std::string, std::string> ownNames = {
      {"english", "English"}, {"german", "Deutsch"}, {"french", "Fran\xC3\xA7" "ais"}};
  // Without a name, the three built-in bases use their own name, any other base its key.
  lang.name = t.String("name", ownNames.count(lang.base) ? ownNames.at(lang.base) : lang.base);
  if (t.Has("code_page")) {
    lang.codePage = static_cast<uint32_t>(t.Integer("code_page", 0, 0, 65535));
    // A code page of 0 is only a default when the key is absent; written, it must pass
    // IsAnsiCodePage.
    if (!IsAnsiCodePage(lang.codePage))
      Fail(t.Node("code_page"), t.KeyPath("code_page"),
           "must be a Windows ANSI code page: 874, 932, 936, 949, 950 or 1250 to 1258");
  }
  // The language's own licence and information files come first; where it has none, the shared
  // [wizard] ones are used, and either way the key counts as given so no fallback warning names
  // it.
  const std::pair<std::pair<int, int>, std::optional<std::string>> fileTexts[] = {
      {kLicenceTextKey, ReadTextFile(t, "licence_file", p)},
      {kInformationTextKey, ReadTextFile(t, "information_file", p)}};
  for (const auto& [key, text] : fileTexts) {
    const std::optional<std::string>& shared = key == kLicenceTextKey ? p.licenceText : p.informationText;
    if (text || shared) {
      lang.texts[key] = text ? *text : *shared;
      given.insert(key);
    }
  }
  if (t.Has("product_name")) lang.productName = t.String("product_name");
  if (t.Has("folder")) {
    lang.defaultFolder = t.String("folder", "", kLanguagePlaceholders);
    CheckFolderVariables(*lang.defaultFolder, t.Node("folder"), t.KeyPath("folder"), true);
  }
  if (auto texts = t.SubTable("texts")) {
    for (const auto& [k, v] : texts->raw()) {
      std::string key(k.str());
      // Node is called for each key so that the key counts as read and its place is recorded,
      // whatever the checks below decide.
      texts->Node(key);
      int section = -1, index = -1;
      char dot = 0;
      // The round trip through to_string allows only the plain form: "7.0" passes, while "07.0",
      // "7.0x" or "7.+1" fail although sscanf reads three fields.
      if (sscanf(key.c_str(), "%d%c%d", &section, &dot, &index) != 3 || dot != '.' ||
          key != std::to_string(section) + "." + std::to_string(index)) {
        // Text key mistakes are recorded and the loop goes on, so every wrong key of the table is
        // reported.
        ReadContext::Current()->Error(&v, texts->KeyPath(key), "text keys are \"section.index\", e.g. \"7.0\"");
        continue;
      }
      std::string wrong = CheckTextKey(key, section, index);
      if (!wrong.empty()) {
        ReadContext::Current()->Error(&v, texts->KeyPath(key), wrong);
        continue;
      }
      if (!v.is_string()) {
        ReadContext::Current()->Error(&v, texts->KeyPath(key), "must be a text");
        continue;
      }
      // The text is expanded now, keeping the per-language placeholders for the end of
      // ReadProjectText.
      lang.texts[{section, index}] = ExpandedText(v.as_string()->get(), &v, texts->KeyPath(key), kLanguagePlaceholders);
      given.insert({section, index});
    }
  }
  if (auto texts = t.SubTable("uninstaller_texts")) {
    // Only these five names are read; any other key is rejected next.
    for (const char* name : {"caption", "question", "done", "restart", "damaged"})
      if (texts->Has(name)) lang.uninstallerTexts[name] = texts->String(name, "", kLanguagePlaceholders);
    texts->RejectUnknownKeys();
  }
  t.RejectUnknownKeys();
}

void ReadDownload(Table& root, Project* p) {
  auto t = root.SubTable("download");
  if (!t) return;
  // The location is required as soon as [download] is present.
  p->downloadLocation = t->String("location");
  if (p->downloadLocation.empty())
    Fail(t->Node("location"), "download.location", "is required (the address the pieces are published at)");
  t->RejectUnknownKeys();
}

void ReadLanguages(Table& root, Project* p) {
  const toml::node* n = root.Node("language");
  // Without any [[language]] the project gets a single English language, with the shared licence
  // and information texts put in.
  if (!n) {
    ProjectLanguage english;
    english.name = "English";
    english.base = "english";
    english.texts = DefaultTexts("english");
    if (p->licenceText) english.texts[kLicenceTextKey] = *p->licenceText;
    if (p->informationText) english.texts[kInformationTextKey] = *p->informationText;
    p->languages.push_back(english);
    return;
  }
  const toml::array* list = n->as_array();
  if (!list) Fail(n, "language", "must be written as [[language]] tables");
  // Maps each language id to the key path of the first language that took it, for the duplicate
  // message.
  std::map<uint16_t, std::string> ids;  // the language that first took each id
  for (const toml::node& item : *list) {
    // The path uses the count pushed so far, which matches the item's position because every item
    // is pushed, failed or not.
    std::string at = "language[" + std::to_string(p->languages.size()) + "]";
    ProjectLanguage lang;
    // A language that has a mistake still takes its place, so that the later ones keep
    // their numbers in the messages and in [[files]] languages.
    Guarded([&] {
      if (!item.is_table()) Fail(&item, "language", "must be written as [[language]] tables");
      Table t(*item.as_table(), at);
      std::set<std::pair<int, int>> given;
      ReadLanguage(t, lang, given, *p);
      // Each id may be used by one language only; the second one fails naming the first.
      auto [first, added] = ids.emplace(lang.languageId, at);
      if (!added) {
        char id[8];
        snprintf(id, sizeof id, "0x%04X", lang.languageId);
        Fail(t.Has("id") ? t.Node("id") : &t.raw(), t.KeyPath("id"),
             std::string("the language id ") + id + " is already " + first->second + "'s; each language needs its own");
      }
      // The warning is placed at the language's table, as recorded in the context.
      WarnAboutFallbackTexts(lang, given, at, ReadContext::Current()->PlaceOf(&t.raw()), p);
    });
    p->languages.push_back(lang);
  }
  if (p->languages.empty()) Fail(n, "language", "at least one language is needed");
  // At most 16 languages.
  if (p->languages.size() > 16) Fail(n, "language", "at most 16 languages (" + std::to_string(p->languages.size()) + " given)");
}

// The language that `item` of a [[files]] languages list names: its number, its name
// ("Deutsch") or the built-in texts it uses ("german"), compared without case.
int LanguageIndex(const toml::node& item, const std::string& key, const Project& p) {
  // The list of valid numbers and names is built first, for every error message below.
  std::string valid = "languages 0 to " + std::to_string(p.languages.size() - 1) + " or their names:";
  for (const ProjectLanguage& lang : p.languages) valid += " \"" + lang.name + "\"";
  if (item.is_integer()) {
    int64_t index = item.as_integer()->get();
    // A number must be an index of an existing language.
    if (index < 0 || index >= static_cast<int64_t>(p.languages.size())) Fail(&item, key, "must name " + valid);
    return static_cast<int>(index);
  }
  if (!item.is_string()) Fail(&item, key, "must name " + valid);
  // Names are lowered on both sides; bases are lowered only on the item's side, since bases are
  // built-in keys.
  auto lower = [](std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  std::string name = lower(item.as_string()->get());
  std::vector<int> byName, byBase;
  for (size_t i = 0; i < p.languages.size(); ++i) {
    if (lower(p.languages[i].name) == name) byName.push_back(static_cast<int>(i));
    if (p.languages[i].base == name) byBase.push_back(static_cast<int>(i));
  }
  // A unique match by name wins even when some base also matches: "deutsch" finds the language
  // named "Deutsch".
  if (byName.size() == 1) return byName[0];
  // A base is used only when no name matched and exactly one language has it, so "german" finds
  // the one German-based language.
  if (byName.empty() && byBase.size() == 1) return byBase[0];
  if (byName.size() > 1 || byBase.size() > 1)
    Fail(&item, key, "\"" + item.as_string()->get() + "\" fits more than one language; give its number");
  Fail(&item, key, "no language \"" + item.as_string()->get() + "\"; give " + valid);
}

// Expands a source pattern relative to the project folder into (path, name in the package)
// pairs. A folder takes everything below it, keeping relative paths.
std::vector<std::pair<std::string, std::string>> ExpandSources(const std::string& folder,
                                                                const std::string& pattern,
                                                                const toml::node* node,
                                                                const std::string& key,
                                                                bool optional) {
  std::vector<std::pair<std::string, std::string>> out;
  fs::path given = fs::u8path(pattern);
  // A relative pattern is joined to the project folder before its wildcards are expanded.
  fs::path full = given.is_absolute() ? given : fs::u8path(folder) / given;
  std::vector<fs::path> matches = ExpandWildcards(full);
  // An optional source with no match adds nothing, without an error.
  if (matches.empty() && optional) return out;
  if (matches.empty()) {
    // The folder that the last part of the pattern was looked for in, or the first one on the
    // way there that does not exist.
    fs::path searched = full.parent_path();
    std::error_code ec;
    // Walks up from the pattern's folder to the first one that exists, stopping at the root.
    while (!searched.empty() && searched != searched.root_path() && !fs::is_directory(searched, ec))
      searched = searched.parent_path();
    // When the pattern's own folder exists the message names it; otherwise it says that folder
    // does not exist.
    std::string where = searched == full.parent_path() ? "searched in " + searched.u8string()
                                                       : full.parent_path().u8string() + " does not exist";
    Fail(node, key, "no file matches \"" + pattern + "\" (" + where + "; optional = true allows none)");
  }
  for (const fs::path& m : matches) {
    std::error_code ec;
    if (fs::is_directory(m, ec)) {
      // A matched folder adds every file below it with its path relative to that folder as the
      // package name.
      for (const auto& [path, relative] : FilesBelow(m)) out.emplace_back(path.u8string(), relative);
    } else if (fs::is_regular_file(m, ec)) {
      // A matched file is packaged under its own file name; matches that are neither file nor
      // folder are skipped.
      out.emplace_back(m.u8string(), m.filename().u8string());
    }
  }
  // Matches that held only empty folders leave nothing, which fails unless the source is optional.
  if (out.empty() && !optional) Fail(node, key, "\"" + pattern + "\" names no file");
  return out;
}

// Declared here because ReadShortcuts uses it before its definition further down.
std::string RequiredString(Table& t, const std::string& key);

// The shortcut folder text of a `place` and its `folder` below it; the engine reads
// "#Start Menu#", "#Startup#", "#QuickLaunch#" and "#Desktop#" at its start, and any other text
// as a folder below the Programs folder.
std::optional<std::string> ShortcutFolderText(const std::string& place, const std::string& folder) {
  // The folder below a place is joined with a backslash; an empty folder adds nothing.
  std::string below = folder.empty() ? "" : "\\" + folder;
  // The Programs folder has no variable: the folder text itself is the result, and "" stands for
  // the Programs folder.
  if (place == "programs") return folder;
  if (place == "start-menu") return "#Start Menu#" + below;
  if (place == "desktop") return "#Desktop#" + below;
  // startup and quick-launch take no folder below them, and any unknown place gives nullopt.
  if (!folder.empty()) return std::nullopt;
  if (place == "startup") return std::string("#Startup#");
  if (place == "quick-launch") return std::string("#QuickLaunch#");
  return std::nullopt;
}

// `shortcuts = [{ place, folder, name, arguments, icon, icon_index, show, all_users }]` of one
// file. The package keeps one start-menu shortcut per file, made in every folder of a list,
// and one desktop shortcut: every shortcut but one on the desktop itself shares the first
// one's name and options.
void ReadShortcuts(Table& file, ProjectFile* f) {
  const toml::node* n = file.Node("shortcuts");
  if (!n) return;
  const toml::array* list = n->as_array();
  if (!list) Fail(n, file.KeyPath("shortcuts"), "must be a list of { place, folder, name, ... } tables");
  std::vector<std::string> folders;
  // The first start-menu shortcut's options, joined by "\n", to compare with every later one.
  std::string first;  // the shared options of the start-menu shortcuts, and where they were set
  int number = 0;
  for (const toml::node& item : *list) {
    if (!item.is_table()) Fail(&item, file.KeyPath("shortcuts"), "must be a list of { place, folder, name, ... } tables");
    Table t(*item.as_table(), file.KeyPath("shortcuts[" + std::to_string(number++) + "]"));
    std::string place = t.String("place", "programs");
    std::string folder = t.String("folder");
    // Slashes become backslashes and trailing backslashes are dropped, so "Tools/" and "Tools"
    // name one folder.
    std::replace(folder.begin(), folder.end(), '/', '\\');
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    // A ";" would split the folder list, and a leading "#" or "\" would change how the engine
    // reads the text.
    if (folder.find(';') != std::string::npos || (!folder.empty() && (folder[0] == '#' || folder[0] == '\\')))
      Fail(t.Node("folder"), t.KeyPath("folder"), "must be a folder path without \";\" that does not start with \"#\" or \"\\\"");
    std::optional<std::string> text = ShortcutFolderText(place, folder);
    // The error names `folder` when one was given, since the place may be right but take no
    // folder; else it names `place`.
    if (!text) Fail(t.Node(folder.empty() ? "place" : "folder"), t.KeyPath(folder.empty() ? "place" : "folder"),
                    "place must be programs, start-menu, desktop (each with an optional folder), startup or quick-launch");
    std::string name = RequiredString(t, "name");
    if (name.find_first_of("\\/:*?\"<>|") != std::string::npos)
      Fail(t.Node("name"), t.KeyPath("name"), "must be a file name without \\ / : * ? \" < > |");
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // The extension is compared without case; any other name gets ".lnk" appended: "App" becomes
    // "App.lnk", "App.PIF" stays.
    if (lower.size() < 4 || (lower.compare(lower.size() - 4, 4, ".lnk") && lower.compare(lower.size() - 4, 4, ".pif")))
      name += ".lnk";
    std::string arguments = t.String("arguments");
    std::string icon = t.String("icon");
    std::replace(icon.begin(), icon.end(), '/', '\\');
    int64_t iconIndex = t.Integer("icon_index", 0, 0, 65535);
    std::string show = t.String("show", "normal");
    // 3 marks an unknown word; normal, minimized and maximized map to 0, 1 and 2.
    uint32_t showMode = show == "normal" ? 0 : show == "minimized" ? 1 : show == "maximized" ? 2 : 3;
    if (showMode == 3) Fail(t.Node("show"), t.KeyPath("show"), "must be normal, minimized or maximized");
    bool allUsers = t.Bool("all_users", false);
    t.RejectUnknownKeys();
    // Only the first shortcut straight on the desktop with icon index 0 becomes the separate
    // desktop shortcut; a later one, one with an icon index, or one in a desktop folder joins the
    // start-menu list.
    if (*text == "#Desktop#" && f->desktopShortcutName.empty() && iconIndex == 0) {
      f->desktopShortcutName = name;
      f->desktopShortcutArguments = arguments;
      f->desktopShortcutIcon = icon;
      // The desktop shortcut's show mode sits two bits up in fileOptions: maximized sets 2 << 2 =
      // 8.
      f->fileOptions |= showMode << 2;
      if (allUsers) f->flags |= lading::DesktopShortcutOption;
      continue;
    }
    // The six shared options as one text, so one comparison checks them all.
    std::string options = name + '\n' + arguments + '\n' + icon + '\n' + std::to_string(iconIndex) + '\n' +
                          std::to_string(showMode) + (allUsers ? "\n1" : "\n0");
    if (folders.empty()) {
      first = options;
      f->menuShortcutName = name;
      f->menuShortcutArguments = arguments;
      f->menuShortcutIcon = icon;
      f->menuShortcutIconIndex = static_cast<uint16_t>(iconIndex);
      // The start-menu shortcut's show mode takes the lowest two bits of fileOptions.
      f->fileOptions |= showMode;
      if (allUsers) f->flags |= lading::MenuShortcutOption;
    } else if (options != first) {
      Fail(&item, t.KeyPath("name"),
           "a file's shortcuts share name, arguments, icon, icon_index, show and all_users (only one "
           "on the desktop itself may differ); give this file's other shortcuts those of the first");
    }
    // Each folder text may appear once per file.
    if (std::find(folders.begin(), folders.end(), *text) != folders.end())
      Fail(&item, t.KeyPath("folder"), "names the same folder as an earlier shortcut of this file");
    folders.push_back(*text);
  }
  // The engine ends the list at a ";" followed by nothing, so the empty folder text (the
  // Programs folder itself) goes first.
  std::stable_partition(folders.begin(), folders.end(), [](const std::string& t) { return t.empty(); });
  // Folders ["#Desktop#\Tools", ""] become ";#Desktop#\Tools".
  for (size_t i = 0; i < folders.size(); ++i) f->shortcutFolders += (i ? ";" : "") + folders[i];
}

void ReadFiles(Table& root, Project* p) {
  const toml::node* n = root.Node("files");
  if (!n) return;
  const toml::array* list = n->as_array();
  if (!list) Fail(n, "files", "must be written as [[files]] tables");
  int number = 0;
  // Each [[files]] item is read under its own Guarded call, so a mistake in one item leaves the
  // later items to be read and checked.
  for (const toml::node& item : *list) Guarded([&] {
    if (!item.is_table()) Fail(&item, "files", "must be written as [[files]] tables");
    Table t(*item.as_table(), "files[" + std::to_string(number++) + "]");
    // `base` collects the settings of the item; each source file it matches is then a copy of it.
    ProjectFile base;
    base.line = t.Line();
    std::string destination = t.String("destination", "install");
    auto kind = DestinationKindByName(destination);
    if (!kind) Fail(t.Node("destination"), t.KeyPath("destination"),
                    "unknown destination \"" + destination + "\" (" + DestinationNames() + ")");
    base.destinationKind = *kind;
    for (const std::string& flag : t.Strings("flags")) {
      auto bits = FileFlagByName(flag);
      if (!bits) Fail(t.Node("flags"), t.KeyPath("flags"), "unknown flag \"" + flag + "\" (" + FileFlagNames() + ")");
      base.flags |= bits->flags;
      base.fileOptions |= bits->fileOptions;
    }
    if (t.Has("register")) {
      std::string registration = t.String("register");
      auto bits = RegistrationKindByName(registration);
      if (!bits) Fail(t.Node("register"), t.KeyPath("register"),
                      "unknown kind \"" + registration + "\" (" + RegistrationKindNames() + ")");
      // A font is always installed to the Fonts folder; an explicit other destination is an error.
      if (registration == "font") {
        // Windows loads fonts from its Fonts folder only; the value names the file there.
        if (t.Has("destination") && base.destinationKind != DestinationFonts)
          Fail(t.Node("destination"), t.KeyPath("destination"), "register = \"font\" needs destination \"fonts\"");
        base.destinationKind = DestinationFonts;
      }
      base.flags |= bits->flags;
      base.fileOptions |= bits->fileOptions;
    }
    std::vector<std::string> platforms = t.Strings("platforms");
    if (platforms.empty()) {
      // No platforms list sets every platform bit; a list sets only those named.
      base.flags |= lading::PlatformBits;
    } else {
      for (const std::string& name : platforms) {
        auto bit = PlatformBitByName(name);
        if (!bit) Fail(t.Node("platforms"), t.KeyPath("platforms"), "unknown platform \"" + name + "\" (win95, win98, winme, nt4, win2000, winxp)");
        base.flags |= *bit;
      }
    }
    if (t.Bool("read_only", false)) base.fileOptions |= lading::ReadOnlyAfterInstall;
    if (t.Bool("keep_times", false)) base.flags |= lading::HasFileTimes;
    if (t.Bool("download", false)) {
      if (p->downloadLocation.empty())
        Fail(t.Node("download"), t.KeyPath("download"), "needs [download] location");
      base.flags |= lading::Download;
    }
    // Only a file that names its own compression gets one; the others keep none and use the
    // project's.
    if (t.Has("compression")) base.compression = ReadCompression(t, "compression", p->compression);
    base.customFolder = t.String("custom_folder");
    CheckFolderVariables(base.customFolder, t.Node("custom_folder"), t.KeyPath("custom_folder"));
    // A custom destination needs its folder text.
    if (base.destinationKind == DestinationCustom && base.customFolder.empty())
      Fail(t.Node("destination"), t.KeyPath("custom_folder"), "destination \"custom\" needs custom_folder");
    base.runArguments = t.String("run_arguments");
    ReadShortcuts(t, &base);
    // `run` is read before `run_options`, because each option is checked against the run phase
    // bits set here.
    if (t.Has("run")) {
      auto phase = RunPhaseByName(t.String("run"));
      if (!phase) Fail(t.Node("run"), t.KeyPath("run"), "must be after-install, finish-page, setup-end or on-request");
      base.flags |= *phase;
    }
    for (const std::string& option : t.Strings("run_options")) {
      auto bit = RunOptionByName(option);
      if (!bit) Fail(t.Node("run_options"), t.KeyPath("run_options"),
                     "unknown option \"" + option + "\" (document, wait, delete-after, ask, after-restart)");
      if (!(base.flags & lading::RunPhaseBits)) Fail(t.Node("run_options"), t.KeyPath("run_options"), "needs run");
      base.flags |= *bit;
    }
    // The file is deleted only after a program that was waited for has ended.
    if ((base.flags & lading::DeleteAfterRun) && !(base.flags & lading::RunAndWait))
      Fail(t.Node("run_options"), t.KeyPath("run_options"), "delete-after needs wait");
    if (const toml::node* langs = t.Node("languages")) {
      const toml::array* a = langs->as_array();
      if (!a) Fail(langs, t.KeyPath("languages"), "must be a list of language numbers or names");
      // Each entry is an index into p->languages, which is why [[language]] is read first.
      for (const toml::node& l : *a) base.languages.push_back(LanguageIndex(l, t.KeyPath("languages"), *p));
    }
    std::string subfolder = t.String("folder");
    std::string rename = t.String("name");
    // The installed name is taken as written; a folder variable there would become a folder
    // of that name below the install folder.
    for (const auto& [key, text] : {std::pair{"folder", &subfolder}, std::pair{"name", &rename}}) {
      // Two "#" anywhere in the folder or name are taken as a folder variable.
      size_t hash = text->find('#');
      if (hash != std::string::npos && text->find('#', hash + 1) != std::string::npos)
        ReadContext::Current()->Error(t.Node(key), t.KeyPath(key),
                                      "folder variables are not expanded here; for a folder outside the install "
                                      "folder use destination = \"custom\" with custom_folder");
    }
    std::replace(subfolder.begin(), subfolder.end(), '/', '\\');
    while (!subfolder.empty() && subfolder.back() == '\\') subfolder.pop_back();
    std::string source = t.String("source");
    // An external file is not packed, so it needs no source and may have no delta base or
    // download.
    bool external = base.flags & lading::ExternalFile;
    base.deltaBase = t.String("delta_base");
    std::replace(base.deltaBase.begin(), base.deltaBase.end(), '/', '\\');
    if (!base.deltaBase.empty() && external)
      Fail(t.Node("delta_base"), t.KeyPath("delta_base"), "an external file is not packed, so it has no delta");
    if (source.empty() && !external) Fail(&t.raw(), t.KeyPath("source"), "is required");
    if (external && (base.flags & lading::Download))
      Fail(t.Node("download"), t.KeyPath("download"), "an external file is not downloaded");
    if (external) {
      // The file is copied from beside setup.exe at install time; nothing is packed.
      std::string name = rename.empty() ? fs::u8path(source).filename().u8string() : rename;
      if (name.empty()) Fail(&t.raw(), t.KeyPath("name"), "an external file needs a name or source");
      ProjectFile f = base;
      f.packageName = subfolder.empty() ? name : subfolder + "\\" + name;
      p->files.push_back(f);
    } else {
      bool optional = t.Bool("optional", false);
      // Expanded after every key check above, so one bad key does not first cause a search of the
      // disk.
      auto sources = ExpandSources(p->folder, source, t.Node("source"), t.KeyPath("source"), optional);
      // A rename, shortcuts or a delta base each need exactly one matched file; an optional source
      // that matched none also fails the last two.
      if (!rename.empty() && sources.size() > 1)
        Fail(t.Node("name"), t.KeyPath("name"), "`name` needs a source that names exactly one file");
      if (t.Has("shortcuts") && sources.size() != 1)
        Fail(t.Node("shortcuts"), t.KeyPath("shortcuts"), "shortcuts need a source that names exactly one file");
      if (!base.deltaBase.empty() && sources.size() != 1)
        Fail(t.Node("delta_base"), t.KeyPath("delta_base"), "needs a source that names exactly one file");
      for (auto& [path, name] : sources) {
        ProjectFile f = base;
        f.sourcePath = path;
        std::string leaf = rename.empty() ? name : rename;
        // The subfolder is put before each name, whether renamed or kept from the source.
        f.packageName = subfolder.empty() ? leaf : subfolder + "\\" + leaf;
        p->files.push_back(f);
      }
    }
    t.RejectUnknownKeys();
  });
}

void ReadFolders(Table& root, Project* p) {
  const toml::node* n = root.Node("folders");
  if (!n) return;
  if (!n->is_array()) Fail(n, "folders", "must be a list of folder paths");
  for (const toml::node& item : *n->as_array()) {
    if (!item.is_string()) Fail(&item, "folders", "must be a list of folder paths");
    ProjectFile f;
    // A folder entry is a ProjectFile with no source, marked for every platform.
    f.folderEntry = true;
    f.line = LineOf(&item);
    f.flags = lading::FolderEntry | lading::PlatformBits;
    // Placeholders are expanded, then slashes turned into backslashes as for files.
    f.packageName = ExpandedText(item.as_string()->get(), &item, "folders");
    std::replace(f.packageName.begin(), f.packageName.end(), '/', '\\');
    p->files.push_back(f);
  }
}

// Each [[NAME]] table of the project, with its key path and line, to `read`.
template <typename Read>
void ReadTables(Table& root, const std::string& name, Read read) {
  const toml::node* n = root.Node(name);
  if (!n) return;
  const toml::array* list = n->as_array();
  if (!list) Fail(n, name, "must be written as [[" + name + "]] tables");
  int number = 0;
  // Items are numbered in their written order, each read under Guarded so that one bad table does
  // not stop the rest.
  for (const toml::node& item : *list) Guarded([&] {
    if (!item.is_table()) Fail(&item, name, "must be written as [[" + name + "]] tables");
    Table t(*item.as_table(), name + "[" + std::to_string(number++) + "]");
    // `read` uses the keys it knows; RejectUnknownKeys then reports the others.
    read(t);
    t.RejectUnknownKeys();
  });
}

// The engine expands folder variables in every text of the INI, registry and file edits.
void CheckSystemEditFolders(Table& t, std::initializer_list<std::pair<const char*, const std::string&>> texts) {
  // The values are passed by reference, so the texts checked are those already read and expanded.
  for (const auto& [key, text] : texts) CheckFolderVariables(text, t.Node(key), t.KeyPath(key));
}

std::string RequiredString(Table& t, const std::string& key) {
  std::string text = t.String(key);
  // Absent and empty both fail; the error points at the key where written, else at the table.
  if (text.empty()) Fail(t.Has(key) ? t.Node(key) : &t.raw(), t.KeyPath(key), "is required");
  return text;
}

void ReadIniEntries(Table& root, Project* p) {
  ReadTables(root, "ini", [p](Table& t) {
    ProjectIniEntry e;
    e.line = t.Line();
    e.file = RequiredString(t, "file");
    e.section = RequiredString(t, "section");
    e.key = RequiredString(t, "key");
    e.value = t.String("value");
    e.onlyIfAbsent = t.Bool("only_if_absent", false);
    e.keepOnUninstall = t.Bool("keep_on_uninstall", false);
    CheckSystemEditFolders(t, {{"file", e.file}, {"section", e.section}, {"key", e.key}, {"value", e.value}});
    p->iniEntries.push_back(e);
  });
}

void ReadRegistryEntries(Table& root, Project* p) {
  ReadTables(root, "registry", [p](Table& t) {
    ProjectRegistryEntry e;
    e.line = t.Line();
    // Registry entries default to HKCU, unlike the places read by ReadRegistryPlace, which default
    // to HKLM.
    std::string rootName = t.String("root", "HKCU");
    auto index = RegistryRootIndex(rootName);
    if (!index) Fail(t.Node("root"), t.KeyPath("root"), "must be one of HKCR, HKCU, HKLM, HKU");
    e.root = *index;
    e.key = RequiredString(t, "key");
    // A leading or trailing backslash or an empty part between two is rejected.
    if (e.key.front() == '\\' || e.key.back() == '\\' || e.key.find("\\\\") != std::string::npos)
      Fail(t.Node("key"), t.KeyPath("key"), "must not start or end with \\ or hold \\\\");
    e.name = t.String("name");
    e.remove = t.Bool("delete", false);
    if (const toml::node* v = t.Node("value")) {
      if (e.remove) Fail(v, t.KeyPath("value"), "a deleted value has none");
      if (v->is_integer()) {
        int64_t number = v->as_integer()->get();
        // Accepts the signed and unsigned 32-bit range; values above 2147483647 are stored as
        // their signed twin: 4294967295 as "-1", 3000000000 as "-1294967296".
        if (number < -2147483648LL || number > 4294967295LL)
          Fail(v, t.KeyPath("value"), "must fit 32 bits");
        e.number = true;
        e.data = std::to_string(number > 2147483647LL ? number - 4294967296LL : number);
      } else if (v->is_string()) {
        e.data = ExpandedText(v->as_string()->get(), v, t.KeyPath("value"));
      } else {
        Fail(v, t.KeyPath("value"), "must be a text or a whole number");
      }
    }
    // The type defaults to what the value was written as; an explicit type overrides it, so type =
    // "text" stores an integer's decimal digits as text.
    std::string type = t.String("type", e.number ? "number" : "text");
    if (type != "text" && type != "number")
      Fail(t.Node("type"), t.KeyPath("type"), "must be \"text\" or \"number\"");
    e.number = type == "number";
    e.onlyIfAbsent = t.Bool("only_if_absent", false);
    e.keepOnUninstall = t.Bool("keep_on_uninstall", false);
    CheckSystemEditFolders(t, {{"key", e.key}, {"name", e.name}, {"value", e.data}});
    p->registryEntries.push_back(e);
  });
}

void ReadFileEdits(Table& root, Project* p) {
  ReadTables(root, "file_edits", [p](Table& t) {
    ProjectFileEdit e;
    e.line = t.Line();
    e.file = RequiredString(t, "file");
    e.text = RequiredString(t, "text");
    e.append = t.Bool("append", false);
    e.after = t.String("after");
    // Exactly one of the three ways to place the text must be given.
    int places = e.append + !e.after.empty() + t.Has("at");
    if (places != 1) Fail(&t.raw(), t.KeyPath("at"), "give exactly one of at, after and append");
    // The largest offset is 0xFFFFFFFE, since 0xFFFFFFFF marks no offset.
    if (t.Has("at")) e.offset = static_cast<uint32_t>(t.Integer("at", 0, 0, 0xFFFFFFFELL));
    e.newLine = t.Bool("new_line", false);
    // A line break first only makes sense when appending.
    if (e.newLine && !e.append) Fail(t.Node("new_line"), t.KeyPath("new_line"), "needs append = true");
    if (e.after.size() > 16384) Fail(t.Node("after"), t.KeyPath("after"), "must be at most 16384 bytes long");
    CheckSystemEditFolders(t, {{"file", e.file}, {"text", e.text}, {"after", e.after}});
    p->fileEdits.push_back(e);
  });
}

}  // namespace

std::string ProjectError::Describe() const {
  std::string where = file;
  if (line > 0) where += ":" + std::to_string(line);
  return where + ": " + (key.empty() ? "" : key + ": ") + message;
}

std::string ProjectError::DescribeAll() const {
  std::string all = Describe();
  // Each further problem on its own line, after the first.
  for (const ProjectError& e : more) all += "\n" + e.Describe();
  return all;
}

SourcePlace Project::PlaceOf(const std::string& key) const {
  auto found = places.find(key);
  return found != places.end() ? found->second : SourcePlace{path, 0};
}

// Welcome, the licence when some language has one, folder, confirmation, progress and finish;
// a choice of language first when there is more than one.
std::vector<uint8_t> DefaultPageSequence(const Project& p) {
  std::vector<uint8_t> pages;
  // The language page comes first only when there are two or more languages.
  if (p.languages.size() > 1) pages.push_back(LanguagePage);
  pages.push_back(WelcomePage);
  // One language with a non-empty licence text is enough to add the licence page.
  for (const ProjectLanguage& lang : p.languages) {
    auto licence = lang.texts.find(kLicenceTextKey);
    if (licence != lang.texts.end() && !licence->second.empty()) {
      pages.push_back(LicencePage);
      break;
    }
  }
  for (uint8_t page : {FolderPage, ConfirmationPage, ProgressPage, FinishPage}) pages.push_back(page);
  return pages;
}

ProjectResult ReadProjectText(const std::string& text, const std::string& path, const PlaceholderValues& defines) {
  Project project;
  project.path = path;
  // The absolute folder is the base that every relative source, text file and picture is found
  // from.
  project.folder = fs::absolute(fs::u8path(path)).parent_path().u8string();
  ReadContext context;
  context.path = path;
  context.places = &project.places;
  // The scope makes this context the one ReadContext::Current returns for every reader below.
  ReadContext::Scope scope(&context);
  for (const auto& [name, value] : defines) {
    // product, version and publisher come from [product]; defining them with -D is an error, and
    // ReadProduct then sets them anyway.
    if (name == "product" || name == "version" || name == "publisher")
      context.errors.push_back({path, 0, "-D " + name, "{" + name + "} is taken from [product]; give another name"});
    context.placeholders[name] = value;
  }
  toml::table doc = ParseWithIncludes(text, path);
  // A file that did not parse or whose includes failed is not read further; only its parse errors
  // are reported.
  if (context.errors.empty()) {
    Table root(doc, "");
    // Each section on its own: a mistake in one does not hide those of the next.
    for (void (*read)(Table&, Project*) : {ReadProduct, ReadInstall, ReadWizard, ReadLook, ReadUninstall, ReadOutput, ReadDownload,
                                           ReadLanguages, ReadFiles, ReadFolders, ReadIniEntries,
                                           ReadRegistryEntries, ReadFileEdits})
      Guarded([&] { read(root, &project); });
    root.RejectUnknownKeys();
    // A [wizard] pages list has filled the sequence; otherwise the default is built now, when the
    // languages and their licence texts are known.
    if (project.pageSequence.empty()) project.pageSequence = DefaultPageSequence(project);
  }
  if (!context.errors.empty()) {
    // In the order of the files' lines, whichever section found them.
    std::stable_sort(context.errors.begin(), context.errors.end(), [&](const ProjectError& a, const ProjectError& b) {
      // Errors of the project file itself come first, then those of included files, each by line:
      // main:12, include:3, main:5 give main:5, main:12, include:3.
      return std::make_pair(a.file != path, a.line) < std::make_pair(b.file != path, b.line);
    });
    ProjectError first = context.errors.front();
    // The first error carries all the others, in the sorted order.
    first.more.assign(context.errors.begin() + 1, context.errors.end());
    return first;
  }
  // The title is wrapped in a one-entry TextTable so that the table-wide SubstituteProductNames
  // can fill it.
  TextTable title{{{0, 0}, project.look.backgroundTitle.text}};
  SubstituteProductNames(&title, project.productName, project.productVersion);
  project.look.backgroundTitle.text = title.begin()->second;
  for (ProjectLanguage& lang : project.languages) {
    // A language's own product name, when given, replaces the project's in its texts, its folder
    // and its uninstaller texts.
    const std::string& product = lang.productName.value_or(project.productName);
    SubstituteProductNames(&lang.texts, product, project.productVersion);
    // The language's folder, or the project's, becomes the language's defaultFolder with its names
    // filled in.
    TextTable folder{{{0, 0}, lang.defaultFolder.value_or(project.defaultFolder)}};
    SubstituteProductNames(&folder, product, project.productVersion);
    lang.defaultFolder = folder.begin()->second;
    for (auto& [name, text] : lang.uninstallerTexts) {
      TextTable one{{{0, 0}, text}};
      SubstituteProductNames(&one, product, project.productVersion);
      text = one.begin()->second;
    }
  }
  return project;
}

ProjectResult ReadProjectFile(const std::string& path, const PlaceholderValues& defines) {
  std::error_code ec;
  // A folder is answered with a hint at the project file inside it, rather than failing on the
  // open.
  if (fs::is_directory(fs::u8path(path), ec))
    return ProjectError{path, 0, "", "is a folder; give the project file in it, such as " +
                                         (fs::u8path(path) / "lading.toml").u8string()};
  std::ifstream in(fs::u8path(path), std::ios::binary);
  // errno at this point gives the system's reason the open failed.
  if (!in) return ProjectError{path, 0, "", "cannot open the project file: " + std::string(std::strerror(errno))};
  std::ostringstream text;
  text << in.rdbuf();
  return ReadProjectText(text.str(), path, defines);
}

}  // namespace lading::authoring
