/*
 * Reads a project file, takes engine.exe and uninstaller.exe from the test program folder as the
 * build's images, and builds the setup in memory; BuildProjectInto then writes it to disk.
 */
#include "project_build.h"

#include <gtest/gtest.h>

#include <variant>

#include "builder/build_package.h"
#include "file_test_support.h"
#include "project/project_file.h"
#include "test_support.h"

namespace lading_test {

bool BuildProject(const std::string& projectPath, lading::writer::SetupFile* setup) {
  lading::authoring::ProjectResult read = lading::authoring::ReadProjectFile(projectPath);
  // ADD_FAILURE records the project's error without ending the test, so the caller gets false and
  // decides itself.
  if (auto* e = std::get_if<lading::authoring::ProjectError>(&read)) {
    ADD_FAILURE() << e->Describe();
    return false;
  }
  const auto& project = std::get<lading::authoring::Project>(read);
  lading::authoring::BuildInputs inputs;
  std::string engine = ReadWholeText(ProgramFolder() + "engine.exe");
  inputs.engineImage.assign(engine.begin(), engine.end());
  std::string uninstaller = ReadWholeText(ProgramFolder() + "uninstaller.exe");
  inputs.uninstallerImage.assign(uninstaller.begin(), uninstaller.end());
  *setup = lading::authoring::BuildSetup(project, inputs, nullptr);
  return true;
}

std::string BuildProjectInto(const std::string& projectPath, const std::string& setupPath) {
  lading::writer::SetupFile setup;
  // On a refused project nothing is written and "" is returned.
  if (!BuildProject(projectPath, &setup)) return "";
  lading::authoring::WriteSetupFiles(setup, setupPath);
  return setupPath;
}

}  // namespace lading_test
