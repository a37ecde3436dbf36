/*
 * Parses a project file's TOML text and merges the files named by its top-level include key into
 * it, recursively, before the file's own keys. Parse turns a toml::parse_error into an entry in
 * the current ReadContext's errors. Resolve reads each included file and uses the chain of
 * canonical paths to refuse loops and nesting past a fixed depth. Merge folds each result into one
 * table, and ClearSyntaxMessage rewrites the parser's descriptions as plain advice. A ReadContext
 * must be current (ReadContext::Scope) before any of these run, because every error is pushed to
 * it.
 */
#include "project/project_includes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace lading::authoring {
namespace {

namespace fs = std::filesystem;

// Checked against the chain, which holds the project file and every file down to the one being
// resolved. When it already holds 16 files, that file's includes are refused, so at most 16 files
// nest, the project file among them.
constexpr int kMostNestedIncludes = 16;

// A syntax error is recorded and false returned instead of thrown, so a broken included file stops
// only its own branch and the other includes are still read.
bool Parse(const std::string& text, const std::string& path, toml::table* out) {
  try {
    *out = toml::parse(text, path);
    return true;
  } catch (const toml::parse_error& e) {
    ReadContext* c = ReadContext::Current();
    // The key stays empty because a syntax error belongs to no key. The line is where the parser's
    // error begins.
    c->errors.push_back({path, static_cast<int>(e.source().begin.line), "", ClearSyntaxMessage(std::string(e.description()))});
    return false;
  }
}

// `own` is consumed. For example, base {a={x=1}, k=1} merged with own {a={y=2}, k=[1]} gives
// a={x=1,y=2} and k=[1].
void Merge(toml::table& base, toml::table&& own) {
  for (auto&& [key, node] : own) {
    toml::node* existing = base.get(key);
    if (existing && existing->is_table() && node.is_table()) {
      Merge(*existing->as_table(), std::move(*node.as_table()));
    } else if (existing && existing->is_array_of_tables() && node.is_array_of_tables()) {
      for (toml::node& item : *node.as_array()) existing->as_array()->push_back(std::move(item));
    } else {
      base.insert_or_assign(key, std::move(node));
    }
  }
}

// `doc` (of the file at `path`) with its includes merged under it; `chain` holds the files
// that include it, to find a loop.
toml::table Resolve(toml::table&& doc, const std::string& path, std::vector<fs::path>& chain) {
  // Without an include key the document is returned untouched. A bad item is reported, but the
  // valid names around it are still read.
  const toml::node* list = doc.get("include");
  if (!list) return std::move(doc);
  ReadContext* c = ReadContext::Current();
  std::vector<std::pair<std::string, const toml::node*>> names;
  if (list->is_string()) names.emplace_back(list->as_string()->get(), list);
  else if (const toml::array* a = list->as_array())
    for (const toml::node& item : *a)
      if (item.is_string()) names.emplace_back(item.as_string()->get(), &item);
      else c->Error(&item, "include", "must be a list of TOML files, such as include = [\"common.toml\"]");
  else c->Error(list, "include", "must be a list of TOML files, such as include = [\"common.toml\"]");

  // Includes merge into an empty table in list order, so a later include replaces an earlier one's
  // plain keys; the file's own keys are merged last, over all of them.
  toml::table merged;
  for (const auto& [name, node] : names) {
    fs::path file = fs::u8path(name);
    // A relative name is taken from the including file's folder, not the working folder.
    if (file.is_relative()) file = fs::u8path(path).parent_path() / file;
    std::error_code ec;
    // Canonical paths let two spellings of one file compare equal. The error code keeps a missing
    // file from throwing here; the read below reports it.
    fs::path canonical = fs::weakly_canonical(file, ec);
    // For example, a.toml includes b.toml, which includes a.toml. When b is resolved the chain is
    // {a, b}, a is found in it, and the message names b.
    if (std::find(chain.begin(), chain.end(), canonical) != chain.end()) {
      c->Error(node, "include", "\"" + name + "\" includes itself (through " + chain.back().filename().u8string() + ")");
      continue;
    }
    if (chain.size() >= kMostNestedIncludes) {
      c->Error(node, "include", "includes nest deeper than " + std::to_string(kMostNestedIncludes) + " files");
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    if (fs::is_directory(file, ec) || !in) {
      c->Error(node, "include", "cannot read \"" + name + "\" (looked for " + file.u8string() + ")");
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    toml::table included;
    // Parse has already recorded the syntax error, so the file is simply skipped.
    if (!Parse(text.str(), file.u8string(), &included)) continue;
    // The file is pushed only around its own resolution. Two sibling includes of the same common
    // file are therefore not a loop, and both are merged.
    chain.push_back(canonical);
    Merge(merged, Resolve(std::move(included), file.u8string(), chain));
    chain.pop_back();
  }
  // Each Resolve erases its own include key, so no include key reaches the merged result.
  doc.erase("include");
  Merge(merged, std::move(doc));
  return merged;
}

}  // namespace

// A syntax error in the project file itself gives an empty table. Seeding the chain with this file
// catches a file that includes itself directly.
toml::table ParseWithIncludes(const std::string& text, const std::string& path) {
  toml::table doc;
  if (!Parse(text, path, &doc)) return {};
  std::error_code ec;
  std::vector<fs::path> chain{fs::weakly_canonical(fs::u8path(path), ec)};
  return Resolve(std::move(doc), path, chain);
}

std::string ClearSyntaxMessage(const std::string& description) {
  // The parser's words for the mistakes publishers make most, in theirs.
  const std::pair<const char*, const char*> known[] = {
      {"control characters other than TAB",
       "a text in quotes is not closed on its line: add the closing quote (a text of several lines "
       "is written in \"\"\"three quotes\"\"\")"},
      {"encountered end-of-file", "the file ends inside a value: close the text, list or table"},
      {"redefine existing", "a key or table is given twice: keep one"},
      {"redefinition of existing", "a key or table is given twice: keep one"},
      {"could not determine value type", "a value is missing or not valid: texts go in quotes, such as name = \"X\""},
      {"expected a comment or whitespace", "after a value only a comment (#) or the end of the line may follow"},
      {"expected ']'", "a [table] header is not closed: add ]"},
      {"expected bare key starting character", "a key is expected here: write key = value"},
      {"expected '='", "a key must be followed by = and its value"},
      {"escape sequence", "a backslash in a quoted text starts an escape: write \\\\ for one backslash, or use 'single quotes'"},
  };

  // The first fragment found in the list's order wins. For example, a description containing
  // "expected '='" becomes "not valid TOML: a key must be followed by = and its value".
  for (const auto& [raw, clear] : known)
    if (description.find(raw) != std::string::npos) return std::string("not valid TOML: ") + clear;
  std::string text = description;
  const std::string prefix = "Error while parsing ";
  // An unrecognised description starting "Error while parsing X" becomes "not valid TOML: in a X";
  // any other is passed on after the same prefix.
  if (text.compare(0, prefix.size(), prefix) == 0) text = "in a " + text.substr(prefix.size());
  return "not valid TOML: " + text;
}

}  // namespace lading::authoring
