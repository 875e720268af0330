#include "platform/dirs.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

// Sets HOME for one test and puts the previous value back.
class HomeDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* home = std::getenv("HOME")) {
      saved_ = home;
    }
  }
  void TearDown() override {
    if (saved_) {
      ::setenv("HOME", saved_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }

 private:
  std::optional<std::string> saved_;
};

TEST_F(HomeDirTest, IsHOMEWhenSet) {
  ::setenv("HOME", "/somewhere/else", 1);
  base::Result<std::string> home = HomeDir();
  ASSERT_TRUE(home) << home.error().message();
  EXPECT_EQ(*home, "/somewhere/else");
}

// Without HOME the user's line in /etc/passwd decides; the C library's lookup, which this test
// binary may use, is the reference.
TEST_F(HomeDirTest, IsThePasswordFilesEntryWithoutHOME) {
  const passwd* entry = ::getpwuid(::getuid());
  if (entry == nullptr || entry->pw_dir == nullptr || entry->pw_dir[0] == '\0') {
    GTEST_SKIP() << "the user has no password entry with a home directory";
  }
  const std::string expected = entry->pw_dir;
  for (const char* home : {static_cast<const char*>(nullptr), ""}) {
    if (home == nullptr) {
      ::unsetenv("HOME");
    } else {
      ::setenv("HOME", home, 1);
    }
    base::Result<std::string> found = HomeDir();
    ASSERT_TRUE(found) << found.error().message();
    EXPECT_EQ(*found, expected);
  }
}

}  // namespace
}  // namespace platform
