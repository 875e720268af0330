/*
 * Checks how diff text becomes per-file records, for one section and for a whole diff. A table of
 * sections drives the first test: each is parsed, its paths, counts and flags are compared, and
 * its raw lines are read back through ForEachRawLine. The other tests cover a rename with changed
 * content, the split of a diff into files after its warnings, and diffs without files. Records
 * view the text they came from, so it must live until the raw lines are read.
 */
#include "handoff/digest.h"

#include <gtest/gtest.h>

namespace handoff {
namespace {

// Copies each raw line into a string of its own, so the result no longer depends on the diff text.
// During the call that text must still exist, since rawRuns holds only views.
std::vector<std::string> RawLines(const diffFile& file) {
  std::vector<std::string> lines;
  ForEachRawLine(file, [&lines](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

// What a case expects of one section's record.
struct Expected {
  // A case sets just the fields that matter to it. The rest keep their defaults and are compared
  // too, so leaving out .isNew also checks that the flag stays false.
  std::string path{};
  std::string oldPath{};
  int64_t added = 0;
  int64_t deleted = 0;
  int64_t hunks = 0;
  bool isNew = false;
  bool isDeleted = false;
  bool isBinary = false;
  bool isSubmodule = false;
  bool isRenamed = false;
  bool isWhitespace = false;
  std::vector<std::string> raw{};
};

// In the first case "-rename from x" and "+new file mode 100644" stand inside a hunk, so they
// count as changed lines and leave isRenamed and isNew false. The blank-line cases sit on either
// side of the limit: 5 of 6 gives 500 / 6 = 83 in integer division, above 80, while 4 of 5 gives
// exactly 80, which is not above it. The NOTES case has submodule wording but mode 100644 on its
// index line, so isSubmodule stays false.
TEST(ParseDiffSection, ReadsEachKindOfSectionAsGitWritesIt) {
  const struct {
    std::string name;
    std::string section;
    Expected expected;
  } cases[] = {
      {"content that looks like headers is counted by its first character",
       "diff --git a/db/schema.sql b/db/schema.sql\n"
       "index 1111111..2222222 100644\n"
       "--- a/db/schema.sql\n"
       "+++ b/db/schema.sql\n"
       "@@ -1,4 +1,4 @@\n"
       "--- drop the old table first\n"
       "+++ counter\n"
       " @@ not a hunk\n"
       " diff --git a/fake b/fake\n"
       "@@ -10,1 +10,1 @@\n"
       "-rename from x\n"
       "+new file mode 100644\n",
       {.path = "db/schema.sql",
        .added = 2,
        .deleted = 2,
        .hunks = 2,
        .raw = {"--- drop the old table first", "+++ counter", " @@ not a hunk",
                " diff --git a/fake b/fake", "-rename from x", "+new file mode 100644"}}},
      {"new file",
       "diff --git a/src/app.txt b/src/app.txt\n"
       "new file mode 100644\n"
       "index 0000000..3333333\n"
       "--- /dev/null\n"
       "+++ b/src/app.txt\n"
       "@@ -0,0 +1,2 @@\n"
       "+one\n"
       "+two\n"
       "\\ No newline at end of file\n",
       {.path = "src/app.txt", .added = 2, .hunks = 1, .isNew = true, .raw = {"+one", "+two"}}},
      {"deleted file",
       "diff --git a/old.txt b/old.txt\n"
       "deleted file mode 100644\n"
       "index 4444444..0000000\n"
       "--- a/old.txt\n"
       "+++ /dev/null\n"
       "@@ -1 +0,0 @@\n"
       "-gone\n",
       {.path = "old.txt", .deleted = 1, .hunks = 1, .isDeleted = true, .raw = {"-gone"}}},
      {"rename without content change",
       "diff --git a/docs/a.md b/guide/b.md\n"
       "similarity index 100%\n"
       "rename from docs/a.md\n"
       "rename to guide/b.md\n",
       {.path = "docs/a.md \u2192 guide/b.md", .oldPath = "docs/a.md", .isRenamed = true}},
      {"binary file",
       "diff --git a/logo.png b/logo.png\n"
       "index 5555555..6666666 100644\n"
       "Binary files a/logo.png and b/logo.png differ\n",
       {.path = "logo.png", .isBinary = true}},
      {"submodule",
       "diff --git a/vendor/lib b/vendor/lib\n"
       "index 0374e3d..3f593a3 160000\n"
       "--- a/vendor/lib\n"
       "+++ b/vendor/lib\n"
       "@@ -1 +1 @@\n"
       "-Subproject commit 0374e3d429ca81e05b8ca7ccc3c4a32996141b73\n"
       "+Subproject commit 3f593a3ff236e0d1be8c1e4c02abde39d0cdfe2b\n",
       {.path = "vendor/lib",
        .added = 1,
        .deleted = 1,
        .hunks = 1,
        .isSubmodule = true,
        .raw = {"-Subproject commit 0374e3d429ca81e05b8ca7ccc3c4a32996141b73",
                "+Subproject commit 3f593a3ff236e0d1be8c1e4c02abde39d0cdfe2b"}}},
      {"a text file that mentions a submodule commit is text",
       "diff --git a/NOTES b/NOTES\n"
       "index 1111111..2222222 100644\n"
       "--- a/NOTES\n"
       "+++ b/NOTES\n"
       "@@ -0,0 +1 @@\n"
       "+Subproject commit abc\n",
       {.path = "NOTES", .added = 1, .hunks = 1, .raw = {"+Subproject commit abc"}}},
      {"five blank changed lines of six are whitespace only",
       "diff --git a/a b/a\n--- a/a\n+++ b/a\n@@ -1 +1,6 @@\n+\n+ \n+\t\n+\n+\n+x\n",
       {.path = "a",
        .added = 6,
        .hunks = 1,
        .isWhitespace = true,
        .raw = {"+", "+ ", "+\t", "+", "+", "+x"}}},
      {"four blank changed lines of five are not",
       "diff --git a/a b/a\n--- a/a\n+++ b/a\n@@ -1 +1,5 @@\n+\n+\n+\n+\n+x\n",
       {.path = "a", .added = 5, .hunks = 1, .raw = {"+", "+", "+", "+", "+x"}}},
      {"mode change only",
       "diff --git a/run.sh b/run.sh\nold mode 100644\nnew mode 100755\n",
       {.path = "run.sh"}},
      {"names with blanks and quoted names",
       "diff --git \"a/my\\tfile\" \"b/my\\tfile\"\n"
       "new file mode 100644\n"
       "--- /dev/null\n"
       "+++ \"b/my\\tfile\"\n"
       "@@ -0,0 +1 @@\n"
       "+x\n",
       {.path = "\"my\\tfile\"", .added = 1, .hunks = 1, .isNew = true, .raw = {"+x"}}},
      {"a name holding a blank",
       "diff --git a/my file.txt b/my file.txt\n--- a/my file.txt\n+++ b/my file.txt\n"
       "@@ -1 +1 @@\n-a\n+b\n",
       {.path = "my file.txt", .added = 1, .deleted = 1, .hunks = 1, .raw = {"-a", "+b"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const diffFile file = parseDiffSection(c.section);
    const Expected& e = c.expected;
    EXPECT_EQ(file.path, e.path);
    EXPECT_EQ(file.oldPath, e.oldPath);
    EXPECT_EQ(file.addedLines, e.added);
    EXPECT_EQ(file.deletedLines, e.deleted);
    EXPECT_EQ(file.hunkCount, e.hunks);
    EXPECT_EQ(file.isNew, e.isNew);
    EXPECT_EQ(file.isDeleted, e.isDeleted);
    EXPECT_EQ(file.isBinary, e.isBinary);
    EXPECT_EQ(file.isSubmodule, e.isSubmodule);
    EXPECT_EQ(file.isRenamed, e.isRenamed);
    EXPECT_EQ(file.isWhitespace, e.isWhitespace);
    // In the first case the second "@@" line ends a run of four lines and a run of two follows;
    // together they must read as six lines.
    EXPECT_EQ(RawLines(file), e.raw);
    // The parser counts raw lines apart from building the runs, so this catches the two falling
    // out of step.
    EXPECT_EQ(file.rawLineCount, static_cast<int64_t>(e.raw.size()));
  }
}

// The display path is built from the "rename from" and "rename to" lines, and the hunk after them
// is still counted.
TEST(ParseDiffSection, RenameWithChangesKeepsBothPathsAndCounts) {
  const diffFile file = parseDiffSection(
      "diff --git a/a.txt b/src/b.txt\nsimilarity index 80%\nrename from a.txt\n"
      "rename to src/b.txt\nindex 1..2 100644\n--- a/a.txt\n+++ b/src/b.txt\n@@ -1 +1 @@\n"
      "-x\n+y\n");
  EXPECT_TRUE(file.isRenamed);
  EXPECT_EQ(file.renameFrom, "a.txt");
  EXPECT_EQ(file.renameTo, "src/b.txt");
  EXPECT_EQ(file.path, "a.txt \u2192 src/b.txt");
  EXPECT_EQ(file.addedLines, 1);
  EXPECT_EQ(file.deletedLines, 1);
}

TEST(ParseDiff, SplitsOnlyAtFileStartsAndKeepsLeadingWarnings) {
  // Held in a named string because the records view it; a temporary would be gone before RawLines
  // reads the second file. The last line has no line feed, so the final run must end with the text
  // itself.
  const std::string diff =
      "WARNING: Working tree has merge conflicts / unmerged files.\n"
      "diff --git a/a.txt b/a.txt\n"
      "--- a/a.txt\n"
      "+++ b/a.txt\n"
      "@@ -1,2 +1,2 @@\n"
      " diff --git a/not b/a-file\n"
      "-x\n"
      "+y\n"
      "diff --git a/b.txt b/b.txt\n"
      "--- a/b.txt\n"
      "+++ b/b.txt\n"
      "@@ -1 +1 @@\n"
      "-1\n"
      "+2";
  const ParsedDiff parsed = parseDiff(diff);
  EXPECT_EQ(parsed.warnings, std::vector<std::string>{
                                 "WARNING: Working tree has merge conflicts / unmerged files."});
  // Ends the test on a wrong count, since the lines below index into files.
  ASSERT_EQ(parsed.files.size(), 2u);
  EXPECT_EQ(parsed.files[0].path, "a.txt");
  // The three are the context line that looks like a file start, "-x" and "+y". The leading blank
  // is what keeps that context line from opening a third file.
  EXPECT_EQ(parsed.files[0].rawLineCount, 3);
  EXPECT_EQ(parsed.files[1].path, "b.txt");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(RawLines(parsed.files[1]), (std::vector<std::string>{"-1", "+2"}));
}

// A diff of nothing but white space returns before its lines are read, which leaves both lists
// empty.
TEST(ParseDiff, BlankOrWarningOnlyDiffs) {
  EXPECT_TRUE(parseDiff("").files.empty());
  EXPECT_TRUE(parseDiff(" \n\n").warnings.empty());
  // The warning stands even when no file changed: unmerged paths are worth knowing about.
  const ParsedDiff warning_only = parseDiff("WARNING: Working tree has merge conflicts.\n");
  EXPECT_EQ(warning_only.warnings,
            std::vector<std::string>{"WARNING: Working tree has merge conflicts."});
  EXPECT_TRUE(warning_only.files.empty());
}

}  // namespace
}  // namespace handoff
