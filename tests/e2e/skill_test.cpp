// `skill install` and `skill uninstall` through the real binary with a temp HOME.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "harness.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileOrFail;
using testsupport::TempDir;

// The document in the source tree, which the binary must write unchanged.
std::string SourceDocument() {
  // The path comes from a macro, so it is fixed when the test is compiled, while the content is
  // read anew at each call.
  return ReadFileOrFail(TAVRIN_SKILL_MD);
}

// googletest builds a new fixture for each test, so a skill installed by one test is not there in
// the next. The static helpers spell out whole output blocks, which lets the tests compare both
// streams exactly.
class SkillCommand : public testing::Test {
 protected:
  // args is taken by value because the command word is inserted at its front. The binary runs in a
  // plain temp directory, so these tests also show that the skill commands need no git repository.
  RunResult Skill(std::vector<std::string> args) {
    args.insert(args.begin(), "skill");
    return tavrin_.Run(args, work_.path());
  }

  std::string File(const std::string& dir) const {
    // The binary prints this path back, so it must be spelled the way the binary builds it, not
    // merely name the same file.
    return tavrin_.home() + "/" + dir + "/SKILL.md";
  }
  std::string Claude() const { return File(".claude/skills/tavrin"); }
  std::string Cursor() const { return File(".cursor/skills/tavrin"); }
  std::string Opencode() const { return File(".config/opencode/skills/tavrin"); }

  static std::string Installed(const std::string& tool, const std::string& path) {
    return "Skill installed\n  tool: " + tool + "\n  path: " + path + "\n";
  }
  static std::string Removed(const std::string& tool, const std::string& path) {
    return "Skill removed\n  tool: " + tool + "\n  path: " + path + "\n";
  }
  static std::string NotInstalled(const std::string& tool) {
    return "Skill not installed\n  tool: " + tool + "\n";
  }
  // This has no "Error" heading because the text appears in two forms: as a block of its own, and
  // after "claude: " in the summary of `install all`.
  static std::string AlreadyExists(const std::string& path) {
    return "skill: SKILL.md already exists at " + path + "; run with --force to overwrite";
  }

  Tavrin tavrin_;
  TempDir work_;
};

TEST_F(SkillCommand, InstallRefusesAnExistingFileUnlessForced) {
  const RunResult first = Skill({"install", "claude"});
  EXPECT_EQ(first.err, "");
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.out, Installed("claude", Claude()));
  EXPECT_EQ(ReadFileOrFail(Claude()), SourceDocument());

  { std::ofstream(Claude(), std::ios::binary) << "edited by hand\n"; }
  // The stream above is a temporary that closes at the end of its statement, so the edit is on
  // disk before the binary starts.
  const RunResult again = Skill({"install", "claude"});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, "");
  EXPECT_EQ(again.err, "Error\n  " + AlreadyExists(Claude()) + "\n");
  // A refused install must leave the user's edit as it was, not just report the error.
  EXPECT_EQ(ReadFileOrFail(Claude()), "edited by hand\n");

  const RunResult forced = Skill({"install", "--force", "claude"});
  EXPECT_EQ(forced.err, "");
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(forced.out, Installed("claude", Claude()));
  EXPECT_EQ(ReadFileOrFail(Claude()), SourceDocument());
}

TEST_F(SkillCommand, UninstallReportsWhetherThereWasAFile) {
  ASSERT_EQ(Skill({"install", "opencode"}).status, 0);

  const RunResult removed = Skill({"uninstall", "opencode"});
  EXPECT_EQ(removed.err, "");
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.out, Removed("opencode", Opencode()));
  // The emptied tool folder goes; the agent's own folders stay.
  EXPECT_FALSE(fs::exists(tavrin_.home() + "/.config/opencode/skills/tavrin"));
  // Only the last folder of the path may go, since the parent can hold skills of other tools.
  EXPECT_TRUE(fs::is_directory(tavrin_.home() + "/.config/opencode/skills"));

  // Uninstalling what is not there counts as success: status 0, with the notice on standard
  // output.
  const RunResult absent = Skill({"uninstall", "opencode"});
  EXPECT_EQ(absent.err, "");
  EXPECT_EQ(absent.status, 0);
  EXPECT_EQ(absent.out, NotInstalled("opencode"));
}

// The tool folder may be removed only when it is empty. Here SKILL.md goes, but the user's own
// file keeps the folder alive, and the report is the same as for a full removal.
TEST_F(SkillCommand, UninstallKeepsAFolderThatHoldsAnotherFile) {
  ASSERT_EQ(Skill({"install", "cursor"}).status, 0);
  const std::string notes = tavrin_.home() + "/.cursor/skills/tavrin/notes.md";
  { std::ofstream(notes) << "mine\n"; }
  const RunResult run = Skill({"uninstall", "cursor"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, Removed("cursor", Cursor()));
  EXPECT_FALSE(fs::exists(Cursor()));
  EXPECT_EQ(ReadFileOrFail(notes), "mine\n");
}

// One failure does not stop the remaining tools. With claude already installed, cursor and
// opencode are still written, and the exit status is 1.
TEST_F(SkillCommand, AllReportsEachToolInPlaceAndFailsForTheOneAlreadyPresent) {
  ASSERT_EQ(Skill({"install", "claude"}).status, 0);

  const RunResult all = Skill({"install", "all"});
  EXPECT_EQ(all.status, 1);
  // Standard output keeps the order of the tools, so claude's error block stands where its success
  // block would have been.
  EXPECT_EQ(all.out, "Error\n  " + AlreadyExists(Claude()) + "\n" + Installed("cursor", Cursor()) +
                         Installed("opencode", Opencode()));
  // Standard error gets a summary that names the failed tool and repeats its reason.
  EXPECT_EQ(all.err, "Error\n  skill: one or more installations failed: claude: " +
                         AlreadyExists(Claude()) + "\n");
  EXPECT_EQ(ReadFileOrFail(Opencode()), SourceDocument());

  const RunResult removed = Skill({"uninstall", "all"});
  EXPECT_EQ(removed.err, "");
  EXPECT_EQ(removed.status, 0);
  EXPECT_EQ(removed.out, Removed("claude", Claude()) + Removed("cursor", Cursor()) +
                             Removed("opencode", Opencode()));

  // With nothing left to remove, each tool gets its own notice and the command still succeeds.
  const RunResult none = Skill({"uninstall", "all"});
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, NotInstalled("claude") + NotInstalled("cursor") + NotInstalled("opencode"));
}

// "ALL" is looked up as a tool name and refused by both actions before any tool's folder is
// touched.
TEST_F(SkillCommand, OnlyLowerCaseAllMeansEveryTool) {
  for (const char* action : {"install", "uninstall"}) {
    const RunResult run = Skill({action, "ALL"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "Error\n  skill: unknown tool \"ALL\"; valid tools are claude, cursor, opencode, "
              "all\n");
  }
  EXPECT_FALSE(fs::exists(tavrin_.home() + "/.claude"));
}

}  // namespace
}  // namespace e2e
