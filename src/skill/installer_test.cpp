/*
 * Exercises the tool lookup and the installer on real files, with a temporary directory in place
 * of the user's home. Tests that touch the disk create their own TempDir, so they share no state
 * and can run in any order. They call the installer, then read the disk back to see what was
 * written, kept or removed. Error messages are mostly compared as whole strings, so a change of
 * wording in the installer or the tool table has to be repeated here.
 */
#include "skill/installer.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "skill/document.h"
#include "skill/tools.h"
#include "testing/temp_dir.h"

namespace skill {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFileOrFail;
using testsupport::TempDir;

// The word "all" is listed as valid in the message yet is refused by the lookup, so a caller has
// to handle it before resolving a name. The name is only compared with the table, never used as a
// path, which is why "../claude" is simply unknown.
TEST(SkillTools, ResolvesExactNamesOnly) {
  EXPECT_EQ(ValidToolNames(), "claude, cursor, opencode, all");
  auto tool = ResolveTool("opencode");
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->SkillDir, ".config/opencode/skills/tavrin");
  for (const char* name : {"Claude", "all", "", "../claude"}) {
    auto unknown = ResolveTool(name);
    ASSERT_FALSE(unknown) << name;
    EXPECT_EQ(unknown.error().message(), "skill: unknown tool \"" + std::string(name) +
                                             "\"; valid tools are claude, cursor, opencode, all");
  }
}

TEST(SkillInstaller, InstallWritesTheDocumentAndRefusesASecondTimeUnlessForced) {
  TempDir home;
  const Installer installer(home.path());
  const std::string file = home.Join(".claude/skills/tavrin/SKILL.md");

  auto path = installer.Install("claude", false);
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(*path, file);
  EXPECT_EQ(ReadFileOrFail(file), Document());
  // The expected bits are 0644: 6 for the owner, 4 for the group and 4 for others. Masking with
  // perms::all, which is 0777, leaves the set-id and sticky bits out of the comparison.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);

  // Content that differs from the document makes a refused install distinguishable from one that
  // wrote the file again.
  home.WriteFile(".claude/skills/tavrin/SKILL.md", "my own notes\n");
  auto again = installer.Install("claude", false);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().message(),
            "skill: SKILL.md already exists at " + file + "; run with --force to overwrite");
  EXPECT_EQ(ReadFileOrFail(file), "my own notes\n");

  auto forced = installer.Install("claude", true);
  ASSERT_TRUE(forced) << forced.error().message();
  EXPECT_EQ(ReadFileOrFail(file), Document());
}

TEST(SkillInstaller, ForceReplacesALinkInsteadOfWritingThroughIt) {
  TempDir home;
  const std::string elsewhere = home.WriteFile("elsewhere.txt", "keep me\n");
  fs::create_directories(home.Join(".cursor/skills/tavrin"));
  const std::string file = home.Join(".cursor/skills/tavrin/SKILL.md");
  fs::create_symlink(elsewhere, file);
  const Installer installer(home.path());

  // The occupancy check looks at the link itself, so the link alone is enough for a refusal
  // without force.
  ASSERT_FALSE(installer.Install("cursor", false));
  ASSERT_TRUE(installer.Install("cursor", true));
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(ReadFileOrFail(file), Document());
  // Writing through the link would have put the document here. The rename swaps the directory
  // entry and leaves the link's target alone.
  EXPECT_EQ(ReadFileOrFail(elsewhere), "keep me\n");
}

// Covers a folder left empty, a folder that still holds a user's file, a tool that was never
// installed, and an unknown name.
TEST(SkillInstaller, UninstallRemovesTheFileAndOnlyAnEmptyToolFolder) {
  TempDir home;
  const Installer installer(home.path());
  ASSERT_TRUE(installer.Install("claude", false));
  ASSERT_TRUE(installer.Install("cursor", false));
  home.WriteFile(".cursor/skills/tavrin/notes.txt", "mine");

  const UninstallResult claude = installer.Uninstall("claude");
  EXPECT_FALSE(claude.Err.has_value());
  EXPECT_TRUE(claude.Removed);
  EXPECT_EQ(claude.Path, home.Join(".claude/skills/tavrin/SKILL.md"));
  EXPECT_FALSE(fs::exists(home.Join(".claude/skills/tavrin")));
  // This parent is empty too by now, but removal goes up no further than the tool's own folder.
  EXPECT_TRUE(fs::is_directory(home.Join(".claude/skills")));

  const UninstallResult cursor = installer.Uninstall("cursor");
  EXPECT_FALSE(cursor.Err.has_value());
  EXPECT_TRUE(cursor.Removed);
  EXPECT_FALSE(fs::exists(home.Join(".cursor/skills/tavrin/SKILL.md")));
  EXPECT_EQ(ReadFileOrFail(home.Join(".cursor/skills/tavrin/notes.txt")), "mine");

  // A missing file is a normal outcome: no error, Removed false and an empty Path.
  const UninstallResult opencode = installer.Uninstall("opencode");
  EXPECT_FALSE(opencode.Err.has_value());
  EXPECT_FALSE(opencode.Removed);
  EXPECT_EQ(opencode.Path, "");

  // The lookup is case-sensitive and fails before a path is built, so nothing on disk is touched.
  const UninstallResult unknown = installer.Uninstall("ALL");
  ASSERT_TRUE(unknown.Err.has_value());
  EXPECT_FALSE(unknown.Removed);
}

TEST(SkillInstaller, InstallAllTriesEveryToolAndNamesTheOneThatFailed) {
  TempDir home;
  // A file where cursor's folder must go makes only that tool fail.
  home.WriteFile(".cursor", "not a directory");
  const Installer installer(home.path());

  const AllResults<InstallResult> all = installer.InstallAll(false);
  // A failed tool keeps its place in the list, so the indexes below follow the table order:
  // claude, cursor, opencode.
  ASSERT_EQ(all.results.size(), 3u);
  EXPECT_EQ(all.results[0].Tool, "claude");
  EXPECT_EQ(all.results[0].Path, home.Join(".claude/skills/tavrin/SKILL.md"));
  EXPECT_FALSE(all.results[0].Err.has_value());
  EXPECT_EQ(all.results[1].Tool, "cursor");
  EXPECT_EQ(all.results[1].Path, "");
  ASSERT_TRUE(all.results[1].Err.has_value());
  const std::string cursor_error = all.results[1].Err->message();
  // The path named is .cursor/skills because .cursor already exists, as a file, and the first
  // directory to be made below it is the one that fails.
  EXPECT_EQ(cursor_error, "skill: create skill directory: mkdir " + home.Join(".cursor/skills") +
                              ": Not a directory");
  EXPECT_EQ(all.results[2].Tool, "opencode");
  EXPECT_FALSE(all.results[2].Err.has_value());
  EXPECT_EQ(ReadFileOrFail(all.results[2].Path), Document());

  // One failure is enough to fail the overall status, although the other two tools were installed.
  ASSERT_FALSE(all.status);
  EXPECT_EQ(all.status.error().message(),
            "skill: one or more installations failed: cursor: " + cursor_error);
  // The system code survives the per-tool, joined and prefixed errors wrapped around it, so
  // callers can test for a cause without parsing the message.
  EXPECT_TRUE(base::HasCode(all.status.error(), std::errc::not_a_directory));
}

TEST(SkillInstaller, UninstallAllJoinsEveryFailureOnItsOwnLine) {
  TempDir home;
  // A non-empty directory named SKILL.md cannot be removed as a file.
  home.WriteFile(".claude/skills/tavrin/SKILL.md/x", "");
  home.WriteFile(".config/opencode/skills/tavrin/SKILL.md/x", "");
  const Installer installer(home.path());

  // The outer two tools fail, while cursor has nothing to remove, which is no error and adds no
  // line to the message.
  const AllResults<UninstallResult> all = installer.UninstallAll();
  ASSERT_EQ(all.results.size(), 3u);
  EXPECT_TRUE(all.results[0].Err.has_value());
  EXPECT_FALSE(all.results[1].Err.has_value());
  EXPECT_FALSE(all.results[1].Removed);
  EXPECT_TRUE(all.results[2].Err.has_value());
  ASSERT_FALSE(all.status);
  // The prefix appears once, before the first tool, and a line feed stands only between failures.
  EXPECT_EQ(all.status.error().message(),
            "skill: one or more uninstalls failed: claude: " + all.results[0].Err->message() +
                "\nopencode: " + all.results[2].Err->message());
  // The first part is the wrapper's prefix and the second "remove" is the verb of the system
  // error. The path and the system's own text follow and are not checked.
  EXPECT_TRUE(all.results[0].Err->message().starts_with("skill: remove SKILL.md: remove "));
}

TEST(SkillInstaller, NewInstallerReportsAMissingHome) {
  // This lookup replaces the default platform::HomeDir, so the result does not depend on the
  // environment the test runs in.
  auto installer = NewInstaller([]() -> base::Result<std::string> {
    return base::Error("home directory: $HOME is not set");
  });
  ASSERT_FALSE(installer);
  EXPECT_EQ(installer.error().message(),
            "skill: resolve home directory: home directory: $HOME is not set");
}

}  // namespace
}  // namespace skill
