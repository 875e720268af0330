#include "tui/handoff_document.h"

#include "base/strings.h"

namespace tui {

namespace {

constexpr std::string_view kFence = "```";
constexpr std::string_view kDiffFence = "```diff";
constexpr std::string_view kTodoHeading = "## Todo List";

bool isDiffFence(std::string_view line) {
  return base::TrimSpace(line) == kDiffFence;
}

// Only a bare fence closes a block; a diff line such as "+```" does not.
bool isClosingFence(std::string_view line) {
  return base::TrimSpace(line) == kFence;
}

std::vector<std::string> splitLinesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string_view line : base::Split(text, "\n")) {
    lines.emplace_back(line);
  }
  return lines;
}

using LineViews = std::vector<std::string_view>;

// The index of the first non-blank line from `from`, or lines.size().
size_t nextNonBlank(const LineViews& lines, size_t from) {
  while (from < lines.size() && base::IsBlank(lines[from])) {
    ++from;
  }
  return from;
}

// The index of the closing fence after `fence`, or lines.size().
size_t closingFence(const LineViews& lines, size_t fence) {
  size_t i = fence + 1;
  while (i < lines.size() && !isClosingFence(lines[i])) {
    ++i;
  }
  return i;
}

// The diff block whose heading is at lines[heading]: its fence and closing fence, when both
// exist.
bool findDiffBlock(const LineViews& lines, size_t heading, size_t& fence, size_t& closing) {
  fence = nextNonBlank(lines, heading + 1);
  if (fence >= lines.size() || !isDiffFence(lines[fence])) {
    return false;
  }
  closing = closingFence(lines, fence);
  return closing < lines.size();
}

}  // namespace

// A line of only "#### " is trimmed to "####" and does not match, so a diff heading's path is
// never empty; an empty path is what marks ordinary text.
bool isDiffHeading(std::string_view line) {
  return base::TrimSpace(line).starts_with("#### ");
}

std::string_view trimHandoffDiffDisclosureMarker(std::string_view text) {
  text = base::TrimSpace(text);
  for (std::string_view marker : {"▼ ", "▶ "}) {
    if (text.starts_with(marker)) {
      // The marker's size is in bytes; the triangle takes more than one.
      return base::TrimSpace(text.substr(marker.size()));
    }
  }
  return text;
}

std::string handoffDiffPathFromHeading(std::string_view line) {
  std::string_view text = base::TrimSpace(line);
  if (text.starts_with("#### ")) {
    text.remove_prefix(5);
  }
  return std::string(trimHandoffDiffDisclosureMarker(text));
}

// Splits the body of a combined diff: a line that starts with neither + nor - names the next file.
// {"a", "+x", "b", "-y"} gives two sections, each written as heading, empty line, fence, its
// lines, closing fence, empty line; blank lines in the body are dropped.
std::vector<std::string> splitDiffFenceByFile(const std::vector<std::string>& lines) {
  std::vector<HandoffPiece> sections;
  bool open = false;
  for (const std::string& line : lines) {
    const std::string_view trimmed = base::TrimSpace(line);
    if (trimmed.empty()) {
      continue;
    }
    if (!trimmed.starts_with("+") && !trimmed.starts_with("-")) {
      sections.push_back({std::string(trimmed), {}});
      open = true;
      continue;
    }
    // Changes before the first name get a section without a path, written as a fence with no
    // heading.
    if (!open) {
      sections.push_back({});
      open = true;
    }
    sections.back().lines.push_back(line);
  }
  std::vector<std::string> out;
  if (sections.empty()) {
    // An empty combined block stays an empty block.
    return {std::string(kDiffFence), std::string(kFence)};
  }
  for (HandoffPiece& section : sections) {
    if (!section.path.empty()) {
      out.push_back("#### " + section.path);
      out.emplace_back();
    }
    out.emplace_back(kDiffFence);
    for (std::string_view line : section.lines) {
      out.emplace_back(line);
    }
    out.emplace_back(kFence);
    out.emplace_back();
  }
  return out;
}

std::string normalizeLegacyDiffFences(std::string_view content) {
  const std::string unified = content.find('\r') == std::string_view::npos
                                  ? std::string(content)
                                  : base::ReplaceAll(content, "\r\n", "\n");
  const LineViews lines = base::Split(unified, "\n");
  // The text is copied line by line only from the first combined block on: a document without
  // one comes back as it is.
  std::string out;
  bool copying = false;
  auto add = [&out](std::string_view line) {
    out += '\n';
    out += line;
  };
  // The nearest non-blank line above, as read from the input.
  std::string_view above;
  for (size_t i = 0; i < lines.size(); ++i) {
    // A fence under a diff heading already belongs to one file; blank lines between the two do not
    // count.
    if (!isDiffFence(lines[i]) || isDiffHeading(above)) {
      if (copying) {
        add(lines[i]);
      }
      if (!base::IsBlank(lines[i])) {
        above = lines[i];
      }
      continue;
    }
    const size_t closing = closingFence(lines, i);
    // An unclosed fence cannot be split, so it and everything after it stay as they are.
    if (closing >= lines.size()) {
      if (!copying) {
        return unified;
      }
      for (size_t rest = i; rest < lines.size(); ++rest) {
        add(lines[rest]);
      }
      break;
    }
    if (!copying) {
      // Every line before this one, each followed by its line feed; the leading one that add
      // writes is taken off at the end.
      out.reserve(unified.size() + 1);
      if (i > 0) {
        // With a single line "a" before the fence, out becomes "\na": add starts with a line feed,
        // so the last copied one has to go.
        out = "\n";
        out.append(unified.data(), static_cast<size_t>(lines[i].data() - unified.data()));
        out.pop_back();
      }
      copying = true;
    }
    const std::vector<std::string> body(lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                                        lines.begin() + static_cast<std::ptrdiff_t>(closing));
    for (const std::string& line : splitDiffFenceByFile(body)) {
      add(line);
    }
    above = lines[closing];
    i = closing;
  }
  if (!copying) {
    return unified;
  }
  out.erase(0, 1);
  return out;
}

std::vector<HandoffPiece> splitHandoffPieces(std::string_view normalized,
                                             std::vector<std::string>* paths) {
  const LineViews lines = base::Split(normalized, "\n");
  std::vector<HandoffPiece> pieces;
  HandoffPiece text;
  for (size_t i = 0; i < lines.size(); ++i) {
    size_t fence = 0;
    size_t closing = 0;
    // A heading with no closed diff fence under it stays ordinary text.
    if (isDiffHeading(lines[i]) && findDiffBlock(lines, i, fence, closing)) {
      if (!text.lines.empty()) {
        pieces.push_back(std::move(text));
        text = {};
      }
      HandoffPiece diff{handoffDiffPathFromHeading(lines[i]), {}};
      // Only the lines between the fences are kept; formatHandoffPiece writes the heading and
      // fences anew, with one empty line between them.
      diff.lines.assign(lines.begin() + static_cast<std::ptrdiff_t>(fence + 1),
                        lines.begin() + static_cast<std::ptrdiff_t>(closing));
      pieces.push_back(std::move(diff));
      i = closing;
      continue;
    }
    text.lines.emplace_back(lines[i]);
  }
  if (!text.lines.empty()) {
    pieces.push_back(std::move(text));
  }
  // Every heading over a diff fence, closed or not, and wherever it stands.
  for (size_t i = 0; paths != nullptr && i < lines.size(); ++i) {
    // The paths can thus hold entries that no piece has, such as a heading over an unclosed fence.
    if (isDiffHeading(lines[i])) {
      const size_t next = nextNonBlank(lines, i + 1);
      if (next < lines.size() && isDiffFence(lines[next])) {
        paths->push_back(handoffDiffPathFromHeading(lines[i]));
      }
    }
  }
  return pieces;
}

void formatHandoffPiece(const HandoffPiece& piece, bool collapsed, const HandoffFormat& format,
                        std::vector<std::string>& out) {
  if (piece.path.empty()) {
    out.insert(out.end(), piece.lines.begin(), piece.lines.end());
    return;
  }
  if (collapsed) {
    if (format.excludeCollapsed) {
      // Nothing is written, not even the heading.
      return;
    }
    out.push_back("#### " + std::string(format.showMarkers ? "▶ " : "") + piece.path);
    out.emplace_back();
    if (format.showCollapsedHint) {
      out.emplace_back("_Diff collapsed. Click heading to expand._");
      out.emplace_back();
    }
    return;
  }
  out.push_back("#### " + std::string(format.showMarkers ? "▼ " : "") + piece.path);
  out.emplace_back();
  out.emplace_back(kDiffFence);
  const size_t count = piece.lines.size();
  // Zero and below mean no limit. Three lines with limit 1 give one line and "2 more lines"; with
  // limit 3 all are written without a notice.
  const auto limit = static_cast<size_t>(std::max(format.lineLimit, 0));
  if (limit > 0 && limit < count) {
    out.insert(out.end(), piece.lines.begin(),
               piece.lines.begin() + static_cast<std::ptrdiff_t>(limit));
    // Stands inside the fence, so it shows as a line of the code.
    out.push_back("... (truncated, " + std::to_string(count - limit) + " more lines)");
  } else {
    out.insert(out.end(), piece.lines.begin(), piece.lines.end());
  }
  out.emplace_back(kFence);
  out.emplace_back();
}

std::string formatHandoffMarkdown(std::string_view content, const CollapsedDiffs& collapsed,
                                  const HandoffFormat& format) {
  // Held in a local because the pieces view it.
  const std::string normalized = normalizeLegacyDiffFences(content);
  std::vector<std::string> out;
  for (const HandoffPiece& piece : splitHandoffPieces(normalized)) {
    formatHandoffPiece(piece, !piece.path.empty() && collapsed.contains(piece.path), format, out);
  }
  return base::Join(out, "\n");
}

std::string transformTodoListSection(std::string_view markdown) {
  std::vector<std::string> out;
  bool inSection = false;
  for (std::string_view line : base::Split(markdown, "\n")) {
    if (line.starts_with("## ")) {
      // Another "## " heading ends the section; "### " does not match.
      inSection = line == kTodoHeading;
      out.emplace_back(line);
      continue;
    }
    if (!inSection) {
      out.emplace_back(line);
      continue;
    }
    if (base::IsBlank(line)) {
      if (out.empty() || !out.back().empty()) {
        out.emplace_back();
      }
      continue;
    }
    if (line.starts_with("**Completed**") || line.starts_with("**Open**")) {
      out.emplace_back(line);
      continue;
    }
    const bool done = line.starts_with("- [x] ") || line.starts_with("- [X] ");
    if (!done && !line.starts_with("- [ ] ")) {
      out.emplace_back(line);
      continue;
    }
    // Each item stands apart, so the renderer never joins two into one paragraph.
    const std::string_view last = out.empty() ? "" : base::TrimSpace(out.back());
    // Right after a label or an empty line no further one is needed.
    if (!last.empty() && last != "**Completed**" && last != "**Open**") {
      out.emplace_back();
    }
    // 6 is the length of "- [ ] " with its trailing space.
    out.push_back(std::string(done ? "DONE_CHK" : "OPEN_CHK") + std::string(line.substr(6)));
  }
  return base::Join(out, "\n");
}

std::vector<std::string> handoffDiffPaths(std::string_view content) {
  // The pieces view a temporary and are dropped at once; the paths are copies.
  std::vector<std::string> paths;
  (void)splitHandoffPieces(normalizeLegacyDiffFences(content), &paths);
  return paths;
}

std::string replaceHandoffTodoListSection(std::string_view document, std::string_view section) {
  const std::vector<std::string> lines = splitLinesOf(document);
  // The section ends with its own line feed, which the line after it already provides: without
  // it a freshly generated document comes back unchanged.
  if (section.ends_with('\n')) {
    section.remove_suffix(1);
  }
  // A blank section means removal: nothing is added and the old lines still go.
  const std::vector<std::string> added =
      base::IsBlank(section) ? std::vector<std::string>() : splitLinesOf(section);
  // The lines from `from` up to but not including `to` are replaced; both at the end mean that no
  // section was found. With the heading at index 2 and the next "## " at index 5, from is 2 and to
  // is 5.
  size_t from = lines.size();
  size_t to = lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kTodoHeading) {
      from = i;
      to = i + 1;
      while (to < lines.size() && !lines[to].starts_with("## ")) {
        ++to;
      }
      break;
    }
  }
  if (from == lines.size()) {
    if (added.empty()) {
      return std::string(document);
    }
    for (size_t i = 0; i < lines.size(); ++i) {
      if (lines[i] == "## Changes") {
        // An empty range: the section goes in before the changes and replaces nothing. Without
        // that heading it goes at the end.
        from = to = i;
        break;
      }
    }
  }
  std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(from));
  if (!added.empty()) {
    // One empty line parts the section from each neighbour, added only where none is there, so
    // repeated replacements do not pile them up.
    if (!out.empty() && !base::IsBlank(out.back())) {
      out.emplace_back();
    }
    out.insert(out.end(), added.begin(), added.end());
    if (to < lines.size() && !base::IsBlank(lines[to]) && !base::IsBlank(out.back())) {
      out.emplace_back();
    }
  }
  out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(to), lines.end());
  return base::Join(out, "\n");
}

}  // namespace tui
