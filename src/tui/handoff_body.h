#pragma once

// The preview's rendered body and what it is rendered from: the document, the collapsed diffs
// and the diff line limit. The document is cut into pieces (ordinary text, one piece per file's
// diff) and each piece keeps its own rendered lines for the width they were made at, so a fold
// re-renders one diff and a width change re-renders everything once.

#include <string>
#include <string_view>
#include <vector>

#include "style/color.h"
#include "tui/handoff_document.h"

namespace tui {

class HandoffBody {
 public:
  // A new document: every diff expanded.
  void SetDocument(std::string content);
  // The same document with a part rewritten (its todo section): the collapsed diffs stay.
  void ReplaceDocument(std::string content);
  const std::string& content() const { return content_; }
  void SetLineLimit(int limit);

  // Renders what changed since the last call for lineWidth and profile; whether anything did.
  bool Refresh(int lineWidth, style::ColorProfile profile);
  int lineCount() const { return offsets_.empty() ? 0 : offsets_.back(); }
  // Body line i (0 <= i < lineCount()), as of the last Refresh.
  const std::string& line(int i) const;

  // The diff paths in document order (cursor stops), repeats included.
  const std::vector<std::string>& paths() const { return paths_; }
  // The body line of the heading of path's diff block; -1 when it has none.
  int headingLine(std::string_view path) const;
  // The body lines of path's (first) diff block, heading first: {start, end}, end excluded;
  // {-1, -1} when it has none.
  std::pair<int, int> diffLines(std::string_view path) const;
  // The path of the diff whose heading is body line i; empty for every other line.
  std::string_view headingAt(int i) const;
  // The path of the first diff heading among the lines from..to (to excluded); empty for none.
  std::string_view firstHeadingIn(int from, int to) const;
  // The path of the last diff heading at or above line; empty for none.
  std::string_view lastHeadingAtOrBefore(int line) const;

  const CollapsedDiffs& collapsed() const { return collapsed_; }
  // Collapses or expands one diff; a blank path is ignored.
  void Toggle(std::string_view path);
  // With every diff collapsed, expands them all; otherwise collapses them all.
  void ToggleAll();

  // The Markdown to copy or save: collapsed diffs left out, the others whole and unmarked.
  std::string markdownForSave() const;

 private:
  struct Block {
    HandoffPiece piece;
    std::vector<std::string> lines;
    bool stale = true;
  };

  void Rebuild();
  // The block holding body line i (0 <= i < lineCount()).
  size_t blockOf(int i) const;
  void MarkDiffsStale();

  std::string content_;
  CollapsedDiffs collapsed_;
  int lineLimit_ = 0;
  std::vector<Block> blocks_;
  std::vector<std::string> paths_;
  // offsets_[i]: the first body line of block i; the last entry is the line count.
  std::vector<int> offsets_;
  int width_ = 0;
  style::ColorProfile profile_ = style::ColorProfile::kNoColor;
};

}  // namespace tui
