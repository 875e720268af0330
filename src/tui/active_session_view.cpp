// Drawing the active-session screen: the framed header above the visible part of the timeline,
// or the no-session screen, and the layout they are drawn in.

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "style/place.h"
#include "tui/active_session_screen.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

// Both parts are trimmed before the tests, so one made only of spaces counts as missing: "Ada"
// with " " gives "Ada", without empty brackets.
std::string formatAuthor(std::string_view name, std::string_view email) {
  name = base::TrimSpace(name);
  email = base::TrimSpace(email);
  if (name.empty() && email.empty()) {
    return "(unknown)";
  }
  if (name.empty()) {
    return std::string(email);
  }
  if (email.empty()) {
    return std::string(name);
  }
  return fmt::format("{} <{}>", name, email);
}

// TerminalSafe is applied to the session's own text before Render, not to the styled result, so it
// never meets the style's escape codes.
std::string renderHeader(const Shared& shared) {
  if (!shared.ActiveSession) {
    return {};
  }
  const session::SessionRecord& s = *shared.ActiveSession;
  const style::ColorProfile profile = shared.profile;
  std::string text;
  if (!shared.Title.empty()) {
    text += titleStyle.Render(base::TerminalSafe(shared.Title), profile) + " " +
            sessionIDStyle.Render(fmt::format("({})", base::TerminalSafe(s.ID)), profile) + "\n\n";
  }
  // The duration is computed at every drawing, so it advances whenever the screen redraws.
  const std::string duration = formatDuration(shared.wallClock() - s.Started);
  const std::string author = base::TerminalSafe(formatAuthor(s.Author, s.Email));
  const std::string branch = base::TerminalSafe(s.Branch);
  const std::string started = shared.displayTime.DateTime(s.Started);
  // With a title the framed header takes 6 lines when wide and 9 when stacked. Layout counts the
  // rendered lines, so the timeline height follows by itself.
  if (shared.Width < 80) {
    for (const std::string& line : {"Author: " + author, "Branch: " + branch, "Started: " + started,
                                    "Duration: " + duration}) {
      text += metaStyle.Render(line, profile) + "\n";
    }
  } else {
    text += metaStyle.Render(fmt::format("Author: {}  ·  Branch: {}  ·  Started: {}  ·  "
                                         "Duration: {}",
                                         author, branch, started, duration),
                             profile) +
            "\n";
  }
  return panelStyle.Render(text, profile);
}

// Has to run before View, which draws with the timeline height stored here. Returns the lines
// drawn above the padding.
int ActiveSessionScreen::Layout(const Frame& frame, const Shared& shared) {
  if (!shared.ActiveSession) {
    header_lines_ = 0;
    timeline_height_ = 0;
    return 0;
  }
  header_lines_ = countLines(renderHeader(shared));
  // The 1 is the spare line above the bottom block: a body of 11 lines and a 6-line header leave
  // 4. A body too small gives 0, not a negative height.
  timeline_height_ = std::max(std::max(frame.bodyHeight(), 0) - header_lines_ - 1, 0);
  viewport_.SetHeight(timeline_height_);
  // A requested clamp waits until here because the largest offset depends on the height that was
  // just set.
  if (clamp_pending_) {
    viewport_.Clamp();
    clamp_pending_ = false;
  }
  // A single event is the Start, which has no card, so only the header counts.
  if (shared.Events.size() <= 1) {
    return header_lines_;
  }
  const widgets::LineRange shown = viewport_.VisibleRange();
  return header_lines_ + (shown.end - shown.start);
}

std::string ActiveSessionScreen::renderTimeline(int height, const Shared& shared) const {
  std::vector<std::string> scratch;
  const std::vector<std::string>& lines = timeline_.Lines(shared, selected_, scratch);
  // Works on a copy, so this const method can set the line count and height without touching the
  // real scroll state.
  widgets::Viewport viewport = viewport_;
  viewport.SetContentLines(static_cast<int>(lines.size()));
  viewport.SetHeight(height);
  // A height of 0 gives the whole content rather than nothing, so a tiny terminal still gets all
  // the lines.
  const widgets::LineRange shown = viewport.VisibleRange();
  std::string out;
  for (int i = shown.start; i < shown.end; ++i) {
    if (i > shown.start) {
      out += '\n';
    }
    out += lines[static_cast<size_t>(i)];
  }
  return out;
}

std::string ActiveSessionScreen::renderActiveSession(const Shared& shared) const {
  std::string content = renderHeader(shared);
  if (shared.Events.size() > 1) {
    const std::string timeline = renderTimeline(timeline_height_, shared);
    // The newline joins the two parts, so it is left out when there is no timeline text.
    if (!timeline.empty()) {
      content += "\n" + timeline;
    }
  }
  return content;
}

std::string ActiveSessionScreen::renderNoSession(const Frame& frame, const Shared& shared) const {
  // At least one row is kept, so the text has a line to stand on even when the bottom block fills
  // the screen.
  const int area_height = std::max(frame.bodyHeight(), 1);
  return style::Place(shared.Width, area_height, style::Align::kCenter, style::Align::kCenter,
                      "No active session");
}

std::string ActiveSessionScreen::View(const Frame& frame, const Shared& shared) const {
  return shared.ActiveSession ? renderActiveSession(shared) : renderNoSession(frame, shared);
}

}  // namespace tui
