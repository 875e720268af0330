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
  if (limit != lineLimit_) {
    lineLimit_ = limit;
    MarkDiffsStale();
  }
}

void HandoffBody::Rebuild() {
  blocks_.clear();
  for (HandoffPiece& piece : splitHandoffPieces(content_)) {
    blocks_.push_back({std::move(piece), {}, true});
  }
  paths_ = handoffDiffPaths(content_);
  offsets_.assign(blocks_.size() + 1, 0);
  width_ = 0;
}

void HandoffBody::MarkDiffsStale() {
  for (Block& block : blocks_) {
    block.stale = block.stale || !block.piece.path.empty();
  }
}

bool HandoffBody::Refresh(int lineWidth, style::ColorProfile profile) {
  if (lineWidth != width_ || profile != profile_) {
    for (Block& block : blocks_) {
      block.stale = true;
    }
    width_ = lineWidth;
    profile_ = profile;
  }
  bool changed = false;
  for (size_t i = 0; i < blocks_.size(); ++i) {
    Block& block = blocks_[i];
    if (!block.stale) {
      continue;
    }
    std::vector<std::string> markdown;
    formatHandoffPiece(block.piece, collapsed_.contains(block.piece.path),
                       kScreenFormat(lineLimit_), markdown);
    std::string text = base::Join(markdown, "\n");
    if (block.piece.path.empty()) {
      text = transformTodoListSection(text);
    }
    block.lines = renderHandoffLines(text, width_, profile_, block.piece.path.empty());
    // One empty line parts a block from the next, as between the blocks of one document.
    if (!block.lines.empty() && i + 1 < blocks_.size()) {
      block.lines.emplace_back();
    }
    block.stale = false;
    changed = true;
  }
  if (changed || offsets_.size() != blocks_.size() + 1) {
    offsets_.assign(blocks_.size() + 1, 0);
    for (size_t i = 0; i < blocks_.size(); ++i) {
      offsets_[i + 1] = offsets_[i] + static_cast<int>(blocks_[i].lines.size());
    }
  }
  return changed;
}

size_t HandoffBody::blockOf(int i) const {
  const auto next = std::upper_bound(offsets_.begin(), offsets_.end(), i);
  return static_cast<size_t>(next - offsets_.begin() - 1);
}

const std::string& HandoffBody::line(int i) const {
  const size_t block = blockOf(i);
  return blocks_[block].lines[static_cast<size_t>(i - offsets_[block])];
}

std::pair<int, int> HandoffBody::diffLines(std::string_view path) const {
  if (path.empty()) {
    return {-1, -1};
  }
  for (size_t i = 0; i < blocks_.size(); ++i) {
    if (blocks_[i].piece.path == path && !blocks_[i].lines.empty()) {
      return {offsets_[i], offsets_[i + 1]};
    }
  }
  return {-1, -1};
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
  for (size_t block = blockOf(from); block < blocks_.size() && offsets_[block] < to; ++block) {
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
  for (Block& block : blocks_) {
    block.stale = block.stale || block.piece.path == path;
  }
}

void HandoffBody::ToggleAll() {
  if (paths_.empty()) {
    return;
  }
  const bool all = std::all_of(paths_.begin(), paths_.end(),
                               [&](const std::string& path) { return collapsed_.contains(path); });
  collapsed_.clear();
  if (!all) {
    collapsed_.insert(paths_.begin(), paths_.end());
  }
  MarkDiffsStale();
}

std::string HandoffBody::markdownForSave() const {
  std::vector<std::string> out;
  for (const Block& block : blocks_) {
    formatHandoffPiece(block.piece, collapsed_.contains(block.piece.path), {0, true, false, false},
                       out);
  }
  return base::Join(out, "\n");
}

}  // namespace tui
