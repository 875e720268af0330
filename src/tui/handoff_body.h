#pragma once

// The preview's rendered body and what it is rendered from: the document, the collapsed diffs
// and the diff line limit. The document is cut into pieces (ordinary text, one piece per file's
// diff) and each piece keeps its own rendered lines for the width they were made at, so a fold
// re-renders one diff and a width change re-renders everything.
//
// Pieces are rendered on demand, in document order: the body knows the lines of its rendered
// prefix, and whoever needs more lines (to draw them, to scroll to them, to find a heading)
// asks for them first. A big document thus shows its first screen after rendering only the
// pieces on it; RenderSome finishes the rest a slice at a time. When the renderer fails on any
// piece, the whole body is the display Markdown as plain lines instead.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "style/color.h"
#include "tui/handoff_document.h"

namespace tui {

class HandoffBody {
 public:
  HandoffBody() = default;
  // The pieces view the body's own copy of the document: a body stays where it was made.
  HandoffBody(const HandoffBody&) = delete;
  HandoffBody& operator=(const HandoffBody&) = delete;

  // A new document: every diff expanded.
  void SetDocument(std::string content);
  // The same document with a part rewritten (its todo section): the collapsed diffs stay.
  void ReplaceDocument(std::string content);
  const std::string& content() const { return content_; }
  void SetLineLimit(int limit);
  // The line width and the colours drawn with; a change marks every piece for rendering.
  void SetStyle(int lineWidth, style::ColorProfile profile);

  // Renders pieces in order until the first `lines` body lines are known, or all of them.
  void RenderLines(int lines);
  // Renders every piece.
  void RenderAll();
  // Renders the pieces up to path's first diff block.
  void RenderThrough(std::string_view path);
  // Renders the next pieces for about budget (one at least); whether any are left afterwards.
  bool RenderSome(std::chrono::nanoseconds budget);
  // Whether every piece is rendered, so that lineCount() is the body's whole length.
  bool complete() const { return rendered_ == blocks_.size(); }
  // Changes whenever a body line may have: a cache of something read from the lines keeps it.
  uint64_t version() const { return version_; }

  // The lines of the rendered prefix of the body: all of them once complete().
  int lineCount() const { return offsets_[rendered_]; }
  // Body line i (0 <= i < lineCount()).
  const std::string& line(int i) const;

  // The diff paths in document order (cursor stops), repeats included.
  const std::vector<std::string>& paths() const { return paths_; }
  // The body line of the heading of path's diff block; -1 when it has none or it lies beyond
  // the rendered prefix (RenderThrough first).
  int headingLine(std::string_view path) const;
  // The body lines of path's (first) diff block, heading first: {start, end}, end excluded;
  // {-1, -1} when it has none in the rendered prefix.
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
  void MarkAllStale();
  void MarkStale(size_t block);
  // Renders block rendered_ and moves the prefix past it and every fresh block after it.
  void RenderNext();
  // The block's display Markdown.
  std::string DisplayMarkdown(const Block& block) const;
  // Every block's lines become its display Markdown, unrendered, as the lines of the whole
  // display Markdown would be: no empty line between blocks, none at either end.
  void FallBack();
  // The block holding body line i (0 <= i < lineCount()).
  size_t blockOf(int i) const;
  // The index of path's first diff block; blocks_.size() when there is none.
  size_t blockOfPath(std::string_view path) const;

  std::string content_;
  // The document with its combined diff blocks split per file: what the pieces view.
  std::string normalized_;
  CollapsedDiffs collapsed_;
  int lineLimit_ = 0;
  std::vector<Block> blocks_;
  std::vector<std::string> paths_;
  // Blocks before rendered_ are rendered; offsets_[i] (i <= rendered_) is block i's first body
  // line.
  size_t rendered_ = 0;
  std::vector<int> offsets_ = {0};
  int width_ = 0;
  style::ColorProfile profile_ = style::ColorProfile::kNoColor;
  // The renderer failed on a piece: the body is the display Markdown, unrendered.
  bool fallback_ = false;
  uint64_t version_ = 0;
};

}  // namespace tui
