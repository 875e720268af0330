#pragma once

// The home screen: the shown session's header above its scrolling timeline, or, with no session,
// "No active session" and the way to open one. It owns the timeline and its cache, the scroll
// position, the selection and the event being corrected or hidden.

#include <string>
#include <string_view>
#include <vector>

#include "tui/keymap.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "tui/timeline.h"
#include "widgets/viewport.h"

namespace tui {

class ActiveSessionScreen : public Screen {
 public:
  term::Cmd HandleKey(const term::KeyMsg& key, Host& host) override;
  Handled HandleMouse(const term::MouseMsg& mouse, Host& host) override;
  int Layout(const Frame& frame, const Shared& shared) override;
  std::string View(const Frame& frame, const Shared& shared) const override;
  std::string FooterHint(const Shared& shared, int width) const override;
  bool ScrollsByLine() const override { return true; }
  void SessionLoaded(const Shared& shared) override;
  void SessionRefreshed(const Shared& shared) override;
  void Resized(const Shared& shared) override;

  // The keys with a session shown, and without one.
  static const Keymap<ActiveSessionScreen>& activeSessionKeymap();
  static const Keymap<ActiveSessionScreen>& noSessionKeymap();

  // The wheel moves the timeline one line, within its range; other mouse events do nothing.
  void Wheel(const term::MouseMsg& mouse);
  // Remembers the scroll position, before another screen (the handoff preview) takes over.
  void saveScroll() { saved_offset_ = viewport_.Offset(); }
  // Goes back to the position last saved, brought within range at the next layout (the
  // timeline was not shown for a while).
  void restoreScroll() {
    viewport_.SetOffset(saved_offset_);
    clamp_pending_ = true;
  }

  // Moves the selection by step (+1 or -1) over the visible events, wrapping at both ends, and
  // scrolls the new card's first line into view.
  void handleEventNavigation(int step, const Shared& shared);
  // Changes the selection (-1 for none) and redraws the two cards whose frame changes.
  void selectEvent(int index, const Shared& shared);
  // Opens the hide question for the selected event when it may be hidden.
  void handleDeleteEvent(Host& host);
  // Answers the hide question with yes: the command appending the "Edit" event that hides the
  // event and reloading the session, or none (with the reason in ErrorMessage when one applies).
  term::Cmd handleDeleteConfirm(Host& host);
  // Opens the composer on the selected note or blocker, to correct it.
  void handleEditEvent(Host& host);
  // The composer's text: the correction of the event being edited, else a new note or blocker
  // for the shown session. The command writing it, or none (with the reason in ErrorMessage
  // when there is no open session).
  term::Cmd handleMultiLineSubmit(const MultiLineNoteMsg& note, Host& host);
  // The command appending the "Edit" event that replaces the edited event's text with text.
  term::Cmd handleCorrectionSubmit(const std::string& text, Host& host);

  // Position in Events of the selected visible event when it may be hidden or corrected; -1 when
  // nothing is selected, the selection is out of range or it is a "Stop" event.
  int selectedEditableEventIndex(const Shared& shared) const;

  int ScrollOffset() const { return viewport_.Offset(); }
  int SelectedEvent() const { return selected_; }
  // The position in Events of the event being corrected in the composer; -1 when none.
  int EditingEvent() const { return editing_; }
  // The position in Events of the event the hide question is about, plus one; 0 when no
  // question is open.
  int DeleteConfirmEvent() const { return delete_confirm_; }
  // Lines left to the timeline between the header and the bottom block in the last layout.
  int activeSessionTimelineHeight() const { return timeline_height_; }
  // The largest useful ScrollOffset in the last layout.
  int activeSessionMaxScrollOffset() const { return viewport_.MaxOffset(); }
  const TimelineCache& timeline() const { return timeline_; }

  // The whole body with a session: header, then the visible part of the timeline.
  std::string renderActiveSession(const Shared& shared) const;
  // The whole body without a session: "No active session" centred in the room left.
  std::string renderNoSession(const Frame& frame, const Shared& shared) const;
  // The visible part of the timeline in height lines (below 1: every line from the offset on).
  std::string renderTimeline(int height, const Shared& shared) const;

 private:
  // Scroll keys: the selection is dropped first, since the card scrolled away from is no longer
  // the one acted on.
  static term::Cmd scrollKey(ActiveSessionScreen& screen, Host& host, const term::KeyMsg& key);

  TimelineCache timeline_;
  widgets::Viewport viewport_;
  int selected_ = -1;
  int editing_ = -1;
  int delete_confirm_ = 0;
  int header_lines_ = 0;
  int timeline_height_ = 0;
  bool clamp_pending_ = false;
  int saved_offset_ = 0;
};

// The framed header (title, author, branch, start time, running duration); empty without a
// session.
std::string renderHeader(const Shared& shared);

// "(unknown)" when both are blank, else the name, the e-mail, or "name <email>".
std::string formatAuthor(std::string_view name, std::string_view email);

}  // namespace tui
