/*
 * Draws session events as framed cards beside a rail and keeps the drawn lines for reuse.
 * filterVisibleEvents picks positions, renderEventLines has one CardPainter draw them in order and
 * notes where each card starts, and TimelineCache keeps both results with their width. Reselect
 * uses those starts to overwrite two cards in place, which rests on a card having the same number
 * of lines whether selected or not. After the events change, Rebuild has to run, as Lines compares
 * only the width before it returns cached lines.
 */
#include "tui/timeline.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

#include "base/strings.h"
#include "base/terminal_safe.h"
#include "tui/shared.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

constexpr std::string_view kRailColor = "#555555";
constexpr std::string_view kSelectedColor = "#7DD3FC";
constexpr std::string_view kBlockerColor = "#FF6600";

// Cells of the card frame for a screen width.
int CardWidth(int screen_width) {
  // Six cells come off the screen width: 80 gives 74, and any width up to 40 gives 34.
  const int width = screen_width < 40 ? 38 : screen_width - 2;
  return std::max(width - 4, 20);
}

// A default-constructed time counts as unset; five blanks then take its place in the heading.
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
    // Selection wins over the blocker colours for frame and rail, but the heading keeps the
    // blocker label style.
    const style::Style frame = selected  ? selectedEventBoxStyle
                               : blocker ? blockerBoxStyle.Foreground(kBlockerColor)
                                         : eventBoxStyle;
    const style::Style& heading_style = blocker ? blockerLabelStyle : bodyTextStyle;
    const Rail& rail = selected ? selected_ : blocker ? blocker_ : plain_;

    const std::string time = EventTimeText(formatter_, event.Time);
    // Every card carries its place counted from the newest, [1]: in a closed session that is
    // the "Stop" card.
    std::string card = heading_style.Render(
        fmt::format("[{}] {} · {}", number, base::TerminalSafe(event.Type), time), profile_);
    if (event.CorrectedAt != base::TimePoint{}) {
      card +=
          "\n" + metaStyle.Render("modified " + formatter_.EventTime(event.CorrectedAt), profile_);
    }
    // The 4 cells are the card's two edges and two padding cells. At a screen width of 80 the text
    // wraps at 70 bytes, so text with multi-byte characters breaks earlier on screen, and an
    // overlong word still widens the card.
    for (const std::string& line : splitLines(base::TerminalSafe(event.Body), card_width_ - 4)) {
      // splitLines returns one empty line for a blank body; skipping it adds no empty row to the
      // card.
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
    // Appended piece by piece because "─" is several bytes, and the string constructor can repeat
    // only a single char.
    for (int i = 0; i < card_width_; ++i) {
      closing += "─";
    }
    closing += "┘";
    return Rail{rail.Render("│ ├", profile_), rail.Render("│ │", profile_),
                rail.Render(closing, profile_)};
  }

  // Members are initialised in this order, and RailPieces reads card_width_ and profile_, so both
  // must stay above the three rails.
  int card_width_;
  // Held by reference: the formatter must outlive the painter.
  const config::DisplayTimeFormatter& formatter_;
  style::ColorProfile profile_;
  Rail plain_;
  Rail selected_;
  Rail blocker_;
};

}  // namespace

// Gives positions rather than copies, so they hold only for this vector of events, unchanged.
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
  const CardPainter painter(width, formatter, profile);
  TimelineLines out;
  out.starts.reserve(visible.size());
  for (size_t i = 0; i < visible.size(); ++i) {
    out.starts.push_back(static_cast<int>(out.lines.size()));
    // Numbers run down to the newest: with 3 visible events, index 0 is drawn as [3] and index 2
    // as [1]. A selected of -1 matches no index.
    std::vector<std::string> card =
        painter.Paint(events[visible[i]], visible.size() - i, static_cast<int>(i) == selected);
    std::move(card.begin(), card.end(), std::back_inserter(out.lines));
  }
  return out;
}

TimelineLines buildActiveSessionTimelineLines(const Shared& shared, int selected) {
  return renderEventLines(shared.Events, filterVisibleEvents(shared.Events), shared.Width,
                          shared.displayTime, selected, shared.profile);
}

void TimelineCache::Rebuild(const Shared& shared, int selected) {
  TimelineLines built = buildActiveSessionTimelineLines(shared, selected);
  lines_ = std::move(built.lines);
  starts_ = std::move(built.starts);
  width_ = shared.Width;
}

void TimelineCache::Reselect(const Shared& shared, int old_index, int new_index) {
  // With no lines or another width, Lines bypasses the cache, so patching it would gain nothing.
  if (lines_.empty() || width_ != shared.Width || old_index == new_index) {
    return;
  }
  const std::vector<size_t> visible = filterVisibleEvents(shared.Events);
  if (visible.size() != starts_.size()) {
    // The cache does not match the events it should have been built from: build it afresh.
    Rebuild(shared, new_index);
    return;
  }
  const CardPainter painter(shared.Width, shared.displayTime, shared.profile);
  // The old card is redrawn with its ordinary frame, the new one as selected; -1, for no
  // selection, falls out at the range check.
  for (const int index : {old_index, new_index}) {
    if (index < 0 || static_cast<size_t>(index) >= visible.size()) {
      continue;
    }
    const size_t position = visible[static_cast<size_t>(index)];
    std::vector<std::string> card = painter.Paint(
        shared.Events[position], visible.size() - static_cast<size_t>(index), index == new_index);
    const size_t start = static_cast<size_t>(starts_[static_cast<size_t>(index)]);
    // A card reaching past the end means the cached lines are out of date; moving it in would
    // write beyond the vector.
    if (start + card.size() > lines_.size()) {
      Rebuild(shared, new_index);
      return;
    }
    std::move(card.begin(), card.end(), lines_.begin() + static_cast<std::ptrdiff_t>(start));
  }
}

// The result refers either to the cache or to scratch, so it holds until that one is changed.
// selected matters only when drawing into scratch; cached lines show the selection last drawn.
const std::vector<std::string>& TimelineCache::Lines(const Shared& shared, int selected,
                                                     std::vector<std::string>& scratch) const {
  if (!lines_.empty() && width_ == shared.Width) {
    return lines_;
  }
  scratch = buildActiveSessionTimelineLines(shared, selected).lines;
  return scratch;
}

}  // namespace tui
