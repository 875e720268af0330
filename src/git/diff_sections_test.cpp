/*
 * These tests check the line classifier, the section splitter and the header path readers on texts
 * written out by hand, so no git process or repository is involved. Classify runs a text through
 * ForEachDiffLine and turns it into pairs of kind and text, which are compared with complete
 * expected lists. kTrickyDiff feeds both the classifier test and the splitter test, so a change to
 * it has to be carried into the expectations of both.
 */
#include "git/diff_sections.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "git/diff_paths.h"

namespace git {
namespace {

using Kind = DiffLineKind;

// DiffLine.text is a view into diff; copying it lets the pairs own their text and outlive the
// input.
std::vector<std::pair<Kind, std::string>> Classify(std::string_view diff) {
  std::vector<std::pair<Kind, std::string>> lines;
  ForEachDiffLine(diff, [&lines](const DiffLine& line) {
    lines.emplace_back(line.kind, std::string(line.text));
  });
  return lines;
}

// Content lines that read like headers: a deleted SQL comment, an added "++" line, and context
// lines that read "@@" and "diff --git".
constexpr std::string_view kTrickyDiff =
    "diff --git a/schema.sql b/schema.sql\n"
    "index 1111111..2222222 100644\n"
    "--- a/schema.sql\n"
    "+++ b/schema.sql\n"
    "@@ -1,5 +1,5 @@\n"
    "--- old comment\n"
    "+++ counter\n"
    " @@ not a hunk\n"
    " diff --git a/.tavrin/x b/.tavrin/x\n"
    "-rename from .env\n"
    "\\ No newline at end of file\n"
    "@@ -9 +9 @@\n"
    "+x\n"
    "diff --git a/b.txt b/b.txt\n"
    "new file mode 100644\n"
    "Binary files /dev/null and b/b.txt differ\n";

TEST(DiffSections, LinesAreToldByTheirPlaceNotTheirWords) {
  // The classifier's state decides between lines that look alike: "--- a/schema.sql" comes before
  // the first "@@" and is a header, while "--- old comment" comes after it and is told by its
  // first "-". The second file-start line returns the state to headers, so "new file mode" is not
  // taken for a stray hunk line.
  const std::vector<std::pair<Kind, std::string>> expected = {
      {Kind::kFileStart, "diff --git a/schema.sql b/schema.sql"},
      {Kind::kHeader, "index 1111111..2222222 100644"},
      {Kind::kHeader, "--- a/schema.sql"},
      {Kind::kHeader, "+++ b/schema.sql"},
      {Kind::kHunkStart, "@@ -1,5 +1,5 @@"},
      {Kind::kDeleted, "--- old comment"},
      {Kind::kAdded, "+++ counter"},
      {Kind::kContext, " @@ not a hunk"},
      {Kind::kContext, " diff --git a/.tavrin/x b/.tavrin/x"},
      {Kind::kDeleted, "-rename from .env"},
      {Kind::kNoNewline, "\\ No newline at end of file"},
      {Kind::kHunkStart, "@@ -9 +9 @@"},
      {Kind::kAdded, "+x"},
      {Kind::kFileStart, "diff --git a/b.txt b/b.txt"},
      {Kind::kHeader, "new file mode 100644"},
      {Kind::kHeader, "Binary files /dev/null and b/b.txt differ"},
  };
  EXPECT_EQ(Classify(kTrickyDiff), expected);
}

TEST(DiffSections, TextBeforeTheFirstSectionAndStrayHunkLinesAreOther) {
  // The same "@@ -1 +1 @@" gets two kinds: before a section the classifier returns kOther ahead of
  // its "@@" test, after a file-start line it opens a hunk even with no header lines between. The
  // last line has no line feed and must still be visited.
  const std::vector<std::pair<Kind, std::string>> expected = {
      {Kind::kOther, "WARNING: something"},
      {Kind::kOther, "@@ -1 +1 @@"},
      {Kind::kFileStart, "diff --git a/a b/a"},
      {Kind::kHunkStart, "@@ -1 +1 @@"},
      {Kind::kContext, ""},
      {Kind::kOther, "stray"},
      {Kind::kAdded, "+last"},
  };
  EXPECT_EQ(Classify("WARNING: something\n@@ -1 +1 @@\ndiff --git a/a b/a\n@@ -1 +1 @@\n\nstray\n"
                     "+last"),
            expected);
}

TEST(DiffSections, SectionsStartOnlyAtFileStartLinesInTheFirstColumn) {
  const std::vector<std::string_view> sections = splitDiffSections(kTrickyDiff);
  ASSERT_EQ(sections.size(), 2u);
  EXPECT_TRUE(sections[0].starts_with("diff --git a/schema.sql"));
  // The first section holds both hunks and its closing line feed, because it is cut exactly where
  // the next file-start line begins.
  EXPECT_TRUE(sections[0].ends_with("+x\n"));
  EXPECT_EQ(sections[1],
            "diff --git a/b.txt b/b.txt\nnew file mode 100644\n"
            "Binary files /dev/null and b/b.txt differ\n");

  // An indented file-start line opens no section, so the text yields none.
  EXPECT_EQ(splitDiffSections("preamble\n  diff --git a/x b/x\n"), std::vector<std::string_view>{});
  // The last section runs to the end of the text, with or without a line feed.
  EXPECT_EQ(splitDiffSections("x\ndiff --git a/a b/a\n+1"),
            std::vector<std::string_view>{"diff --git a/a b/a\n+1"});
  EXPECT_TRUE(splitDiffSections("").empty());
}

TEST(DiffPaths, FileStartLinesOfEveryShape) {
  struct Case {
    std::string_view line;
    std::string old_path;
    std::string new_path;
  };
  // "my b/file.txt" puts " b/" in the line three times. A split at the first would give "my" and
  // "file.txt b/my b/file.txt"; the second gives equal halves and wins. The renamed file has no
  // equal split, and its carriage return must not end up in the new path.
  const Case cases[] = {
      {"diff --git a/src/x.cpp b/src/x.cpp", "src/x.cpp", "src/x.cpp"},
      {"diff --git a/my b/file.txt b/my b/file.txt", "my b/file.txt", "my b/file.txt"},
      {"diff --git a/old.txt b/new.txt\r", "old.txt", "new.txt"},
      {R"(diff --git "a/q\"uote\tx" "b/q\"uote\tx")", "q\"uote\tx", "q\"uote\tx"},
      {R"(diff --git "a/caf\303\251" b/plain)", "caf\xc3\xa9", "plain"},
      {R"(diff --git a/plain "b/new\\name")", "plain", "new\\name"},
  };
  for (const Case& c : cases) {
    const std::optional<FileStartPaths> paths = ParseFileStartPaths(c.line);
    // Stops the test before an empty result is dereferenced below.
    ASSERT_TRUE(paths) << c.line;
    EXPECT_EQ(paths->old_path, c.old_path) << c.line;
    EXPECT_EQ(paths->new_path, c.new_path) << c.line;
  }
  EXPECT_FALSE(ParseFileStartPaths("diff --git x y"));
  EXPECT_FALSE(ParseFileStartPaths(R"(diff --git "a/unterminated b/x)"));
  EXPECT_FALSE(ParseFileStartPaths(" diff --git a/x b/x"));
}

TEST(DiffPaths, HeaderPathsComeOnlyFromHeaderLines) {
  // The last two lines are hunk content: a removed "rename from .env" and an added "+++
  // b/secrets.txt", neither of which may add a path.
  const std::string_view section =
      "diff --git a/docs/old name.md b/notes/new.md\n"
      "similarity index 90%\n"
      "rename from docs/old name.md\n"
      "rename to notes/new.md\n"
      "--- a/docs/old name.md\t\n"
      "+++ b/notes/new.md\n"
      "@@ -1 +1 @@\n"
      "-rename from .env\n"
      "++++ b/secrets.txt\n";
  // Duplicates are kept: two paths each from the file-start line, the rename lines and the
  // "---"/"+++" pair make six, in header order.
  EXPECT_EQ(extractDiffPaths(section),
            (std::vector<std::string>{"docs/old name.md", "notes/new.md", "docs/old name.md",
                                      "notes/new.md", "docs/old name.md", "notes/new.md"}));
  // The "+++" name differs from the file-start name on purpose, so the third entry can come from
  // that line alone, with its quotes, octal escapes and trailing tab removed.
  EXPECT_EQ(extractDiffPaths("diff --git a/n.txt b/n.txt\nnew file mode 100644\n"
                             "--- /dev/null\n+++ \"b/\\303\\251.txt\"\t\n"),
            (std::vector<std::string>{"n.txt", "n.txt", "\xc3\xa9.txt"}));
}

}  // namespace
}  // namespace git
