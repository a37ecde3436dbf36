// What an installation wrote into its uninstaller, read back by the uninstaller's own reader:
// whether the log reads as whole, how many installations' groups it holds, and the paths its
// file records name.
#pragma once

#include <string>
#include <vector>

#include "../unit/file_test_support.h"
#include "record_paths.h"
#include "uninstall_data.h"

namespace lading_test {

struct LogReadBack {
  lading::LogState state = lading::LogState::Invalid;
  lading::u32 groups = 0;
  std::vector<std::string> paths;  // newest installation first, in record order
};

inline void CollectRecordedPath(void* context, const lading::FileRecord& record) {
  auto* read = static_cast<std::pair<std::string, std::vector<std::string>*>*>(context);
  char folder[260], path[260];
  bool resolved = lading::ResolveRecordFolder(read->first.c_str(), record.folder, folder, 260) &&
                  lading::JoinRecordPath(folder, record.name, path, 260);
  read->second->push_back(resolved ? path : "<unresolved>");
}

// Reads the uninstaller file at `path`; its records are resolved against `ownFolder` (with
// its final "\").
inline LogReadBack ReadLogBack(const std::string& path, const std::string& ownFolder) {
  LogReadBack result;
  std::string bytes = FileContents(path);
  lading::UninstallLog log = {};
  result.state = lading::ReadUninstallLog(reinterpret_cast<const lading::u8*>(bytes.data()),
                                          static_cast<lading::u32>(bytes.size()), &log);
  if (result.state != lading::LogState::Readable) return result;
  result.groups = log.groupCount;
  std::pair<std::string, std::vector<std::string>*> context{ownFolder, &result.paths};
  lading::ForEachFileRecordNewestFirst(log, CollectRecordedPath, &context);
  return result;
}

}  // namespace lading_test
