// In-process installations of real setup programs: gState with its own buffers, the package
// loaded from a setup file by LoadPackage, and the installation driven step by step or whole,
// for tests that look between the steps or make single calls fail.
#pragma once

#include <gtest/gtest.h>
#include <string.h>

#include "package/package.h"
#include "core/install_state.h"
#include "startup/windows_version.h"
#include "install/replacement/deferred_work_files.h"

namespace lading_test {

class LoadedPackage : public ::testing::Test {
 protected:
  void SetUp() override { saved_ = lading::gState; }
  void TearDown() override {
    Unload();
    lading::gState = saved_;
  }

 public:  // also for the fault walks, which run outside the test's own scope
  // A fresh gState as the engine's start-up leaves it, with `setup` as the setup file; then
  // LoadPackage.
  bool Load(const std::string& setup) {
    Unload();
    lading::ResetInstallState(&lading::gState);
    memset(buffers_, 0, sizeof buffers_);
    memset(workPath_, 0, sizeof workPath_);
    lading::InstallState& s = lading::gState;
    s.sourcePath = buffers_[0];
    s.packagePath = buffers_[1];
    s.installFolder = buffers_[2];
    s.scratchPath = buffers_[3];
    s.currentFilePath = buffers_[4];
    s.uninstallerPath = buffers_[5];
    s.uninstallerFolder = buffers_[6];
    s.workPath = workPath_;
    lading::WindowsVersion v = lading::DetectWindowsVersion();
    s.osClass = v.osClass;
    s.ntFamily = v.ntFamily;
    strcpy(s.sourcePath, setup.c_str());
    loaded_ = lading::LoadPackage();
    return loaded_;
  }
  void Unload() {
    lading::ReleaseAllDeferredWorkFiles();
    lading::CloseFile(&lading::gState.sourceFile);
    if (loaded_) lading::FreePackage();
    loaded_ = false;
  }

 private:
  lading::InstallState saved_;
  char buffers_[7][260];
  char workPath_[520];
  bool loaded_ = false;
};

}  // namespace lading_test
