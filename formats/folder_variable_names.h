// The folder variables of package texts ("#Program Files#"), in the order of the engine's
// FolderToken values from 1 on: the engine expands them, the authoring tool refuses a text
// that names any other.
#pragma once

namespace lading {

constexpr const char* kFolderVariableNames[] = {
    "#Windows#",       "#System#",  "#TempDir#",          "#CommonFiles#", "#Program Files#",
    "#MyDocuments#",   "#AppData#", "#LocalAppData#",     "#AllUsersAppData#",
    "#UserDir#",       "#AllUsersDir#", "#InstallDir#",   "#SourceDir#",   "#Date#"};

}  // namespace lading
