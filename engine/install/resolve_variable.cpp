// Values of folder variables. Only the tokens that need no Windows lookup are resolved here so
// far (#InstallDir#, #SourceDir#, unknown tokens); the system folders come with their lookups.
#include "install/folder_variables.h"

#include "platform/text.h"
#include "startup/install_state.h"

namespace lading {

void ResolveVariable(char* buffer) {
  if (EqualNoCase(buffer, "#InstallDir#")) {
    CopyText(buffer, gState.installFolder ? gState.installFolder : "", kPathCapacity);
    RemoveBackslash(buffer);
    return;
  }
  if (EqualNoCase(buffer, "#SourceDir#")) {
    CopyText(buffer, gState.sourcePath ? gState.sourcePath : "", kPathCapacity);
    char* cut = const_cast<char*>(FindLast(buffer, '\\'));
    if (cut) *cut = 0;
    return;
  }
  buffer[0] = 0;
}

}  // namespace lading
