/*
 * Keeps a document as a row of blocks with cached lines and renders them lazily from the front.
 * Setters and folds mark blocks stale and pull rendered_ back; the Render methods push it forward
 * through RenderNext, which also renews offsets_. Lookups by line or path read only that prefix,
 * so a caller renders far enough before asking. One block the renderer rejects turns the whole
 * body into plain lines until every block is marked stale again.
 */
#include "tui/handoff_body.h"

#include <algorithm>

#include "base/strings.h"
#include "tui/handoff_render.h"

namespace tui {

namespace {

constexpr HandoffFormat kScreenFormat(int lineLimit) {
  return {lineLimit, false, true, true};
}

}  // namespace

void HandoffBody::SetDocument(std::string content) {
  collapsed_.clear();
  ReplaceDocument(std::move(content));
}

void HandoffBody::ReplaceDocument(std::string content) {
  content_ = std::move(content);
  Rebuild();
}

void HandoffBody::SetLineLimit(int limit) {
  if (limit == lineLimit_) {
    return;
  }
  lineLimit_ = limit;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (!blocks_[i].piece.path.empty()) {
      MarkStale(i);
    }
  }
}

void HandoffBody::SetStyle(int lineWidth, style::ColorProfile profile) {
  if (lineWidth != width_ || profile != profile_) {
    width_ = lineWidth;
    profile_ = profile;
    MarkAllStale();
  }
}

void HandoffBody::Rebuild() {
  // The pieces hold views into normalized_, so the old blocks go before the string is replaced,
  // and the new ones are cut from the member, not from a temporary.
  blocks_.clear();
  paths_.clear();
  normalized_ = normalizeLegacyDiffFences(content_);
  for (HandoffPiece& piece : splitHandoffPieces(normalized_, &paths_)) {
    blocks_.push_back({std::move(piece), {}, true});
  }
  MarkAllStale();
}

void HandoffBody::MarkAllStale() {
  for (Block& block : blocks_) {
    block.stale = true;
  }
  rendered_ = 0;
  // One entry more than there are blocks, so offsets_[rendered_] exists even when all are
  // rendered.
  offsets_.assign(blocks_.size() + 1, 0);
  fallback_ = false;
  ++version_;
}

void HandoffBody::MarkStale(size_t block) {
  blocks_[block].stale = true;
  // Later blocks keep their lines. With five rendered blocks, a fold of block 2 sets rendered_ to
  // 2; RenderNext renders it and steps over 3 and 4, renewing only their offsets.
  rendered_ = std::min(rendered_, block);
  ++version_;
}

std::string HandoffBody::DisplayMarkdown(const Block& block) const {
  std::vector<std::string> markdown;
  formatHandoffPiece(block.piece, collapsed_.contains(block.piece.path), kScreenFormat(lineLimit_),
                     markdown);
  std::string text = base::Join(markdown, "\n");
  return block.piece.path.empty() ? transformTodoListSection(text) : text;
}

void HandoffBody::RenderNext() {
  ++version_;
  // Needs !complete(); the block at rendered_ is stale then, since the loop below stops at the
  // first stale one.
  Block& block = blocks_[rendered_];
  // After a failure a fold rebuilds all blocks, because trimming the ends depends on them all.
  if (fallback_) {
    FallBack();
    return;
  }
  base::Result<std::vector<std::string>> lines =
      renderHandoffLines(DisplayMarkdown(block), width_, profile_, block.piece.path.empty());
  if (!lines.has_value()) {
    FallBack();
    return;
  }
  block.lines = *std::move(lines);
  // One empty line parts a block from the next, as between the blocks of one document.
  if (!block.lines.empty() && rendered_ + 1 < blocks_.size()) {
    block.lines.emplace_back();
  }
  block.stale = false;
  for (; rendered_ < blocks_.size() && !blocks_[rendered_].stale; ++rendered_) {
    offsets_[rendered_ + 1] =
        offsets_[rendered_] + static_cast<int>(blocks_[rendered_].lines.size());
  }
}

void HandoffBody::FallBack() {
  fallback_ = true;
  for (Block& block : blocks_) {
    block.lines = plainHandoffLines(DisplayMarkdown(block), width_);
    block.stale = false;
  }
  // The display Markdown's leading and trailing line breaks are no lines of the body.
  for (auto it = blocks_.begin(); it != blocks_.end(); ++it) {
    // Blocks made only of empty lines are emptied on the way to the first text: {"", ""}, {"",
    // "a"} becomes {}, {"a"}.
    std::vector<std::string>& lines = it->lines;
    const auto text = std::find_if(lines.begin(), lines.end(),
                                   [](const std::string& line) { return !line.empty(); });
    lines.erase(lines.begin(), text);
    if (!lines.empty()) {
      break;
    }
  }
  for (auto it = blocks_.rbegin(); it != blocks_.rend(); ++it) {
    std::vector<std::string>& lines = it->lines;
    while (!lines.empty() && lines.back().empty()) {
      lines.pop_back();
    }
    if (!lines.empty()) {
      break;
    }
  }
  for (rendered_ = 0; rendered_ < blocks_.size(); ++rendered_) {
    offsets_[rendered_ + 1] =
        offsets_[rendered_] + static_cast<int>(blocks_[rendered_].lines.size());
  }
}

void HandoffBody::RenderLines(int lines) {
  while (!complete() && lineCount() < lines) {
    RenderNext();
  }
}

void HandoffBody::RenderAll() {
  while (!complete()) {
    RenderNext();
  }
}

void HandoffBody::RenderThrough(std::string_view path) {
  // An unknown path gives blocks_.size(), so the loop then renders everything.
  const size_t block = blockOfPath(path);
  while (!complete() && rendered_ <= block) {
    RenderNext();
  }
}

bool HandoffBody::RenderSome(std::chrono::nanoseconds budget) {
  const auto end = std::chrono::steady_clock::now() + budget;
  do {
    if (complete()) {
      break;
    }
    // The clock is read after a block, so a zero budget still renders one and a long block can
    // overrun the budget.
    RenderNext();
  } while (std::chrono::steady_clock::now() < end);
  return !complete();
}

size_t HandoffBody::blockOf(int i) const {
  const auto first = offsets_.begin();
  const auto next = std::upper_bound(first, first + static_cast<std::ptrdiff_t>(rendered_) + 1, i);
  return static_cast<size_t>(next - first - 1);
}

size_t HandoffBody::blockOfPath(std::string_view path) const {
  // Ordinary text has an empty path, which must not match as a diff.
  if (path.empty()) {
    return blocks_.size();
  }
  const auto found = std::find_if(blocks_.begin(), blocks_.end(),
                                  [&](const Block& block) { return block.piece.path == path; });
  return static_cast<size_t>(found - blocks_.begin());
}

const std::string& HandoffBody::line(int i) const {
  const size_t block = blockOf(i);
  return blocks_[block].lines[static_cast<size_t>(i - offsets_[block])];
}

std::pair<int, int> HandoffBody::diffLines(std::string_view path) const {
  const size_t block = blockOfPath(path);
  if (block >= rendered_ || blocks_[block].lines.empty()) {
    return {-1, -1};
  }
  return {offsets_[block], offsets_[block + 1]};
}

int HandoffBody::headingLine(std::string_view path) const {
  return diffLines(path).first;
}

std::string_view HandoffBody::headingAt(int i) const {
  if (i < 0 || i >= lineCount()) {
    return {};
  }
  const size_t block = blockOf(i);
  return offsets_[block] == i ? std::string_view(blocks_[block].piece.path) : std::string_view();
}

std::string_view HandoffBody::firstHeadingIn(int from, int to) const {
  from = std::max(from, 0);
  to = std::min(to, lineCount());
  if (from >= to) {
    return {};
  }
  for (size_t block = blockOf(from); block < rendered_ && offsets_[block] < to; ++block) {
    if (offsets_[block] >= from && !blocks_[block].piece.path.empty() &&
        !blocks_[block].lines.empty()) {
      return blocks_[block].piece.path;
    }
  }
  return {};
}

std::string_view HandoffBody::lastHeadingAtOrBefore(int line) const {
  if (line < 0 || lineCount() == 0) {
    return {};
  }
  // Starting one too high and testing before the decrement lets the unsigned index reach 0 without
  // wrapping.
  for (size_t block = blockOf(std::min(line, lineCount() - 1)) + 1; block-- > 0;) {
    if (!blocks_[block].piece.path.empty() && !blocks_[block].lines.empty()) {
      return blocks_[block].piece.path;
    }
  }
  return {};
}

void HandoffBody::Toggle(std::string_view path) {
  if (base::IsBlank(path)) {
    return;
  }
  if (const auto found = collapsed_.find(path); found != collapsed_.end()) {
    collapsed_.erase(found);
  } else {
    collapsed_.emplace(path);
  }
  for (size_t i = 0; i < blocks_.size(); ++i) {
    // A path can occur in several diffs, and they fold together.
    if (blocks_[i].piece.path == path) {
      MarkStale(i);
    }
  }
}

void HandoffBody::ToggleAll() {
  if (paths_.empty()) {
    return;
  }
  const bool all = std::all_of(paths_.begin(), paths_.end(),
                               [&](const std::string& path) { return collapsed_.contains(path); });
  // Cleared in both cases, which also drops folds whose path the document no longer has.
  collapsed_.clear();
  if (!all) {
    collapsed_.insert(paths_.begin(), paths_.end());
  }
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (!blocks_[i].piece.path.empty()) {
      MarkStale(i);
    }
  }
}

std::string HandoffBody::markdownForSave() const {
  std::vector<std::string> out;
  for (const Block& block : blocks_) {
    // Works from the pieces, so nothing needs to be rendered first; the 0 lifts the line limit.
    formatHandoffPiece(block.piece, collapsed_.contains(block.piece.path), {0, true, false, false},
                       out);
  }
  return base::Join(out, "\n");
}

}  // namespace tui
