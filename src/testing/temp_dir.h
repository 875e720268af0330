#pragma once

// Test-only helpers. The namespace is not `testing`, which GoogleTest owns.

#include <string>
#include <vector>

namespace testsupport {

// A fresh private directory, removed with everything in it on destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path joined with a relative name.
  std::string Join(const std::string& relative) const;
  // Writes a file below the directory, creating parent directories; returns its path.
  std::string WriteFile(const std::string& relative, const std::string& content) const;

 private:
  std::string path_;
};

// Reads a whole file; fails the current test when it cannot.
std::string ReadFileOrFail(const std::string& path);

}  // namespace testsupport
