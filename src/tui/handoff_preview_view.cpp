// The handoff preview's layout and drawing: the header with its labels, the visible slice of
// the body with the diff cursor and the search highlights, the prompt boxes; and the mouse,
// which reads the same layout.

#include <algorithm>
#include <limits>

#include "base/strings.h"
#include "style/ansi.h"
#include "tui/handoff_layout.h"
#include "tui/handoff_preview_screen.h"
#include "tui/model.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

// The lines a prompt box takes: a framed line.
constexpr int kPromptBoxLines = 3;

// The match is on these exact bytes: shownLines swaps the first for the second on the lines of the
// diff under the cursor, and a line without the first sequence, such as uncoloured text, stays as
// it is.
constexpr std::string_view kCodeBackground = "\x1b[48;5;235m";
constexpr std::string_view kCursorBackground = "\x1b[48;5;236m";

// Puts the margin before every line, blank ones too: "a\nb" with padding 2 becomes "  a\n  b". A
// padding of zero or less leaves the text alone.
std::string indentLines(std::string_view text, int padding) {
  if (padding <= 0) {
    return std::string(text);
  }
  const std::string margin(static_cast<size_t>(padding), ' ');
  std::string out;
  bool first = true;
  for (std::string_view line : base::Split(text, "\n")) {
    if (!first) {
      out += '\n';
    }
    first = false;
    out += margin;
    out += line;
  }
  return out;
}

}  // namespace

// Takes the size, colours and limits from shared and returns the rows the screen will use. View,
// HandleMouse and the prompts read the fields set here, so it has to run before them after a
// resize. The width comes first, since the body and the message lines are both made for
// lineWidth_.
int HandoffPreviewScreen::Layout(const Frame& frame, const Shared& shared) {
  lineWidth_ = previewLineWidth(shared.Width);
  padding_ = previewLeftPadding(shared.Width);
  profile_ = shared.profile;
  // The configured limit is clamped before the cast, so a negative one becomes 0 and a huge one
  // the largest int instead of wrapping.
  body_.SetLineLimit(static_cast<int>(std::clamp<int64_t>(
      shared.Config.TUI.HandoffPreview.DiffLineLimit, 0, std::numeric_limits<int>::max())));
  body_.SetStyle(lineWidth_, profile_);
  // One row, for the single line View shows in place of an empty document.
  if (body_.content().empty()) {
    return 1;
  }
  // The folded-diff question and the save prompt share one box, as View draws only one of them;
  // the search box is counted apart, so up to six rows go to prompts.
  const int prompts = (!confirmAction_.empty() || saveOpen_ ? kPromptBoxLines : 0) +
                      (searchOpen_ ? kPromptBoxLines : 0);
  // Every row that is not body: the header, the footer, the messages and the boxes. It must agree
  // with what View stacks. At a height of 12 with a one-line footer, 9 body rows remain; an error
  // and a notification bring that to 7.
  const int fixed = 1 + countLines(frame.footer) +
                    static_cast<int>(renderHandoffMessages(shared).size()) + prompts;
  // At least one body row is kept, so on a very low terminal the returned sum can be more than the
  // height.
  const int rows = std::max(1, previewViewportHeight(shared.Height) - fixed);
  viewport_.SetHeight(rows);
  // Comes after SetHeight, because the range the offset is held to depends on the number of rows.
  bodyChanged();
  return fixed + rows;
}

std::string HandoffPreviewScreen::renderHandoffHeader(const Shared& shared) const {
  std::string header = handoffTitleStyle.Render("Handoff Preview", shared.profile);
  // The gap must put the labels where handoffButtonBounds says they are, as HandleMouse tests
  // clicks against those bounds. In a column of 72 the copy label starts at cell 53; a column of
  // 33 has no labels.
  if (lineWidth_ >= kHandoffButtonsMinWidth) {
    header +=
        std::string(static_cast<size_t>(std::max(1, lineWidth_ - kHandoffButtonsMinWidth)), ' ');
    header += handoffButtonsStyle.Render("[y Copy] [s Save]", shared.profile);
  }
  return clampPreviewLine(header, lineWidth_);
}

std::string HandoffPreviewScreen::renderCollapsedDiffPrompt(const Shared& shared) const {
  const size_t n = body_.collapsed().size();
  if (n == 0) {
    return {};
  }
  const std::string text = " ⚠ Warning: " + std::to_string(n) + (n == 1 ? " diff" : " diffs") +
                           " context excluded — unrecoverable later. Proceed? [y/n] ";
  // The frame is taken off the width, so that the box with its border is as wide as the column.
  return warningBoxStyle.Width(std::max(10, lineWidth_ - warningBoxStyle.HorizontalFrameSize()))
      .Render(text, shared.profile);
}

std::string HandoffPreviewScreen::renderSavePrompt(const Shared& shared) const {
  const int inner = std::max(1, lineWidth_ - promptBoxStyle.HorizontalFrameSize());
  // While the cursor is blinked off a plain blank takes its cell, so the text keeps its width.
  const std::string cursor = cursorVisible_ ? cursorStyle.Render(" ", shared.profile) : " ";
  return promptBoxStyle.Width(inner).Render(
      renderBoundedInputContent(" Save as: ", saveInput_.Value(), cursor, " ", inner),
      shared.profile);
}

std::string HandoffPreviewScreen::renderSearchPrompt(int matchCount, const Shared& shared) const {
  const int inner = std::max(1, lineWidth_ - searchBoxStyle.HorizontalFrameSize());
  const std::string query = query_.Value();
  std::string counter;
  if (searchOpen_ && !query.empty()) {
    if (matchCount < 1) {
      counter = " No matches";
    } else {
      const std::string noun = matchCount == 1 ? "match" : "matches";
      // matchIndex_ counts into the matches of the last "enter", so it is shown only while the
      // live count is the same. With three matches the counter reads " 3 matches" before "enter"
      // and " 1/3 matches" after it.
      const bool current = matchIndex_ >= 0 && matchIndex_ < matchCount &&
                           matchCount == static_cast<int>(matches_.size());
      counter = " " + (current ? std::to_string(matchIndex_ + 1) + "/" : std::string()) +
                std::to_string(matchCount) + " " + noun;
    }
  }
  // Used below as a byte offset into the query.
  const auto cursor = static_cast<size_t>(query_.Cursor().col);
  std::string input = " Search: ";
  if (cursorVisible_ && cursor < query.size()) {
    // The whole character under the cursor is highlighted, however many bytes it has, so none is
    // cut in the middle. The blank at the end matches the one in the other branch, and the counter
    // does not shift as the cursor blinks.
    const size_t next = style::FirstCluster(std::string_view(query).substr(cursor)).size();
    input += query.substr(0, cursor) +
             cursorStyle.Render(query.substr(cursor, next), shared.profile) +
             query.substr(cursor + next) + " ";
  } else {
    input += query + (cursorVisible_ ? cursorStyle.Render(" ", shared.profile) : " ");
  }
  return searchBoxStyle.Width(inner).Render(truncateInputToWidth(input + counter, inner),
                                            shared.profile);
}

// Builds the body rows from lines already rendered; being const, it cannot ask for more, so the
// layout and scrolling must have done so.
std::vector<std::string> HandoffPreviewScreen::shownLines(const Shared& shared) const {
  const int offset = viewport_.Offset();
  const int end = std::min(body_.lineCount(), offset + viewport_.Height());
  const auto [selectedStart, selectedEnd] = body_.diffLines(selected_);
  const std::vector<SearchMatch>* matches = searchOpen_ ? &allMatches() : nullptr;
  const int matchCount = matches == nullptr ? 0 : static_cast<int>(matches->size());
  const bool currentValid = matchIndex_ >= 0 && matchIndex_ < matchCount &&
                            matchCount == static_cast<int>(matches_.size());
  // Points into the live matches, not matches_, and stays null when the stored index no longer
  // fits them.
  const SearchMatch* current =
      currentValid ? &(*matches)[static_cast<size_t>(matchIndex_)] : nullptr;
  // Needs the matches sorted by line. It starts at the first match on or below the top row and
  // then moves along with the rows, so matches above the screen are skipped without being walked.
  auto match = matches == nullptr
                   ? std::vector<SearchMatch>::const_iterator()
                   : std::lower_bound(matches->begin(), matches->end(), offset,
                                      [](const SearchMatch& m, int line) { return m.Line < line; });
  std::vector<std::string> lines;
  for (int i = offset; i < end; ++i) {
    std::string line = body_.line(i);
    if (i >= selectedStart && i < selectedEnd) {
      line = base::ReplaceAll(line, kCodeBackground, kCursorBackground);
    }
    if (matches != nullptr) {
      std::vector<SearchMatch> onLine;
      for (; match != matches->end() && match->Line == i; ++match) {
        onLine.push_back(*match);
      }
      const SearchMatch* here = current != nullptr && current->Line == i ? current : nullptr;
      line = highlightLineWithActiveMatch(line, onLine, here, shared.profile);
    }
    lines.push_back(std::move(line));
  }
  // Blank rows fill a short body, which keeps the prompts, messages and footer at the bottom where
  // Layout counted them.
  lines.resize(static_cast<size_t>(std::max(viewport_.Height(), 1)));
  return lines;
}

std::vector<std::string> HandoffPreviewScreen::renderHandoffMessages(const Shared& shared) const {
  return renderErrorAndNotification(lineWidth_, shared);
}

// Stacks the parts from top to bottom, the search box below the messages and the other prompts
// above them. A part added here needs its rows added to fixed in Layout.
std::string HandoffPreviewScreen::View(const Frame& frame, const Shared& shared) const {
  if (body_.content().empty()) {
    return "No handoff content available.";
  }
  std::vector<std::string> parts{renderHandoffHeader(shared)};
  for (std::string& line : shownLines(shared)) {
    parts.push_back(std::move(line));
  }
  if (!confirmAction_.empty()) {
    parts.push_back(renderCollapsedDiffPrompt(shared));
  } else if (saveOpen_) {
    parts.push_back(renderSavePrompt(shared));
  }
  for (std::string& line : renderHandoffMessages(shared)) {
    parts.push_back(std::move(line));
  }
  if (searchOpen_) {
    parts.push_back(renderSearchPrompt(static_cast<int>(allMatches().size()), shared));
  }
  // Cut before the margin is added, since lineWidth_ does not include the margin.
  parts.push_back(clampPreviewLine(frame.footer, lineWidth_));
  return indentLines(base::Join(parts, "\n"), padding_);
}

std::string HandoffPreviewScreen::FooterHint(const Shared& /*shared*/, int width) const {
  return handoffPreviewKeymap().Hint(width);
}

// Reads rows and columns by the last layout. Every event counts as taken, also a click that does
// nothing.
Handled HandoffPreviewScreen::HandleMouse(const term::MouseMsg& mouse, Host& host) {
  if (mouse.button == term::MouseButton::kWheelUp) {
    scrollTo(std::max(viewport_.Offset() - 1, 0));
    return Taken();
  }
  if (mouse.button == term::MouseButton::kWheelDown) {
    scrollTo(viewport_.Offset() + 1);
    return Taken();
  }
  if (mouse.button != term::MouseButton::kLeft || mouse.action != term::MouseAction::kPress ||
      body_.content().empty()) {
    return Taken();
  }
  if (mouse.y == 0) {
    // The bounds are screen columns with the left margin included, so mouse.x is compared as it
    // is; each end is exclusive.
    const HandoffButtonBounds bounds = handoffButtonBounds(host.shared().Width);
    if (mouse.x >= bounds.copyStart && mouse.x < bounds.copyEnd) {
      return Taken(copyCmd(host));
    }
    if (mouse.x >= bounds.saveStart && mouse.x < bounds.saveEnd) {
      return Taken(openSavePrompt(host));
    }
    return Taken();
  }
  // Rows 1 to Height() are the body; prompts, messages and footer lie below and ignore clicks.
  if (mouse.y > viewport_.Height()) {
    return Taken();
  }
  const std::string path(body_.headingAt(viewport_.Offset() + mouse.y - 1));
  if (!path.empty()) {
    body_.Toggle(path);
    selected_ = path;
    // Folding changes the number of lines, so the offset has to be brought back into range.
    bodyChanged();
  }
  return Taken();
}

}  // namespace tui
