/*
 * Covers the way from a home directory to a loaded Config: building the path, lookup failures, the
 * defaults for a missing file, and the wording and causes of read and parse errors. HomeAt
 * replaces the real home lookup and temporary directories hold the files, so the user's own
 * configuration is not touched.
 */
#include <gtest/gtest.h>

#include <string>

#include "config/config.h"
#include "testing/temp_dir.h"

namespace config {
namespace {

HomeDirLookup HomeAt(const std::string& dir) {
  // Copies dir into the closure, because the returned lookup outlives the reference, which may be
  // bound to a temporary.
  return [dir]() -> base::Result<std::string> { return dir; };
}

TEST(ConfigPath, JoinsTheTrimmedHomeWithTheConfigFile) {
  base::Result<std::string> path = PathFromHome(" /home/ada \n");
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(*path, "/home/ada/.config/tavrin/config.yml");

  base::Result<std::string> from_lookup = Path(HomeAt("/home/bo"));
  ASSERT_TRUE(from_lookup) << from_lookup.error().message();
  EXPECT_EQ(*from_lookup, "/home/bo/.config/tavrin/config.yml");
}

TEST(ConfigPath, FailsWithoutAHomeDirectory) {
  base::Result<std::string> blank = Path(HomeAt("  "));
  ASSERT_FALSE(blank);
  EXPECT_EQ(blank.error().message(), "config path: home directory is empty");

  const base::Error cause("no home");
  base::Result<std::string> failed =
      Path([&cause]() -> base::Result<std::string> { return cause; });
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(), "config path: resolve user home: no home");
  EXPECT_TRUE(base::Is(failed.error(), cause));

  // Load must give the same message as Path did, with no prefix of its own.
  base::Result<Config> load = Load([&cause]() -> base::Result<std::string> { return cause; });
  ASSERT_FALSE(load);
  EXPECT_EQ(load.error().message(), "config path: resolve user home: no home");
}

TEST(ConfigLoad, MissingFileGivesTheDefaults) {
  testsupport::TempDir home;
  base::Result<Config> config = Load(HomeAt(home.path()));
  ASSERT_TRUE(config) << config.error().message();
  EXPECT_EQ(*config, Default());
}

TEST(ConfigLoad, ReadsTheFileBelowHome) {
  testsupport::TempDir home;
  // This must be the path that PathFromHome appends; with any other, Load would find no file and
  // return the "24h" default.
  home.WriteFile(".config/tavrin/config.yml", "display:\n  clock_format: 12h\n");
  base::Result<Config> config = Load(HomeAt(home.path()));
  ASSERT_TRUE(config) << config.error().message();
  EXPECT_EQ(config->Display.ClockFormat, "12h");
}

TEST(ConfigLoadFile, WrapsAParseErrorWithThePath) {
  testsupport::TempDir dir;
  // Repeating a key passes as YAML syntax and fails in the strict check, so the bare message
  // becomes the single cause.
  const std::string path = dir.WriteFile("config.yml", "author:\nauthor:\n");
  base::Result<Config> config = LoadFile(path);
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error().message(),
            "config: parse " + path + ": duplicate config key \"author\"");
  ASSERT_EQ(config.error().causes().size(), 1u);
  EXPECT_EQ(config.error().causes()[0].message(), "duplicate config key \"author\"");
}

TEST(ConfigLoadFile, ReportsAnUnreadableFile) {
  testsupport::TempDir dir;
  // A directory exists but cannot be read as a file, so this failure must not fall back to the
  // defaults as a missing file does.
  base::Result<Config> config = LoadFile(dir.path());
  ASSERT_FALSE(config);
  EXPECT_TRUE(config.error().message().starts_with("config: read " + dir.path() + ": "))
      << config.error().message();
  EXPECT_TRUE(base::HasCode(config.error(), std::errc::is_a_directory));
}

TEST(ConfigLoadFile, RefusesABlankPath) {
  base::Result<Config> config = LoadFile(" \t");
  ASSERT_FALSE(config);
  EXPECT_EQ(config.error().message(), "config: path is empty");
}

}  // namespace
}  // namespace config
