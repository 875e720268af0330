#pragma once

// Reading the working-tree diff into one record per changed file: what happened to it, how many
// lines it gained and lost in how many places, and where its raw hunk lines are. Lines are told
// apart by git's own layout (git/diff_sections.h), never by the words they hold.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace handoff {

// One changed file of a diff. `rawRuns` views the diff text it was read from, which must
// outlive the record.
struct diffFile {
  std::string path;     // display path; "old → new" for a rename
  std::string oldPath;  // the previous path of a renamed file, else empty
  bool isNew = false;
  bool isDeleted = false;
  bool isBinary = false;
  bool isSubmodule = false;  // a gitlink (mode 160000) changed
  bool isRenamed = false;
  std::string renameFrom;
  std::string renameTo;
  int64_t addedLines = 0;
  int64_t deletedLines = 0;
  int64_t hunkCount = 0;
  bool isWhitespace = false;  // more than 80 percent of the changed lines are blank
  // The raw lines (added, deleted and context lines, exactly as in the diff) as runs of lines
  // that follow each other in the diff, each run without its last line feed: a large diff's
  // raw blocks are then copied a run at a time.
  std::vector<std::string_view> rawRuns;
  int64_t rawLineCount = 0;
};

// The warnings that led a diff and its files in diff order.
struct ParsedDiff {
  std::vector<std::string> warnings;
  std::vector<diffFile> files;
};

// The diff read into warnings (the trimmed lines before the first file's section that begin
// with "WARNING:") and one record per file section. Never fails: lines git does not write are
// skipped. The records view diff.
ParsedDiff parseDiff(std::string_view diff);

// The record of one file's section, beginning with its "diff --git " line.
diffFile parseDiffSection(std::string_view section);

// Calls visit(std::string_view line) for every raw line of the file in diff order; hunk range
// lines and git's "\ No newline at end of file" marker are not raw lines.
template <typename Visit>
void ForEachRawLine(const diffFile& file, Visit&& visit) {
  for (const std::string_view run : file.rawRuns) {
    size_t start = 0;
    while (true) {
      const size_t end = run.find('\n', start);
      visit(run.substr(start, end == std::string_view::npos ? end : end - start));
      if (end == std::string_view::npos) {
        break;
      }
      start = end + 1;
    }
  }
}

}  // namespace handoff
