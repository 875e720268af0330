/*
 * Pins the wording, grouping and fencing of the two diff views by comparing whole strings. The
 * prose tests build diffFile values by hand through Modified, while the raw tests go through Raw,
 * which parses literal diff sections first and so depends on the parser too. Expected strings
 * include the blank line that ends a section or block.
 */
#include "handoff/prose.h"

#include <gtest/gtest.h>

namespace handoff {
namespace {

// Sets the path and counts only; a test that needs a new, deleted, renamed, binary or submodule
// file sets that flag itself.
diffFile Modified(std::string path, int64_t added, int64_t deleted, int64_t hunks = 1) {
  diffFile file;
  file.path = std::move(path);
  file.addedLines = added;
  file.deletedLines = deleted;
  file.hunkCount = hunks;
  return file;
}

TEST(FileProse, EachRuleInOrder) {
  diffFile binary = Modified("logo.png", 0, 0, 0);
  binary.isBinary = true;
  diffFile submodule = Modified("vendor/lib", 1, 1);
  submodule.isSubmodule = true;
  // With +40/-2 the ratio is 20, which would read as substantial content added; the rename flag is
  // tested earlier and wins. The sentence takes its names from renameFrom and renameTo, not from
  // this joined path.
  diffFile renamed = Modified("a.txt \u2192 b.txt", 40, 2);
  renamed.isRenamed = true;
  renamed.renameFrom = "a.txt";
  renamed.renameTo = "b.txt";
  diffFile created = Modified("new.txt", 7, 0);
  created.isNew = true;
  diffFile created_twice = Modified("new.txt", 7, 0, 2);
  created_twice.isNew = true;
  diffFile deleted = Modified("old.txt", 0, 12);
  deleted.isDeleted = true;
  diffFile backquoted = Modified("a`b.txt", 2, 0);
  // The edited files walk the thresholds in order. 5/1 is above 3, so content was added; 1 * 3 is
  // below 4, so it was removed. With a zero on either side the ratio counts as 0, so +2/-0 falls
  // through to the totals and is a tweak (2 < 10), while +20/-0 is plain "Modified". 60 + 50 is
  // above 100, a major rewrite.
  const struct {
    diffFile file;
    std::string sentence;
  } cases[] = {
      {binary, "Binary file `logo.png` changed."},
      {submodule, "Submodule `vendor/lib` updated."},
      {renamed, "Renamed `a.txt` to `b.txt`."},
      {created, "Created `new.txt` (+7 lines)."},
      {created_twice, "Created `new.txt` (+7 lines in 2 locations)."},
      {deleted, "Deleted `old.txt` (12 lines)."},
      {Modified("a.go", 5, 1), "Added substantial content to `a.go` (+5/-1)."},
      {Modified("a.go", 1, 4), "Removed substantial content from `a.go` (+1/-4)."},
      {Modified("a.go", 0, 3), "Removed substantial content from `a.go` (+0/-3)."},
      {Modified("a.go", 2, 0), "Tweaked `a.go` (+2/-0)."},
      {Modified("a.go", 0, 0, 0), "Tweaked `a.go` (+0/-0)."},
      {Modified("a.go", 60, 50), "Major rewrite of `a.go` (+60/-50)."},
      {Modified("a.go", 20, 0), "Modified `a.go` (+20/-0)."},
      {Modified("a.go", 20, 10), "Modified `a.go` (+20/-10)."},
      {Modified("a.go", 20, 10, 3), "Modified `a.go` (+20/-10 in 3 locations)."},
      {backquoted, "Tweaked ``a`b.txt`` (+2/-0)."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(fileProse(c.file), c.sentence);
  }
}

TEST(FormatProseChanges, NoFilesOrOnlyWhitespaceChanges) {
  EXPECT_EQ(formatProseChanges({}), "## Changes\nNo code changes during this session.\n\n");
  diffFile blank_lines = Modified("a.txt", 6, 0);
  // The flag drops the file before grouping, so the result is the same as for an empty list
  // despite the six added lines.
  blank_lines.isWhitespace = true;
  EXPECT_EQ(formatProseChanges({blank_lines}),
            "## Changes\nNo code changes during this session.\n\n");
}

TEST(FormatProseChanges, GroupsThreeFilesOfOneDirectoryButNotOfTheTop) {
  // The top directory also holds three files but is listed singly. Its group "." sorts before
  // "internal/store", so those lines come first, and README.md, main.go and Makefile keep their
  // diff order.
  const std::vector<diffFile> files = {
      Modified("internal/store/a.go", 2, 0), Modified("README.md", 1, 1),
      Modified("internal/store/b.go", 2, 0), Modified("main.go", 1, 1),
      Modified("internal/store/c.go", 2, 0), Modified("Makefile", 1, 1),
  };
  EXPECT_EQ(formatProseChanges(files),
            "## Changes\n"
            "- Tweaked `README.md` (+1/-1).\n"
            "- Tweaked `main.go` (+1/-1).\n"
            "- Tweaked `Makefile` (+1/-1).\n"
            "- Updated 3 files in `internal/store/`\n"
            "  - Tweaked `internal/store/a.go` (+2/-0).\n"
            "  - Tweaked `internal/store/b.go` (+2/-0).\n"
            "  - Tweaked `internal/store/c.go` (+2/-0).\n"
            "\n");
}

TEST(FormatProseChanges, CapsAtTenEntriesAndCountsTheRest) {
  std::vector<diffFile> files;
  // Twelve directories, "a" to "l", of one file each: "a" to "j" use up the ten entries, and "k"
  // and "l" are left out.
  for (char dir = 'a'; dir < 'a' + 12; ++dir) {
    files.push_back(Modified(std::string(1, dir) + "/f.txt", 1, 0));
  }
  // A whole group after the cap counts all its files.
  for (const char* name : {"z/1", "z/2", "z/3"}) {
    // These three would form one grouped entry, yet add 3 to the omitted count: 2 + 3 gives the
    // "+5" below.
    files.push_back(Modified(name, 1, 0));
  }
  const std::string changes = formatProseChanges(files);
  // Searching for both lines together shows that nothing stands between the tenth entry and the
  // closing line.
  EXPECT_NE(changes.find("- Tweaked `j/f.txt` (+1/-0).\n- +5 more files changed.\n\n"),
            std::string::npos)
      << changes;
  EXPECT_EQ(changes.find("k/f.txt"), std::string::npos);
}

TEST(FormatProseChanges, RenamedFileBelongsToItsNewDirectory) {
  diffFile renamed = Modified("old/a.go \u2192 pkg/a.go", 0, 0, 0);
  renamed.isRenamed = true;
  renamed.renameFrom = "old/a.go";
  renamed.renameTo = "pkg/a.go";
  EXPECT_EQ(formatProseChanges({Modified("pkg/b.go", 1, 0), renamed, Modified("pkg/c.go", 1, 0)}),
            "## Changes\n"
            "- Updated 3 files in `pkg/`\n"
            "  - Tweaked `pkg/b.go` (+1/-0).\n"
            "  - Renamed `old/a.go` to `pkg/a.go`.\n"
            "  - Tweaked `pkg/c.go` (+1/-0).\n"
            "\n");
}

std::string Raw(const std::vector<std::string>& sections, int64_t limit) {
  std::vector<diffFile> files;
  // The parsed files may view the section text, so the caller's vector has to outlive the Join
  // below; as a reference parameter it does.
  files.reserve(sections.size());
  for (const std::string& section : sections) {
    files.push_back(parseDiffSection(section));
  }
  DocumentParts out;
  formatRawDiff(files, limit, out);
  return out.Join();
}

TEST(FormatRawDiff, BlocksPerTextFile) {
  const std::string ten_lines =
      "diff --git a/a.txt b/a.txt\nnew file mode 100644\n--- /dev/null\n+++ b/a.txt\n"
      "@@ -0,0 +1,10 @@\n+1\n+2\n+3\n+4\n+5\n+6\n+7\n+8\n+9\n+10\n";
  const std::string binary =
      "diff --git a/b.png b/b.png\nindex 1..2 100644\nBinary files a/b.png and b/b.png differ\n";
  // A pure rename has no hunk lines, but unlike the binary file it still gets a heading and an
  // empty block.
  const std::string rename =
      "diff --git a/x b/y\nsimilarity index 100%\nrename from x\nrename to y\n";
  EXPECT_EQ(Raw({ten_lines, binary, rename}, 3),
            "#### a.txt\n\n```diff\n+1\n+2\n+3\n... (truncated, 7 more lines)\n```\n\n"
            "#### x \u2192 y\n\n```diff\n```\n\n");
  // A limit equal to the line count cuts nothing, because truncation needs the limit to be below
  // it.
  EXPECT_EQ(Raw({ten_lines}, 10), Raw({ten_lines}, 0));
  const std::string no_final_newline =
      "diff --git a/c b/c\n--- a/c\n+++ b/c\n@@ -1,2 +1,2 @@\n x\n-a\n\\ No newline at end of "
      "file\n"
      "+b\n\\ No newline at end of file\n@@ -9 +9 @@\n-y\n+z";
  EXPECT_EQ(Raw({no_final_newline}, 0), "#### c\n\n```diff\n x\n-a\n+b\n-y\n+z\n```\n\n");
  EXPECT_EQ(Raw({binary}, 0), "");
}

TEST(FormatRawDiff, LongerFenceWhenALineWouldCloseTheBlock) {
  // Two lines could close a fence, with three and five backquotes; the longer one decides, so the
  // fence has six.
  const std::string markdown =
      "diff --git a/README.md b/README.md\n--- a/README.md\n+++ b/README.md\n@@ -1,3 +1,3 @@\n"
      " ```\n-old\n+new\n  `````  \n";
  EXPECT_EQ(Raw({markdown}, 0),
            "#### README.md\n\n``````diff\n ```\n-old\n+new\n  `````  \n``````\n\n");
  // The "+" before the backquotes keeps the line from closing the block, so three are enough.
  const std::string added_fence =
      "diff --git a/a.md b/a.md\n--- a/a.md\n+++ b/a.md\n@@ -1 +1 @@\n-x\n+```\n";
  EXPECT_EQ(Raw({added_fence}, 0), "#### a.md\n\n```diff\n-x\n+```\n```\n\n");
}

}  // namespace
}  // namespace handoff
