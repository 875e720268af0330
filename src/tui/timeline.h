#pragma once

// The active session's timeline: every visible event drawn as a framed card hanging from a rail,
// and the cache of those lines kept with the width they were drawn for.

#include <cstddef>
#include <string>
#include <vector>

#include "config/display_time.h"
#include "session/events.h"
#include "style/style.h"

namespace tui {

struct Shared;

// Rendered timeline lines and the first line of each visible event.
struct TimelineLines {
  std::vector<std::string> lines;
  std::vector<int> starts;
};

// Positions in events of the events the timeline shows: every one that is neither "Start" nor
// hidden, in file order ("Stop" included).
std::vector<size_t> filterVisibleEvents(const std::vector<session::SessionEvent>& events);

// The timeline of the visible events (positions into events) for a screen width cells wide, the
// visible event at index selected framed as selected (-1 for none). Notes and blockers carry the
// number users address them by, 1 the newest; "Stop" carries none.
TimelineLines renderEventLines(const std::vector<session::SessionEvent>& events,
                               const std::vector<size_t>& visible, int width,
                               const config::DisplayTimeFormatter& formatter, int selected,
                               style::ColorProfile profile);

// renderEventLines for the shared session's events at its width.
TimelineLines buildActiveSessionTimelineLines(const Shared& shared, int selected);

// The rendered timeline with the width it was built for. Scrolling only slices it; cards are
// drawn again only when the events, the width or the selection change.
class TimelineCache {
 public:
  // Draws every card afresh at the shared width.
  void Rebuild(const Shared& shared, int selected);
  // After the selection moved from the visible event old_index to new_index, redraws the two
  // cards whose frames changed. Cards keep their height, so no other line moves; a cache that
  // does not match the events or the width is rebuilt whole.
  void Reselect(const Shared& shared, int old_index, int new_index);

  // The lines, built into scratch when the cache does not fit the shared width.
  const std::vector<std::string>& Lines(const Shared& shared, int selected,
                                        std::vector<std::string>& scratch) const;

  const std::vector<std::string>& lines() const { return lines_; }
  const std::vector<int>& starts() const { return starts_; }
  int width() const { return width_; }

 private:
  std::vector<std::string> lines_;
  std::vector<int> starts_;
  int width_ = 0;
};

}  // namespace tui
