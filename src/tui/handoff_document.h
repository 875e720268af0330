#pragma once

// The handoff document as the preview sees it: per-file diff blocks (a "#### " heading, then a
// fenced diff), older combined diff blocks split per file, diffs collapsed or cut to a line
// limit, the todo section rewritten so each item renders as its own line, and the Markdown that
// copying and saving hand on. All pure functions of their inputs.

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tui {

// The paths of the collapsed diffs.
using CollapsedDiffs = std::set<std::string, std::less<>>;

// A stretch of the document: ordinary lines (empty path), or one file's diff block, its path
// and the diff lines between its fences. The lines are views of the text the piece was cut
// from.
struct HandoffPiece {
  std::string path;
  std::vector<std::string_view> lines;
};

// How diff blocks are written back: at most lineLimit diff lines (0: all) with a note of the
// rest, collapsed ones left out or shown as a heading (with a hint), headings with "▶ "/"▼ ".
struct HandoffFormat {
  int lineLimit = 0;
  bool excludeCollapsed = false;
  bool showCollapsedHint = false;
  bool showMarkers = false;
};

// A line that, trimmed, begins with "#### ".
bool isDiffHeading(std::string_view line);
// A heading's path: "#### " and a leading "▼ " or "▶ " removed, trimmed.
std::string handoffDiffPathFromHeading(std::string_view line);
// text without a leading "▼ " or "▶ ", trimmed.
std::string_view trimHandoffDiffDisclosureMarker(std::string_view text);

// Combined diff blocks (a diff fence with no "#### " heading above it) rewritten as one block
// per file; a fence that never closes leaves the rest unchanged. "\r\n" becomes "\n".
std::string normalizeLegacyDiffFences(std::string_view content);
// The lines of one combined block as per-file blocks (headings, fences, blank lines between).
std::vector<std::string> splitDiffFenceByFile(const std::vector<std::string>& lines);

// A document as normalizeLegacyDiffFences leaves it, cut into pieces that view it, in order;
// joining every piece's formatted lines with "\n" gives formatHandoffMarkdown. With paths,
// handoffDiffPaths is appended to it on the way.
std::vector<HandoffPiece> splitHandoffPieces(std::string_view normalized,
                                             std::vector<std::string>* paths = nullptr);
// The lines a piece stands for under format: ordinary lines unchanged; a diff block as its
// heading, blank line, fence, diff lines, closing fence and blank line, or less when collapsed.
void formatHandoffPiece(const HandoffPiece& piece, bool collapsed, const HandoffFormat& format,
                        std::vector<std::string>& out);
std::string formatHandoffMarkdown(std::string_view content, const CollapsedDiffs& collapsed,
                                  const HandoffFormat& format);

// The todo section with every item turned into a paragraph of its own, its checkbox as the
// placeholder DONE_CHK or OPEN_CHK (replaced after rendering), runs of blank lines as one.
std::string transformTodoListSection(std::string_view markdown);

// The path of every per-file diff block (a diff heading followed by a diff fence, closed or
// not), in document order, repeats included.
std::vector<std::string> handoffDiffPaths(std::string_view content);

// The document with its "## Todo List" section replaced by section (blank: removed), or the
// section inserted before "## Changes" (or at the end) when the document has none.
std::string replaceHandoffTodoListSection(std::string_view document, std::string_view section);

}  // namespace tui
