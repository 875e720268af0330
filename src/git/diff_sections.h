#pragma once

// Reading git's unified diff by where git writes each line rather than by what the line says:
// a file's section starts only at "diff --git " in the first column, its header lines come only
// before its first hunk, and a hunk's lines are told by their first character. A deleted SQL
// comment ("--- x"), an added "++ x" line or a context line that reads "@@" or "diff --git" is
// therefore content, never a header. The section filters here and the handoff's diff digest
// share this one reading.

#include <string_view>
#include <vector>

namespace git {

// What one line of a unified diff is.
enum class DiffLineKind {
  kFileStart,  // "diff --git ..." in the first column: the first line of a file's section
  kHeader,     // a line after kFileStart and before the first hunk: index, modes, rename and
               // copy lines, "---", "+++", "Binary files ... differ"
  kHunkStart,  // "@@" in the first column: a hunk's range line
  kAdded,      // "+" in the first column inside a hunk
  kDeleted,    // "-" in the first column inside a hunk
  kContext,    // " " in the first column inside a hunk, or an empty line there
  kNoNewline,  // "\" in the first column inside a hunk: "\ No newline at end of file"
  kOther,      // text before the first section, or a hunk line git does not write
};

// One line of a diff: its kind and its text without the line feed (a carriage return before
// the line feed stays in the text).
struct DiffLine {
  DiffLineKind kind;
  std::string_view text;
};

// Classifies the lines of a diff text given in order, one call per line; it remembers whether
// the current section has reached its first hunk.
class DiffLineClassifier {
 public:
  // The kind of the next line, given without its line feed.
  DiffLineKind Next(std::string_view line);

 private:
  enum class State { kBeforeSection, kHeaders, kHunks };
  State state_ = State::kBeforeSection;
};

// Calls visit(DiffLine) for every line of text in order, classified as one diff: a whole diff
// or one section. A final line feed ends the last line; it does not start an empty one.
template <typename Visit>
void ForEachDiffLine(std::string_view text, Visit&& visit) {
  DiffLineClassifier classifier;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    const std::string_view line = text.substr(start, end - start);
    visit(DiffLine{classifier.Next(line), line});
    start = end + 1;
  }
}

// Whether a line starts a file's section: "diff --git " in its first column.
bool IsFileStartLine(std::string_view line);

// The file sections of a diff as views into it, in order: each runs from a file-start line up to
// the next one and keeps its final line feed; text before the first section is left out.
std::vector<std::string_view> splitDiffSections(std::string_view diff);

}  // namespace git
