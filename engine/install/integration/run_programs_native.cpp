// Native stand-ins: nothing is started; each call is recorded for the tests.
#include "install/integration/run_programs.h"
#include "install/integration/run_programs_native.h"

#include "platform/text.h"

namespace lading {
namespace {

char gRecord[4096];

void Note(const char* kind, const char* path, const char* tail) {
  AppendText(gRecord, kind, sizeof gRecord);
  AppendText(gRecord, path, sizeof gRecord);
  AppendText(gRecord, tail, sizeof gRecord);
}

}  // namespace

const char* RunRecord() { return gRecord; }
void ForgetRunRecord() { gRecord[0] = 0; }

bool RunProgram(const char* program, const char* arguments, bool wait) {
  Note("run ", program, "|");
  Note(arguments, wait ? "|wait" : "|nowait", "\n");
  return true;
}

void DeleteRunFile(const char* path) { Note("delete ", path, "\n"); }

}  // namespace lading
