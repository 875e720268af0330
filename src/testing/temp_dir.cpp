/*
 * Gives a test its own temporary directory: the constructor creates and resolves it, Join and
 * WriteFile build on path_, and the destructor removes the tree.
 */
#include "testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/dirs.h"
#include "platform/files.h"

namespace testsupport {

TempDir::TempDir() {
  auto dir = platform::MakePrivateTempDir("tavrin-test-");
  if (!dir) {
    ADD_FAILURE() << dir.error().message();
    return;
  }
  // Resolve symbolic links (a TMPDIR under /var on some systems) so that paths compare equal
  // with what git prints.
  std::error_code code;
  path_ = std::filesystem::canonical(*dir, code).string();
  if (code) {
    // On error canonical() leaves an empty path, so the unresolved name is kept; otherwise the
    // destructor would skip the removal.
    path_ = *dir;
  }
}

TempDir::~TempDir() {
  // Empty when the directory could not be created.
  if (!path_.empty()) {
    (void)platform::RemoveAll(path_);
  }
}

std::string TempDir::Join(const std::string& relative) const {
  return (std::filesystem::path(path_) / relative).string();
}

std::string TempDir::WriteFile(const std::string& relative, const std::string& content) const {
  std::string path = Join(relative);
  const std::string parent = std::filesystem::path(path).parent_path().string();
  if (auto made = platform::CreateDirectories(parent); !made) {
    ADD_FAILURE() << made.error().message();
  }
  // ADD_FAILURE does not stop the test, so the path is returned even after a failed write.
  if (auto written = platform::AtomicReplace(path, content); !written) {
    ADD_FAILURE() << written.error().message();
  }
  return path;
}

std::string ReadFileOrFail(const std::string& path) {
  auto content = platform::ReadFile(path);
  if (!content) {
    ADD_FAILURE() << content.error().message();
    return {};
  }
  return *content;
}

}  // namespace testsupport
