// Code blocks: framed by the sheet's before and after lines, every line shaded to the width;
// lines of a "diff" block coloured as deleted, inserted, hunk or context lines.

#include <algorithm>

#include "base/strings.h"
#include "base/text_width.h"
#include "markdown/renderer.h"
#include "style/ansi.h"

namespace markdown {

namespace {

// Only the first word of the info string counts, and its case matters: "diff title" is a diff,
// "diffs" and "Diff" are not.
bool IsDiff(const char* info) {
  if (info == nullptr) {
    return false;
  }
  const std::string_view text(info);
  const std::string_view word = text.substr(0, text.find_first_of(" \t"));
  return word == "diff";
}

std::string ExpandTabs(std::string_view line) {
  std::string out;
  for (char c : line) {
    // A tab becomes four blanks wherever it stands, not a jump to the next tab stop.
    if (c == '\t') {
      out += "    ";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void Renderer::CodeBlock(cmark_node* node, int width, std::vector<std::string>& out) const {
  const CodeBlockStyle& code = options_.sheet.code_block;
  const bool diff = IsDiff(cmark_node_get_fence_info(node));
  const char* literal_text = cmark_node_get_literal(node);
  std::string_view literal = literal_text == nullptr ? std::string_view() : literal_text;
  // The last line feed ends a line and does not begin another. Just one is removed, so blank lines
  // at the end of the block stay.
  if (!literal.empty() && literal.back() == '\n') {
    literal.remove_suffix(1);
  }
  const std::string margin(static_cast<size_t>(std::max(code.block.margin, 0)), ' ');
  // At least one column is left for text, however narrow the width.
  const int inner = std::max(width - code.block.margin, 1);
  for (std::string& line : FrameLines(code.block.before)) {
    out.push_back(margin + line);
  }
  for (std::string_view raw : base::Split(literal, "\n")) {
    const TextStyle* kind = &code.block.text;
    // Only the start of the line decides, so a "--- a/x" line would be coloured as deleted.
    if (diff && raw.starts_with("@@")) {
      kind = &code.hunk;
    } else if (diff && raw.starts_with("+")) {
      kind = &code.inserted;
    } else if (diff && raw.starts_with("-")) {
      kind = &code.deleted;
    }
    std::string text = style::Truncate(ExpandTabs(raw), inner);
    text.append(static_cast<size_t>(std::max(inner - base::DisplayWidth(text), 0)), ' ');
    const std::string on = Sgr(*kind);
    out.push_back(margin + on + text + (on.empty() ? "" : std::string(Reset())));
  }
  for (std::string& line : FrameLines(code.block.after)) {
    out.push_back(margin + line);
  }
}

}  // namespace markdown
