// The command line of lading: its commands and options, and the exit codes it documents.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace lading::cli {
namespace {

// The names UnknownCommand accepts; they must match the subcommands added in RunCommandLine.
const char* const kCommands[] = {"build", "inspect", "verify", "extract"};

// A first word that names no command: "version" and "help" are options here, the rest is
// listed. Empty when the word is a command or an option.
std::string UnknownCommand(const std::string& word) {
  // Empty words and words starting with "-" are left for CLI11 to judge, so "--help" and
  // "--version" still work.
  if (word.empty() || word[0] == '-') return "";
  for (const char* c : kCommands)
    if (word == c) return "";
  std::string message = "unknown command \"" + word + "\"";
  // "lading version" is answered with "did you mean lading --version?", because here they are
  // options, not commands.
  if (word == "version" || word == "help") return message + "; did you mean lading --" + word + "?";
  return message + " (the commands are build, inspect, verify and extract; see lading --help)";
}

// Gives a command its -q and -v flags. RunCommandLine checks afterwards that both are not given
// together.
void AddLoudness(CLI::App* command, Loudness* loudness) {
  command->add_flag("-q,--quiet", loudness->quiet, "print nothing but errors");
  command->add_flag("-v,--verbose", loudness->verbose, "also name each file as it is handled");
}

}  // namespace

// `build` comes by value with the built-in image fields already filled, and the parser fills in
// the rest.
int RunCommandLine(const std::vector<std::string>& arguments, const std::string& versionText,
                   BuildOptions build) {
  // The first word is checked before CLI11 sees it, so that a mistyped command gets lading's own
  // message and exit code 2.
  if (arguments.size() > 1) {
    std::string unknown = UnknownCommand(arguments[1]);
    if (!unknown.empty()) {
      std::fprintf(stderr, "lading: %s\n", unknown.c_str());
      return kExitUsage;
    }
  }
  // The usage lines name the program "lading", whatever path it was started by.
  CLI::App app{"lading: builds Windows setup programs and looks into them", "lading"};
  // Exactly one command must be given.
  app.require_subcommand(1);
  app.set_version_flag("--version", versionText);
  app.footer("Exit codes: 0 done, 1 the project or the setup program is wrong or cannot be read "
             "or written, 2 the command line is wrong.");

  CLI::App* buildCommand = app.add_subcommand("build", "make setup.exe from a project file");
  buildCommand->add_option("project", build.projectPath, "the project file (TOML)")->required();
  buildCommand->add_option("-o,--output", build.outputPath,
                           "the setup program to write (default: [output] file of the project, else setup.exe)");
  buildCommand->add_option("-D,--define", build.defines, "NAME=VALUE: {NAME} in the project's texts stands for VALUE")
      ->allow_extra_args(false);
  buildCommand->add_flag("--strict", build.strict, "warnings, such as texts that fall back to another language, are errors");
  buildCommand->add_option("--engine", build.engineFolder,
                           "folder holding engine.exe and uninstaller.exe");
  AddLoudness(buildCommand, &build.loudness);
  buildCommand->add_option("--sign-cert", build.signing.certificate,
                           "sign the setup and uninstaller: certificate (chain) file");
  buildCommand->add_option("--sign-key", build.signing.key, "the certificate's private key file");
  buildCommand->add_option("--sign-pkcs12", build.signing.pkcs12,
                           "or sign with a PKCS#12 file (password in $LADING_SIGN_PASSWORD)");
  buildCommand->add_option("--sign-timestamp", build.signing.timestampUrl,
                           "RFC 3161 time-stamping URL for the signatures");

  ReadOptions read;
  const char codePageHelp[] = "Windows code page of the package's names and texts (default 1252)";
  CLI::App* inspectCommand = app.add_subcommand("inspect", "list the records, languages and files");
  inspectCommand->add_option("setup", read.setupPath, "a setup program")->required();
  inspectCommand->add_flag("--texts", read.showTexts, "also list every text with its key");
  inspectCommand->add_option("--code-page", read.codePage, codePageHelp);
  AddLoudness(inspectCommand, &read.loudness);

  CLI::App* verifyCommand = app.add_subcommand("verify", "check every stored file and data file");
  verifyCommand->add_option("setup", read.setupPath, "a setup program")->required();
  verifyCommand->add_option("--code-page", read.codePage, codePageHelp);
  verifyCommand->add_option("--pieces", read.piecesFolder, "the folder of the download pieces");
  AddLoudness(verifyCommand, &read.loudness);

  CLI::App* extractCommand = app.add_subcommand("extract", "unpack the files without installing");
  extractCommand->add_option("setup", read.setupPath, "a setup program")->required();
  extractCommand->add_option("-d,--directory", read.directory, "where to put the files")->required();
  extractCommand->add_option("--language", read.language, "language number (default 0)");
  extractCommand->add_option("--code-page", read.codePage, codePageHelp);
  extractCommand->add_option("--pieces", read.piecesFolder, "the folder of the download pieces");
  AddLoudness(extractCommand, &read.loudness);

  // CLI11 needs C-style pointers; they point into `arguments`, which outlives the parse.
  std::vector<const char*> argv;
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  try {
    app.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::Success& e) {
    return app.exit(e);  // --help and --version: printed, exit code 0
  } catch (const CLI::ParseError& e) {
    // CLI11's own exit codes (105, 106, 109, ...) are no part of lading's: every mistake on the
    // command line is 2.
    std::fprintf(stderr, "lading: %s\nRun lading --help for the commands and their options.\n", e.what());
    return kExitUsage;
  }
  // Only the parsed command's flags are checked. The three reading commands share one ReadOptions,
  // so their Loudness is the same object.
  const Loudness& given = buildCommand->parsed() ? build.loudness : read.loudness;
  if (given.quiet && given.verbose) {
    std::fprintf(stderr, "lading: --quiet and --verbose exclude each other\n");
    return kExitUsage;
  }
  // The program path is passed to RunBuild, which uses it to look for engine.exe beside lading.
  const char* program = arguments.empty() ? "lading" : arguments[0].c_str();
  if (buildCommand->parsed()) return RunBuild(build, program);
  if (inspectCommand->parsed()) return RunInspect(read);
  if (verifyCommand->parsed()) return RunVerify(read);
  // Extract is left by elimination: the parse succeeded and exactly one command is required.
  return RunExtract(read);
}

}  // namespace lading::cli
