/*
 * Reads one TOML table of a project with its mistakes collected rather than stopping at the first.
 * A thread-local pointer holds the ReadContext installed by ReadContext::Scope, and every helper
 * reports through ReadContext::Current, so a Scope must be live on the reading thread. Table's
 * typed getters all go through Node, which records the key as asked for and, when the context
 * keeps places, where it was written. RejectUnknownKeys, called after the getters, reports every
 * key none of them asked for. ExpandedText and CheckFolderVariables check texts against known
 * placeholders and folder variables and offer the closest name.
 */
#include "project/project_table.h"

#include "formats/folder_variable_names.h"

namespace lading::authoring {
namespace {

// Being thread_local, each thread reading a project sees only the context it installed.
thread_local ReadContext* gCurrent = nullptr;

std::string Quoted(const std::string& name) { return "\"" + name + "\""; }

}  // namespace

ReadContext* ReadContext::Current() { return gCurrent; }
// Scopes nest: each saves the context it replaces and restores it on destruction, so after an
// inner reading ends the outer context is current again.
ReadContext::Scope::Scope(ReadContext* context) : previous(gCurrent) { gCurrent = context; }
ReadContext::Scope::~Scope() { gCurrent = previous; }

SourcePlace ReadContext::PlaceOf(const toml::node* node) const {
  SourcePlace place{path, LineOf(node)};
  // A key of an included file names that file.
  if (node && node->source().path && !node->source().path->empty()) place.file = *node->source().path;
  return place;
}

// The error is only recorded and the caller goes on, unlike Fail, which throws.
void ReadContext::Error(const toml::node* node, const std::string& key, const std::string& message) {
  SourcePlace place = PlaceOf(node);
  errors.push_back({place.file, place.line, key, message});
}

int LineOf(const toml::node* node) {
  return node ? static_cast<int>(node->source().begin.line) : 0;
}

// The place is computed now; Guarded later catches the Failure and records it.
void Fail(const toml::node* node, const std::string& key, const std::string& message) {
  throw Failure{ReadContext::Current()->PlaceOf(node), key, message};
}

std::string ExpandedText(const std::string& text, const toml::node* node, const std::string& key,
                         const char* const* keep) {
  ReadContext* c = ReadContext::Current();
  std::string unknown;
  // Names in `keep` are excluded from the expansion, so language placeholders stay in the text.
  std::optional<std::string> expanded = ExpandPlaceholders(text, c->placeholders, &unknown, keep);
  if (expanded) return *expanded;
  // Known names come from a std::set, so they are listed sorted with no duplicates. With names {a,
  // b}, `known` becomes "{a}, {b}".
  std::set<std::string> names;
  for (const auto& entry : c->placeholders) names.insert(entry.first);
  for (const char* const* k = keep; k && *k; ++k) names.insert(*k);
  std::string known;
  for (const std::string& name : names) known += (known.empty() ? "{" : ", {") + name + "}";
  std::string closest = ClosestName(unknown, names);
  c->Error(node, key,
           "unknown placeholder {" + unknown + "}" + (closest.empty() ? "" : " (did you mean {" + closest + "}?)") +
               "; known here: " + known + " and the names given with -D NAME=VALUE");
  // The text is returned as written, so reading goes on with the literal braces in it.
  return text;
}

void CheckFolderVariables(const std::string& text, const toml::node* node, const std::string& key,
                          bool parentAllowed) {
  std::string token = UnknownFolderVariable(text, parentAllowed);
  // An empty token means every folder variable in the text is known.
  if (token.empty()) return;
  std::vector<std::string> names;
  for (const char* name : kFolderVariableNames) names.push_back(name);
  std::string closest = ClosestName(token, names);
  ReadContext::Current()->Error(
      node, key,
      "unknown folder variable " + token + (closest.empty() ? "" : " (did you mean " + closest + "?)") +
          "; the engine knows " + FolderVariableNames());
}

// table_ is a reference: the toml::table must outlive this Table and every Table taken from it.
Table::Table(const toml::table& table, std::string path) : table_(table), path_(std::move(path)) {}

const toml::node* Table::Node(const std::string& key) {
  // The key counts as asked for even when absent, so an optional key left out is still a valid
  // name for RejectUnknownKeys to suggest.
  known_.insert(key);
  const toml::node* n = table_.get(key);
  ReadContext* c = ReadContext::Current();
  // Places are stored under the full key path, such as "parent.key".
  if (n && c->places) (*c->places)[KeyPath(key)] = c->PlaceOf(n);
  return n;
}

std::string Table::String(const std::string& key, const std::string& fallback, const char* const* keep) {
  const toml::node* n = Node(key);
  if (!n) return fallback;
  if (!n->is_string()) {
    ReadContext::Current()->Error(n, KeyPath(key), "must be a text");
    return fallback;
  }
  return ExpandedText(n->as_string()->get(), n, KeyPath(key), keep);
}

bool Table::Bool(const std::string& key, bool fallback) {
  const toml::node* n = Node(key);
  if (!n) return fallback;
  if (!n->is_boolean()) {
    ReadContext::Current()->Error(n, KeyPath(key), "must be true or false");
    return fallback;
  }
  return n->as_boolean()->get();
}

int64_t Table::Integer(const std::string& key, int64_t fallback, int64_t low, int64_t high) {
  const toml::node* n = Node(key);
  if (!n) return fallback;
  if (!n->is_integer()) {
    ReadContext::Current()->Error(n, KeyPath(key), "must be a whole number");
    return fallback;
  }
  int64_t v = n->as_integer()->get();
  // The range is inclusive. With low 1 and high 10, a value of 0 or 11 is reported and the
  // fallback returned; the fallback itself is not range-checked.
  if (v < low || v > high) {
    ReadContext::Current()->Error(n, KeyPath(key),
                                  "must lie between " + std::to_string(low) + " and " + std::to_string(high));
    return fallback;
  }
  return v;
}

std::vector<std::string> Table::Strings(const std::string& key) {
  std::vector<std::string> out;
  const toml::node* n = Node(key);
  if (!n) return out;
  const toml::array* a = n->as_array();
  // A non-list value yields an empty list. A non-text item is reported and skipped, and the other
  // items are kept.
  if (!a) {
    ReadContext::Current()->Error(n, KeyPath(key), "must be a list of texts");
    return out;
  }
  for (const toml::node& item : *a) {
    if (!item.is_string()) {
      ReadContext::Current()->Error(&item, KeyPath(key), "must be a list of texts");
      continue;
    }
    out.push_back(ExpandedText(item.as_string()->get(), &item, KeyPath(key)));
  }
  return out;
}

std::optional<Table> Table::SubTable(const std::string& key) {
  const toml::node* n = Node(key);
  if (!n) return std::nullopt;
  if (!n->is_table()) {
    ReadContext::Current()->Error(n, KeyPath(key), "must be a table");
    return std::nullopt;
  }
  // The sub-table gets this key's path as its prefix, so its keys are reported as "key.subkey".
  return Table(*n->as_table(), KeyPath(key));
}

// Must run after every getter of this table, since known_ holds only the keys asked for so far.
void Table::RejectUnknownKeys() const {
  for (const auto& [k, v] : table_) {
    std::string key(k.str());
    if (known_.count(key)) continue;
    std::string closest = ClosestName(key, known_);
    std::string hint;
    if (!closest.empty()) {
      hint = " (did you mean " + Quoted(closest) + "?)";
    } else {
      // With no close match, every known key is listed in sorted order. For example, known {name,
      // version} gives "unknown key (valid: name, version)". With no known keys there is no hint
      // at all.
      for (const std::string& name : known_) hint += (hint.empty() ? " (valid: " : ", ") + name;
      if (!hint.empty()) hint += ")";
    }
    ReadContext::Current()->Error(&v, KeyPath(key), "unknown key" + hint);
  }
}

}  // namespace lading::authoring
