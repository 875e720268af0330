#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/dirs.h"

namespace platform {

namespace {

// The home directory of the user's line in /etc/passwd, empty when there is none. The file is
// read directly: getpwuid goes through the name-service modules, which the C library loads at run
// time and a statically linked executable cannot.
std::string PasswdHome(uid_t uid) {
  std::FILE* file = std::fopen("/etc/passwd", "re");
  if (file == nullptr) {
    return {};
  }
  std::string home;
  passwd entry{};
  passwd* found = nullptr;
  char buffer[4096];
  while (::fgetpwent_r(file, &entry, buffer, sizeof buffer, &found) == 0) {
    if (found->pw_uid == uid) {
      home = found->pw_dir == nullptr ? "" : found->pw_dir;
      break;
    }
  }
  std::fclose(file);
  return home;
}

}  // namespace

std::string GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

base::Result<std::string> HomeDir() {
  if (std::string home = GetEnv("HOME"); !home.empty()) {
    return home;
  }
  if (std::string home = PasswdHome(::getuid()); !home.empty()) {
    return home;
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
