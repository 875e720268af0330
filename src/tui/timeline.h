#pragma once

// The active session's timeline: every visible event drawn as a framed card hanging from a rail,
// the cache of those lines, and the sizes that scrolling works with.

#include <cstddef>
#include <string>
#include <vector>

#include "config/display_time.h"
#include "session/events.h"
#include "style/style.h"

namespace tui {

class Model;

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

// renderEventLines for the model's events, selection and width.
TimelineLines buildActiveSessionTimelineLines(const Model& m);

// The model's timeline lines: the cache when it was built for the current width and is not
// empty, else lines built into scratch.
const std::vector<std::string>& activeSessionTimelineLines(const Model& m,
                                                           std::vector<std::string>& scratch);

// Rebuilds the cache at the model's width and stores it with that width.
void refreshActiveTimelineCache(Model& m);

// After the selection moved from the visible event old_index to new_index (SelectedEvent already
// new_index), redraws inside a valid cache the two cards whose frames changed. Cards keep their
// height, so no other line moves; a cache that does not match the events is rebuilt whole.
void reselectTimelineCards(Model& m, int old_index, int new_index);

// Lines available to the timeline between the header and the bottom block, at least 0.
int activeSessionTimelineHeight(const Model& m);

// The largest useful ScrollOffset, at least 0.
int activeSessionMaxScrollOffset(const Model& m);

// Keeps ScrollOffset within 0 .. activeSessionMaxScrollOffset.
void clampActiveSessionModelScroll(Model& m);

// Lines moved by pgup and pgdown: the timeline's height, at least 1.
int activeSessionPageSize(const Model& m);

// The visible part of the timeline for a height (below 1: every line from the offset on),
// lines joined with "\n"; empty without lines.
std::string renderTimeline(int height, const Model& m);

// Lines renderTimeline(height) holds.
int renderedTimelineLineCount(int height, const Model& m);

// Position in Events of the selected visible event when it may be hidden or corrected; -1 when
// nothing is selected, the selection is out of range or it is a "Stop" event.
int selectedEditableEventIndex(const Model& m);

}  // namespace tui
