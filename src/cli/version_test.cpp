/*
 * Checks the choice of version and its display form with literal pairs, then the version compiled
 * into this build.
 */
#include "cli/version.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

TEST(Version, PrefersTheBuildConstantAndTidiesTheModuleVersion) {
  struct Case {
    std::string constant, module, shown;
  };
  // The constant wins even when it is "(devel)", so that row shows "dev" although the module
  // version is "v1".
  const std::vector<Case> cases = {
      {"1.0.0", "", "1.0.0"},  {"1.0.0", "v9.9.9", "1.0.0"},
      {"", "v2.3.4", "2.3.4"}, {"", "(devel)", "dev"},
      {"", "", "dev"},         {"(devel)", "v1", "dev"},
      {"v1.2.3", "", "1.2.3"}, {"vv1", "", "v1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(displayedVersion(c.constant, c.module), c.shown) << c.constant << "|" << c.module;
  }
  // The prefix survives here because only displayedVersion removes it.
  EXPECT_EQ(resolveVersion("", "v2.3.4"), "v2.3.4");
}

TEST(Version, ThisBuildShowsItsConfiguredVersion) {
  EXPECT_EQ(displayedVersion(), "1.0.0");
}

}  // namespace
}  // namespace cli
