// One table of a project file as the reader walks it: typed access to its keys, each key's
// place remembered for the messages of the build, and every key the reader did not ask for
// reported as unknown, with the known key it resembles. Problems are collected, not thrown at
// the first, so that one run of `lading build` names every mistake of a project file.
#pragma once

#define TOML_EXCEPTIONS 1
#include <toml++/toml.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "project/placeholders.h"
#include "project/project.h"

namespace lading::authoring {

// Everything one reading of a project file gathers. A reading installs its context for the
// tables it creates (ReadContext::Scope), so that the many readers of sections and entries
// need not pass it along.
struct ReadContext {
  std::string path;                        // the project file
  std::vector<ProjectError> errors;
  PlaceholderValues placeholders;          // what "{name}" stands for in the texts read
  std::map<std::string, SourcePlace>* places = nullptr;  // key path -> where it was written

  void Error(const toml::node* node, const std::string& key, const std::string& message);
  SourcePlace PlaceOf(const toml::node* node) const;

  static ReadContext* Current();
  struct Scope {
    explicit Scope(ReadContext* context);
    ~Scope();
    ReadContext* previous;
  };
};

// A mistake that ends the reading of the current section or entry; collected by Guarded.
struct Failure {
  SourcePlace place;
  std::string key;
  std::string message;
};

int LineOf(const toml::node* node);
[[noreturn]] void Fail(const toml::node* node, const std::string& key, const std::string& message);

// Runs `read`; a Failure it throws is recorded and the reading goes on with what follows.
template <typename Read>
void Guarded(Read read) {
  try {
    read();
  } catch (const Failure& f) {
    ReadContext* c = ReadContext::Current();
    c->errors.push_back({f.place.file.empty() ? c->path : f.place.file, f.place.line, f.key, f.message});
  }
}

class Table {
 public:
  Table(const toml::table& table, std::string path);

  std::string KeyPath(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }
  const toml::node* Node(const std::string& key);
  bool Has(const std::string& key) { return Node(key) != nullptr; }

  // A wrong type is reported and the fallback taken, so that the reading goes on.
  // Texts have their placeholders filled in; an unknown one is reported.
  std::string String(const std::string& key, const std::string& fallback = "",
                     const char* const* keep = nullptr);
  bool Bool(const std::string& key, bool fallback);
  int64_t Integer(const std::string& key, int64_t fallback, int64_t low, int64_t high);
  std::vector<std::string> Strings(const std::string& key);
  std::optional<Table> SubTable(const std::string& key);
  int Line() const { return LineOf(&table_); }
  const toml::table& raw() const { return table_; }

  // Every key that the reader did not ask for is a mistake in the project file.
  void RejectUnknownKeys() const;

 private:
  const toml::table& table_;
  std::string path_;
  std::set<std::string> known_;
};

// The placeholders that each language fills in with its own product name (its texts, folder
// and uninstaller texts), left in place when those texts are read.
inline constexpr const char* kLanguagePlaceholders[] = {"product", "version", nullptr};

// `text` of `node` (at `key`) with its placeholders filled in, reported where one is unknown;
// names in `keep` stay as written.
std::string ExpandedText(const std::string& text, const toml::node* node, const std::string& key,
                         const char* const* keep = nullptr);

// Reports a folder variable in `text` that the engine does not know.
void CheckFolderVariables(const std::string& text, const toml::node* node, const std::string& key,
                          bool parentAllowed = false);

}  // namespace lading::authoring
