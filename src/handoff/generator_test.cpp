#include "handoff/generator.h"

#include <gtest/gtest.h>

#include "base/error.h"

namespace handoff {
namespace {

const char kFrontMatter[] =
    "id: 2025-03-14T093015Z\n"
    "author: Ada Lovelace\n"
    "email: ada@example.com\n"
    "started: 2025-03-14T09:30:15.123Z\n"
    "branch: feature/parser\n"
    "status: active\n";

// Repeats the branch, id and author of kFrontMatter, so the two must change together. The
// "[active]" comes from the absence of a Stop event and not from the status key.
const char kHeader[] =
    "# Handoff: feature/parser \u2014 2025-03-14T093015Z (Ada Lovelace) [active]\n\n";

// Events go straight after the Start body, which works because Event begins its text with a line
// feed and so leaves an empty line before each heading.
std::string Session(const std::string& events = "") {
  return std::string("---\n") + kFrontMatter + "---\n\n## Start\n\nFix the parser\n" + events;
}

// The hour is fixed at 09, so minute alone places an event; an Edit names its target by that time,
// as in "Note 09:40".
std::string Event(const std::string& type, const std::string& minute, const std::string& body) {
  return "\n## " + type + " - 2025-03-14 09:" + minute + " UTC\n\n" + body + "\n";
}

// Passes 0 as the raw line limit, which means no limit.
std::string Generate(const std::string& session, const std::string& diff = "",
                     const std::vector<todo::Item>& todos = {}, bool omit_raw = false) {
  base::Result<std::string> document = GenerateWithOptions(session, diff, omit_raw, 0, todos);
  // EXPECT rather than ASSERT, because ASSERT macros need a function returning void. The error is
  // read only when the check fails.
  EXPECT_TRUE(document) << document.error().message();
  // A failed run gives an empty string, so the caller's comparison fails too instead of reading a
  // missing document.
  return document ? *document : std::string();
}

todo::Item Todo(std::string text, bool done) {
  todo::Item item;
  // The ID has to be built before the next line moves text away.
  item.ID = "id-" + text;
  item.Text = std::move(text);
  item.Status = done ? todo::Status::Done() : todo::Status::Open();
  return item;
}

TEST(GenerateWithOptions, FreshSessionWithoutChanges) {
  EXPECT_EQ(Generate(Session()), std::string(kHeader) +
                                     "## Summary\nNo entries recorded.\n\n"
                                     "## Changes\nNo code changes during this session.\n\n");
}

// Messages are compared by their beginning, since the YAML case "[a" is followed by detail that
// the table leaves out. With an empty front matter the missing id is the field reported.
TEST(GenerateWithOptions, UnreadableSessionsFailWithTheirCause) {
  const struct {
    std::string session;
    std::string message;
  } cases[] = {
      {"\n" + Session(), "missing opening front-matter delimiter"},
      {"---\nid: x\n", "missing closing front-matter delimiter"},
      {"---\nauthor: Ada\n---\n", "front-matter missing required field: id"},
      {"---\n---\n", "front-matter missing required field: id"},
      {"---\nid: [a\n---\n", "unmarshal front-matter: "},
      {"---\nid: [a, b]\n---\n",
       "unmarshal front-matter: id: expected a text, found a mapping or sequence"},
      {"---\n- id\n---\n", "unmarshal front-matter: front matter is not a mapping"},
  };
  for (const auto& c : cases) {
    base::Result<std::string> document = GenerateWithOptions(c.session, "", false, 0, {});
    // Must end the test on success, as the checks below read error().
    ASSERT_FALSE(document) << c.session;
    EXPECT_TRUE(
        document.error().message().starts_with("GenerateWithOptions: parse session: " + c.message))
        << document.error().message();
    // Wrapping adds the prefix and keeps the parse error as the one cause.
    ASSERT_EQ(document.error().causes().size(), 1u);
  }
}

// Each value has an odd shape for its key: a word for a time, a sequence, a mapping. A sequence
// under id is an error, but under these keys the same header must come out.
TEST(GenerateWithOptions, FrontMatterKeysItDoesNotShowAreNotRead) {
  for (const char* other : {"started: yesterday\n", "email: [a, b]\n", "status: {a: b}\n"}) {
    // Written out by hand because Session would add the usual started, email and status keys as
    // well.
    const std::string session = std::string("---\nid: 2025-03-14T093015Z\nauthor: Ada Lovelace\n") +
                                other +
                                "branch: feature/parser\n---\n\n## Start\n\nFix the parser\n";
    EXPECT_TRUE(Generate(session).starts_with(kHeader)) << other;
  }
}

// The third case records the blocker first and still expects Progress on top. In the last one the
// Edit event deletes the note from 09:40, which leaves nothing visible to list.
TEST(GenerateWithOptions, SummaryJoinsVisibleNotesAndBlockers) {
  const struct {
    std::string events;
    std::string summary;
  } cases[] = {
      {Event("Note", "40", "Parsed headers"), "Progress: Parsed headers.\n\n"},
      {Event("Note", "40", "Parsed headers") + Event("Note", "41", "Tests pass!"),
       "Progress: Parsed headers; Tests pass!\n\n"},
      {Event("Blocker", "40", "CI is down?") + Event("Note", "41", "Wrote docs."),
       "Progress: Wrote docs.\nBlockers: CI is down?\n\n"},
      {Event("Note", "40", "line one\nline two"), "Progress: line one\nline two.\n\n"},
      {Event("Note", "40", "Secret") +
           Event("Edit", "41", "Target: Note 09:40\nAction: delete\n\nOriginal:\nSecret"),
       "No entries recorded.\n\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Generate(Session(c.events)),
              std::string(kHeader) + "## Summary\n" + c.summary +
                  "## Changes\nNo code changes during this session.\n\n")
        << c.events;
  }
}

TEST(GenerateWithOptions, StatusComesFromVisibleStopEvents) {
  const std::string closed = Generate(Session(Event("Stop", "50", "Session closed.")));
  EXPECT_TRUE(closed.starts_with(
      "# Handoff: feature/parser \u2014 2025-03-14T093015Z (Ada Lovelace) [closed]\n\n"));
  // The front matter's status is never updated, so it is not what decides.
  EXPECT_TRUE(Generate(Session(Event("Note", "40", "status: closed"))).starts_with(kHeader));
}

TEST(GenerateWithOptions, NoteLinesCannotReshapeTheDocument) {
  // The store writes a body line that reads as a heading with one more leading blank; parsing
  // takes it off again, so the note holds "## Stop" itself.
  const std::string events = Event("Note", "40",
                                   "Checked the format:\n ## Stop\n```\n## Todo List\n---\n"
                                   "#### src/a.go");
  // Each inner line that could open a block gets a backslash, "---" included, since under a
  // paragraph it would turn that text into a heading. The closing full stop lands on the last
  // line, giving "src/a.go.".
  EXPECT_EQ(Generate(Session(events)),
            std::string(kHeader) +
                "## Summary\n"
                "Progress: Checked the format:\n\\## Stop\n\\```\n\\## Todo List\n\\---\n"
                "\\#### src/a.go.\n\n"
                "## Changes\nNo code changes during this session.\n\n");
}

TEST(GenerateWithOptions, TodosDoneFirstThenOpen) {
  const std::vector<todo::Item> todos = {Todo("Write docs", false), Todo("Ship it", true),
                                         Todo("  ", true), Todo("Fix CI\nthen deploy", false)};
  // Both groups keep the given order: "Ship it" before the blank item, "Write docs" before "Fix
  // CI". The second line of "Fix CI" is indented by two blanks so that it stays inside its list
  // item.
  EXPECT_EQ(FormatTodosSection(todos),
            "## Todo List\n\n**Completed**\n\n- [x] Ship it\n- [x] (empty)\n\n**Open**\n\n"
            "- [ ] Write docs\n- [ ] Fix CI\n  then deploy\n\n");
  EXPECT_EQ(FormatTodosSection({Todo("Only open", false)}),
            "## Todo List\n\n**Open**\n\n- [ ] Only open\n\n");
  EXPECT_EQ(FormatTodosSection({}), "");
  EXPECT_EQ(Generate(Session(), "", {Todo("Ship it", true)}),
            std::string(kHeader) +
                "## Summary\nNo entries recorded.\n\n"
                "## Todo List\n\n**Completed**\n\n- [x] Ship it\n\n"
                "## Changes\nNo code changes during this session.\n\n");
}

const char kDiff[] =
    "WARNING: Working tree has merge conflicts / unmerged files.\n"
    "diff --git a/src/app.txt b/src/app.txt\n"
    "new file mode 100644\n"
    "index 0000000..1111111\n"
    "--- /dev/null\n"
    "+++ b/src/app.txt\n"
    "@@ -0,0 +1,2 @@\n"
    "+one\n"
    "+two\n"
    "diff --git a/logo.png b/logo.png\n"
    "index 2222222..3333333 100644\n"
    "Binary files a/logo.png and b/logo.png differ";

// The binary file is listed under Changes but gets no raw block. Omitting the raw diff must leave
// everything before the blocks unchanged, so both checks share the same text.
TEST(GenerateWithOptions, WarningsChangesAndRawBlocks) {
  const std::string changes =
      "WARNING: Working tree has merge conflicts / unmerged files.\n\n"
      "## Summary\nNo entries recorded.\n\n"
      "## Changes\n"
      "- Binary file `logo.png` changed.\n"
      "- Created `src/app.txt` (+2 lines).\n"
      "\n";
  EXPECT_EQ(Generate(Session(), kDiff),
            std::string(kHeader) + changes + "#### src/app.txt\n\n```diff\n+one\n+two\n```\n\n");
  EXPECT_EQ(Generate(Session(), kDiff, {}, true), std::string(kHeader) + changes);
}

}  // namespace
}  // namespace handoff
