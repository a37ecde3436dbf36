// lading: makes setup programs (build) and looks into them (inspect, verify, extract).
#include <CLI/CLI.hpp>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/embedded_images.h"
#include "platform/platform.h"

#ifndef LADING_VERSION
// The version printed by --version when the build gives none.
#define LADING_VERSION "0.0.0"
#endif

namespace {

// One line per built-in image: its size and CRC-32, so that a publisher can tell which
// engine a lading carries (the same figures as `crc32 engine.exe` on the engine it was made with).
std::string DescribeImage(const char* name, lading::cli::EmbeddedImage image) {
  // A null image means this lading carries no such file, so the line says where one is looked for
  // instead.
  if (!image.bytes) return std::string(name) + ": not built in (found with --engine or beside lading)\n";
  char line[160];
  // zlib's crc32 started from 0 gives the standard CRC-32 of the whole image, the figure a crc32
  // tool prints for the same file.
  unsigned long crc = crc32(0L, image.bytes, static_cast<uInt>(image.size));
  std::snprintf(line, sizeof line, "%s: built in, %zu bytes, CRC-32 %08lx\n", name, image.size, crc);
  return line;
}

}  // namespace

int main(int argc, char** givenArgv) {
  // Every path inside the tool is UTF-8; on Windows only the wide command line has them so.
  std::vector<std::string> arguments = lading::authoring::Utf8Arguments(argc, givenArgv);
  // argv points into the strings of `arguments`, which must not change or be resized while argv is
  // in use. The trailing null keeps the usual argv shape.
  std::vector<char*> argv;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  // argc follows the converted list, which replaces the one given by the system.
  argc = static_cast<int>(arguments.size());
  CLI::App app{"lading: builds Windows setup programs and looks into them"};
  // Exactly one of the commands must be named; CLI11 rejects none or several.
  app.require_subcommand(1);
  lading::cli::EmbeddedImage engine = lading::cli::EmbeddedEngine();
  lading::cli::EmbeddedImage uninstaller = lading::cli::EmbeddedUninstaller();
  // The version text holds one line for lading and one for each built-in image, each ending in a
  // newline.
  std::string version = "lading " LADING_VERSION "\n" + DescribeImage("engine.exe", engine) +
                        DescribeImage("uninstaller.exe", uninstaller);
  // Drops the final newline of the last image line, so the text printed by --version does not end
  // in a blank line.
  version.pop_back();
  app.set_version_flag("--version", version);

  // The built-in images ride along in the build options, so that RunBuild can use them when no
  // engine folder is named.
  lading::cli::BuildOptions build;
  build.embeddedEngine = engine.bytes;
  build.embeddedEngineSize = engine.size;
  build.embeddedUninstaller = uninstaller.bytes;
  build.embeddedUninstallerSize = uninstaller.size;
  CLI::App* buildCommand = app.add_subcommand("build", "make setup.exe from a project file");
  buildCommand->add_option("project", build.projectPath, "the project file (TOML)")->required();
  buildCommand->add_option("-o,--output", build.outputPath, "the setup program to write (setup.exe)");
  buildCommand->add_option("--engine", build.engineFolder,
                           "folder holding engine.exe and uninstaller.exe");
  buildCommand->add_flag("-q,--quiet", build.quiet, "no progress and no summary");
  buildCommand->add_option("--sign-cert", build.signing.certificate,
                           "sign the setup and uninstaller: certificate (chain) file");
  buildCommand->add_option("--sign-key", build.signing.key, "the certificate's private key file");
  buildCommand->add_option("--sign-pkcs12", build.signing.pkcs12,
                           "or sign with a PKCS#12 file (password in $LADING_SIGN_PASSWORD)");
  buildCommand->add_option("--sign-timestamp", build.signing.timestampUrl,
                           "RFC 3161 time-stamping URL for the signatures");

  lading::cli::ReadOptions read;
  // One help text shared by the three reading commands, which all fill the same ReadOptions.
  const char codePageHelp[] = "Windows code page of the package's names and texts (default 1252)";
  CLI::App* inspectCommand = app.add_subcommand("inspect", "list the records, languages and files");
  inspectCommand->add_option("setup", read.setupPath, "a setup program")->required();
  inspectCommand->add_flag("--texts", read.showTexts, "also list every text with its key");
  inspectCommand->add_option("--code-page", read.codePage, codePageHelp);

  CLI::App* verifyCommand = app.add_subcommand("verify", "check every stored file and data file");
  verifyCommand->add_option("setup", read.setupPath, "a setup program")->required();
  verifyCommand->add_option("--code-page", read.codePage, codePageHelp);
  verifyCommand->add_option("--pieces", read.piecesFolder, "the folder of the download pieces");

  CLI::App* extractCommand = app.add_subcommand("extract", "unpack the files without installing");
  extractCommand->add_option("setup", read.setupPath, "a setup program")->required();
  extractCommand->add_option("-d,--directory", read.directory, "where to put the files")->required();
  extractCommand->add_option("--language", read.language, "language number (default 0)");
  extractCommand->add_option("--code-page", read.codePage, codePageHelp);
  extractCommand->add_option("--pieces", read.piecesFolder, "the folder of the download pieces");

  // On a parse error, --help or --version, CLI11_PARSE returns from main with CLI11's own exit
  // code; only a successful parse reaches the dispatch below.
  CLI11_PARSE(app, argc, argv.data());
  // argv[0] is the converted UTF-8 path, which RunBuild uses to find the folder beside the
  // program.
  if (buildCommand->parsed()) return lading::cli::RunBuild(build, argv[0]);
  if (inspectCommand->parsed()) return lading::cli::RunInspect(read);
  if (verifyCommand->parsed()) return lading::cli::RunVerify(read);
  if (extractCommand->parsed()) return lading::cli::RunExtract(read);
  // Reached only if no known command was parsed; 2 is the usage exit code.
  return 2;
}
