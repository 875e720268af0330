#include "tui/timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "base/strings.h"
#include "session/numbering.h"
#include "tui/active_session_view.h"
#include "tui/model.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

constexpr std::string_view kRailColor = "#555555";
constexpr std::string_view kSelectedColor = "#7DD3FC";
constexpr std::string_view kBlockerColor = "#FF6600";

// Cells of the card frame for a screen width.
int CardWidth(int screen_width) {
  const int width = screen_width < 40 ? 38 : screen_width - 2;
  return std::max(width - 4, 20);
}

std::string EventTimeText(const config::DisplayTimeFormatter& formatter, base::TimePoint t) {
  return t == base::TimePoint{} ? std::string(5, ' ') : formatter.EventTime(t);
}

// Draws cards at one width. The rail's pieces are the same for every card of a colour, so they
// are styled once per painter rather than once per line.
class CardPainter {
 public:
  CardPainter(int screen_width, const config::DisplayTimeFormatter& formatter,
              style::ColorProfile profile)
      : card_width_(CardWidth(screen_width)),
        formatter_(formatter),
        profile_(profile),
        plain_(RailPieces(kRailColor)),
        selected_(RailPieces(kSelectedColor)),
        blocker_(RailPieces(kBlockerColor)) {}

  // Every line one event adds to the timeline: its framed card behind the rail, then the rail's
  // closing line. The count does not depend on selected.
  std::vector<std::string> Paint(const session::SessionEvent& event, size_t number,
                                 bool selected) const {
    const bool blocker = event.Type == "Blocker";
    const style::Style frame = selected  ? selectedEventBoxStyle
                               : blocker ? blockerBoxStyle.Foreground(kBlockerColor)
                                         : eventBoxStyle;
    const style::Style& heading_style = blocker ? blockerLabelStyle : bodyTextStyle;
    const Rail& rail = selected ? selected_ : blocker ? blocker_ : plain_;

    const std::string time = EventTimeText(formatter_, event.Time);
    // Only notes and blockers carry a number: it is the one the edit command and the status
    // listing use, so a "Stop" card has none.
    std::string card =
        heading_style.Render(number > 0 ? fmt::format("[{}] {} · {}", number, event.Type, time)
                                        : fmt::format("{} · {}", event.Type, time),
                             profile_);
    if (event.CorrectedAt != base::TimePoint{}) {
      card +=
          "\n" + metaStyle.Render("modified " + formatter_.EventTime(event.CorrectedAt), profile_);
    }
    for (const std::string& line : splitLines(event.Body, card_width_ - 4)) {
      if (!base::IsBlank(line)) {
        card += "\n" + bodyTextStyle.Render(line, profile_);
      }
    }

    std::vector<std::string> out;
    const std::string framed = frame.Render(card, profile_);
    for (std::string_view line : base::Split(framed, "\n")) {
      out.push_back((out.empty() ? rail.first : rail.next) + std::string(line));
    }
    out.push_back(rail.closing);
    return out;
  }

 private:
  struct Rail {
    std::string first;    // before a card's first line
    std::string next;     // before its other lines
    std::string closing;  // the line under the card
  };

  Rail RailPieces(std::string_view color) const {
    const style::Style rail = timelineRailStyle.Foreground(color);
    std::string closing = "│ └";
    for (int i = 0; i < card_width_; ++i) {
      closing += "─";
    }
    closing += "┘";
    return Rail{rail.Render("│ ├", profile_), rail.Render("│ │", profile_),
                rail.Render(closing, profile_)};
  }

  int card_width_;
  const config::DisplayTimeFormatter& formatter_;
  style::ColorProfile profile_;
  Rail plain_;
  Rail selected_;
  Rail blocker_;
};

// The range [start, end) of timeline lines shown for a height.
std::pair<size_t, size_t> VisibleRange(size_t count, int height, int offset) {
  if (count == 0) {
    return {0, 0};
  }
  const size_t start = static_cast<size_t>(std::clamp(offset, 0, static_cast<int>(count) - 1));
  const size_t end = height < 1 ? count : std::min(start + static_cast<size_t>(height), count);
  return {start, end};
}

}  // namespace

std::vector<size_t> filterVisibleEvents(const std::vector<session::SessionEvent>& events) {
  std::vector<size_t> visible;
  for (size_t i = 0; i < events.size(); ++i) {
    if (events[i].Type != "Start" && !events[i].IsDeleted) {
      visible.push_back(i);
    }
  }
  return visible;
}

TimelineLines renderEventLines(const std::vector<session::SessionEvent>& events,
                               const std::vector<size_t>& visible, int width,
                               const config::DisplayTimeFormatter& formatter, int selected,
                               style::ColorProfile profile) {
  const session::EditableEvents numbers(events);
  const CardPainter painter(width, formatter, profile);
  TimelineLines out;
  out.starts.reserve(visible.size());
  for (size_t i = 0; i < visible.size(); ++i) {
    out.starts.push_back(static_cast<int>(out.lines.size()));
    std::vector<std::string> card = painter.Paint(events[visible[i]], numbers.NumberOf(visible[i]),
                                                  static_cast<int>(i) == selected);
    std::move(card.begin(), card.end(), std::back_inserter(out.lines));
  }
  return out;
}

TimelineLines buildActiveSessionTimelineLines(const Model& m) {
  return renderEventLines(m.Events, filterVisibleEvents(m.Events), m.Width, m.displayTime,
                          m.SelectedEvent, m.profile);
}

const std::vector<std::string>& activeSessionTimelineLines(const Model& m,
                                                           std::vector<std::string>& scratch) {
  if (!m.activeTimelineLines.empty() && m.activeTimelineWidth == m.Width) {
    return m.activeTimelineLines;
  }
  scratch = buildActiveSessionTimelineLines(m).lines;
  return scratch;
}

void refreshActiveTimelineCache(Model& m) {
  TimelineLines built = buildActiveSessionTimelineLines(m);
  m.activeTimelineLines = std::move(built.lines);
  m.activeEventLineStarts = std::move(built.starts);
  m.activeTimelineWidth = m.Width;
}

void reselectTimelineCards(Model& m, int old_index, int new_index) {
  if (m.activeTimelineLines.empty() || m.activeTimelineWidth != m.Width || old_index == new_index) {
    return;
  }
  const std::vector<size_t> visible = filterVisibleEvents(m.Events);
  if (visible.size() != m.activeEventLineStarts.size()) {
    // The cache does not match the events it should have been built from: build it afresh.
    refreshActiveTimelineCache(m);
    return;
  }
  const session::EditableEvents numbers(m.Events);
  const CardPainter painter(m.Width, m.displayTime, m.profile);
  for (const int index : {old_index, new_index}) {
    if (index < 0 || static_cast<size_t>(index) >= visible.size()) {
      continue;
    }
    const size_t position = visible[static_cast<size_t>(index)];
    std::vector<std::string> card =
        painter.Paint(m.Events[position], numbers.NumberOf(position), index == new_index);
    const size_t start = static_cast<size_t>(m.activeEventLineStarts[static_cast<size_t>(index)]);
    if (start + card.size() > m.activeTimelineLines.size()) {
      refreshActiveTimelineCache(m);
      return;
    }
    std::move(card.begin(), card.end(),
              m.activeTimelineLines.begin() + static_cast<std::ptrdiff_t>(start));
  }
}

int activeSessionTimelineHeight(const Model& m) {
  const int above_bottom = std::max(m.Height - bottomSectionHeight(m), 0);
  return std::max(above_bottom - countLines(renderHeader(m)) - 1, 0);
}

int activeSessionMaxScrollOffset(const Model& m) {
  std::vector<std::string> scratch;
  const int lines = static_cast<int>(activeSessionTimelineLines(m, scratch).size());
  return std::max(lines - std::max(activeSessionTimelineHeight(m), 1), 0);
}

void clampActiveSessionModelScroll(Model& m) {
  m.ScrollOffset = std::clamp(m.ScrollOffset, 0, activeSessionMaxScrollOffset(m));
}

int activeSessionPageSize(const Model& m) {
  return std::max(activeSessionTimelineHeight(m), 1);
}

std::string renderTimeline(int height, const Model& m) {
  std::vector<std::string> scratch;
  const std::vector<std::string>& lines = activeSessionTimelineLines(m, scratch);
  const auto [start, end] = VisibleRange(lines.size(), height, m.ScrollOffset);
  std::string out;
  for (size_t i = start; i < end; ++i) {
    if (i > start) {
      out += '\n';
    }
    out += lines[i];
  }
  return out;
}

int renderedTimelineLineCount(int height, const Model& m) {
  std::vector<std::string> scratch;
  const auto [start, end] =
      VisibleRange(activeSessionTimelineLines(m, scratch).size(), height, m.ScrollOffset);
  return static_cast<int>(end - start);
}

int selectedEditableEventIndex(const Model& m) {
  if (m.SelectedEvent < 0) {
    return -1;
  }
  const std::vector<size_t> visible = filterVisibleEvents(m.Events);
  if (static_cast<size_t>(m.SelectedEvent) >= visible.size()) {
    return -1;
  }
  const size_t position = visible[static_cast<size_t>(m.SelectedEvent)];
  if (m.Events[position].Type == "Stop") {
    return -1;
  }
  return static_cast<int>(position);
}

}  // namespace tui
