// Helpers of the installation tests under Wine: files with given contents, a file held by the
// file_locker program, the dialog_answerer program pressing a message-box button, and registry
// keys that are removed when the test ends.
#pragma once

#include <windows.h>

#include <string>

#include "file_test_support.h"
#include "test_support.h"

namespace lading_test {

inline std::string ReadText(const std::string& path) { return FileContents(path); }

inline bool WaitForPath(const std::string& path, DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    if (PathExists(path)) return true;
    Sleep(50);
  }
  return false;
}

// file_locker holding `path` open without sharing, as a running program holds its file, until
// the object goes.
class LockedFile {
 public:
  explicit LockedFile(const std::string& path) : path_(path) {
    std::string line = "\"" + ProgramFolder() + "file_locker.exe\" \"" + path + "\" 60";
    started_ = StartProcess(line, &process_) && WaitForPath(path + ".locked", 20000);
  }
  ~LockedFile() { Release(); }
  bool held() const { return started_; }
  void Release() {
    if (!process_.hProcess) return;
    WriteText(path_ + ".release", "x");
    WaitForSingleObject(process_.hProcess, 20000);
    CloseHandle(process_.hProcess);
    CloseHandle(process_.hThread);
    process_ = {};
  }

 private:
  std::string path_;
  PROCESS_INFORMATION process_ = {};
  bool started_ = false;
};

// dialog_answerer waiting for a message box of this process and pressing `button` in it.
class DialogAnswer {
 public:
  DialogAnswer(const std::string& folder, int button, DWORD timeoutMs = 20000)
      : output_(folder + "answer_" + std::to_string(NextNumber()) + ".txt") {
    std::string line = "\"" + ProgramFolder() + "dialog_answerer.exe\" " +
                       std::to_string(GetCurrentProcessId()) + " " + std::to_string(button) +
                       " \"" + output_ + "\" " + std::to_string(timeoutMs);
    StartProcess(line, &process_);
  }
  ~DialogAnswer() { Finish(); }
  // Waits for the answerer; true when it answered a box (false when it saw none).
  bool Finish() {
    if (process_.hProcess) {
      WaitForSingleObject(process_.hProcess, 30000);
      GetExitCodeProcess(process_.hProcess, &code_);
      CloseHandle(process_.hProcess);
      CloseHandle(process_.hThread);
      process_ = {};
    }
    return code_ == 0;
  }
  // The caption and text of the box, one line each.
  std::string Shown() const { return ReadText(output_); }

 private:
  static int NextNumber() {
    static int number = 0;
    return ++number;
  }
  std::string output_;
  PROCESS_INFORMATION process_ = {};
  DWORD code_ = 99;
};

// Reads a REG_SZ or REG_DWORD value as text ("<none>" when missing).
inline std::string RegistryValue(HKEY root, const std::string& key, const char* name) {
  HKEY handle;
  if (RegOpenKeyExA(root, key.c_str(), 0, KEY_READ, &handle) != ERROR_SUCCESS) return "<none>";
  char data[1024] = {};
  DWORD size = sizeof data - 1, type = 0;
  LONG rc = RegQueryValueExA(handle, name, nullptr, &type, reinterpret_cast<BYTE*>(data), &size);
  RegCloseKey(handle);
  if (rc != ERROR_SUCCESS) return "<none>";
  if (type == REG_DWORD) return "dword:" + std::to_string(*reinterpret_cast<DWORD*>(data));
  return std::string(data, size);  // with its terminator when one was stored
}

// Deletes a key (which must have no subkeys) of `root` when the test ends.
class KeyCleanup {
 public:
  KeyCleanup(HKEY root, const std::string& key) : root_(root), key_(key) {}
  ~KeyCleanup() { RegDeleteKeyA(root_, key_.c_str()); }

 private:
  HKEY root_;
  std::string key_;
};

}  // namespace lading_test
