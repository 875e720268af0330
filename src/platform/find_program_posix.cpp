#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "base/strings.h"
#include "platform/find_program.h"

namespace platform {

namespace {

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

base::Result<std::string> FindProgram(std::string_view name, std::string_view search_path) {
  const std::string program(name);
  if (program.empty()) {
    return base::Error("\"\": executable file not found in $PATH");
  }
  if (program.find('/') != std::string::npos) {
    if (IsExecutableFile(program)) {
      return program;
    }
    return base::Error(program + ": not an executable file");
  }
  for (const std::string_view dir : base::Split(search_path, ":")) {
    // An empty entry means the current directory to a shell; a program found there only by
    // accident of where tavrin runs is not one the user named, so such entries are skipped.
    if (dir.empty()) {
      continue;
    }
    const std::string candidate = (std::filesystem::path(dir) / program).string();
    if (IsExecutableFile(candidate)) {
      return candidate;
    }
  }
  return base::Error(program + ": executable file not found in $PATH");
}

}  // namespace platform
