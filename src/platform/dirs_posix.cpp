#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dirs.h"

namespace platform {

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

base::Result<std::string> HomeDir() {
  if (std::string home = GetEnv("HOME"); !home.empty()) {
    return home;
  }
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return std::string(entry->pw_dir);
  }
  return base::Error("home directory: $HOME is not set and the user has no home directory");
}

std::string TempDir() {
  std::string dir = GetEnv("TMPDIR");
  return dir.empty() ? "/tmp" : dir;
}

base::Result<std::string> MakePrivateTempDir(const std::string& prefix) {
  // mkdtemp creates the directory with mode 0700 and an unpredictable name.
  std::string pattern = (std::filesystem::path(TempDir()) / (prefix + "XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    const std::error_code code(errno, std::generic_category());
    return base::Error::FromCode("mkdtemp " + pattern + ": " + code.message(), code);
  }
  return pattern;
}

base::Status RemoveAll(const std::string& path) {
  std::error_code code;
  std::filesystem::remove_all(path, code);
  if (code) {
    return base::Error::FromCode("remove " + path + ": " + code.message(), code);
  }
  return {};
}

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

}  // namespace platform
