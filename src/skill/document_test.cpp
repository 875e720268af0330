/*
 * Checks the skill text compiled into the executable at three levels: its bytes, its YAML front
 * matter, and the phrases its text must keep. The byte comparison ties the built-in copy to the
 * file on disk. The other two tests work on that copy alone, so they fail when an edit to the text
 * drops something listed here.
 */
#include "skill/document.h"

#include <gtest/gtest.h>

#include <string>

#include "testing/temp_dir.h"
#include "yaml/document.h"

namespace skill {
namespace {

TEST(SkillDocument, IsTheSourceFileByteForByte) {
  EXPECT_EQ(Document(), testsupport::ReadFileOrFail(TAVRIN_SKILL_MD));
  // The source file has to meet these two rules as well, since the line above demands equal bytes.
  EXPECT_TRUE(Document().ends_with("\n"));
  EXPECT_EQ(Document().find('\r'), std::string_view::npos);
}

TEST(SkillDocument, OpensWithFrontMatterNamingTheSkill) {
  const std::string_view doc = Document();
  // An ASSERT, because the offset 4 used below is the length of this opening fence.
  ASSERT_TRUE(doc.starts_with("---\n"));
  // The match includes the line feed before the closing fence, so the parsed text ends without
  // one. In "---\nname: x\n---\n" end is 11, and substr(4, 7) yields "name: x".
  const size_t end = doc.find("\n---\n", 4);
  ASSERT_NE(end, std::string_view::npos);
  base::Result<yaml::Document> front = yaml::Parse(doc.substr(4, end - 4));
  ASSERT_TRUE(front) << front.error().message();
  const auto entries = front->children(*front->root());
  // Keys and values alternate in this list, so 4 entries are two pairs, and a third front matter
  // key fails here.
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0]->text, "name");
  EXPECT_EQ(entries[1]->text, "tavrin");
  EXPECT_EQ(entries[2]->text, "description");
  const std::string& description = entries[3]->text;
  for (const char* part : {"status", "handoff", "open", "notes", "blockers", "never closes"}) {
    EXPECT_NE(description.find(part), std::string::npos) << part;
  }
}

// The commands an agent must know, and the rules that keep it from hanging or doing harm.
TEST(SkillDocument, CarriesTheLifecycleCommandsAndRules) {
  const std::string_view doc = Document();
  for (const char* needle : {
           "## When to use",
           "## Session lifecycle",
           "## Rules",
           "tavrin --version",
           "tavrin status",
           "tavrin open \"",
           "tavrin todo list",
           "tavrin list --active",
           "tavrin status -n 0",
           "tavrin note -m",
           "tavrin block -m",
           "tavrin edit 1 -m",
           "--delete",
           "tavrin todo add -m",
           "tavrin todo done",
           "tavrin todo reopen",
           "tavrin todo edit",
           "tavrin todo delete",
           "tavrin todo list --ids",
           "--branch",
           "--session",
           "tavrin handoff",
           "tavrin handoff -o",
           ".tavrin/handoffs/",
           "Never run `tavrin` without a subcommand",
           "Never run `tavrin close`",
           "Never run `tavrin todo prune`",
           "Never write",
           "Never commit or stage",
           "tavrin show last",
           "tavrin status --json",
           "tavrin search",
           "tavrin note -F - <<'EOF'",
       }) {
    // A needle may match anywhere, so a longer one also satisfies its own beginning: "tavrin
    // handoff -o" alone would cover "tavrin handoff".
    EXPECT_NE(doc.find(needle), std::string_view::npos) << needle;
  }
  // Inside list items, command examples are fenced blocks indented by two spaces.
  EXPECT_NE(doc.find("\n  ```bash\n  tavrin status\n  ```\n"), std::string_view::npos);
}

}  // namespace
}  // namespace skill
