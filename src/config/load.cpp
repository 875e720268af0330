/*
 * Finds the config file and turns it into a Config. Load asks the injected lookup for the home
 * directory, Path and PathFromHome build the file's path from it, and LoadFile reads that path and
 * hands the contents to Parse. A missing file is the one read failure that yields the defaults
 * instead of an error.
 */
#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "base/strings.h"
#include "config/config.h"
#include "platform/files.h"

namespace config {

base::Result<std::string> PathFromHome(std::string_view home) {
  const std::string_view dir = base::TrimSpace(home);
  // Tested after trimming, because a blank home would otherwise give the relative path
  // .config/tavrin/config.yml.
  if (dir.empty()) {
    return base::Error("config path: home directory is empty");
  }
  return (std::filesystem::path(dir) / ".config" / "tavrin" / "config.yml").string();
}

base::Result<std::string> Path(const HomeDirLookup& home) {
  base::Result<std::string> dir = home();
  if (!dir) {
    return base::Error::WithCauses("config path: resolve user home: " + dir.error().message(),
                                   {dir.error()});
  }
  return PathFromHome(*dir);
}

base::Result<Config> LoadFile(const std::string& path) {
  if (base::IsBlank(path)) {
    return base::Error("config: path is empty");
  }
  base::Result<std::string> contents = platform::ReadFile(path);
  if (!contents) {
    // No file yet is the normal state before the first `config edit`: every setting defaults.
    if (base::HasCode(contents.error(), std::errc::no_such_file_or_directory)) {
      return Default();
    }
    return base::Error::WithCauses(
        fmt::format("config: read {}: {}", path, contents.error().message()), {contents.error()});
  }
  base::Result<Config> config = Parse(*contents);
  if (!config) {
    return base::Error::WithCauses(
        fmt::format("config: parse {}: {}", path, config.error().message()), {config.error()});
  }
  return config;
}

base::Result<Config> Load(const HomeDirLookup& home) {
  base::Result<std::string> path = Path(home);
  if (!path) {
    // Path's message already begins with "config path: ", so it is passed on without another
    // prefix.
    return path.error();
  }
  return LoadFile(*path);
}

}  // namespace config
