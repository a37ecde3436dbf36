// The few things the authoring tool asks of the operating system that the C++ standard
// library does not offer. platform_posix.cpp and platform_win32.cpp implement them; CMake
// compiles the one for the target.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace lading::authoring {

// This process's number, to make temporary file names that a second build running at the
// same time does not use.
uint32_t ProcessNumber();

// True when the standard error stream goes to a terminal (or console) a person watches, so
// that a progress line that rewrites itself is worth printing.
bool ErrorStreamIsTerminal();

// The running program's own file; `argv0` is the fallback where the system cannot say.
std::filesystem::path ProgramFile(const char* argv0);

// The command-line arguments as UTF-8, the encoding every path in the tool is kept in. On
// Windows `argv` holds the ANSI code page's bytes, which cannot carry every file name; the
// wide command line can.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Runs a program (arguments[0], looked up on PATH) with the other arguments, each passed as
// one argument whatever it holds, and waits for it; its standard output is discarded, its
// error output is ours. Its exit code, or -1 when it could not be started.
int RunProgram(const std::vector<std::string>& arguments);

}  // namespace lading::authoring
