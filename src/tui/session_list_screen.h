#pragma once

// The session list: every session of the repository in a framed table (title, branch, author,
// start, status), newest first, with a cursor, a type-ahead filter, Enter to show a session and
// "h" for a handoff of the open session. It owns the listing, the start messages, the filter and
// the cursor and scroll position; the model hands it each listing that arrives.

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/error.h"
#include "session/session.h"
#include "session/store.h"
#include "tui/keymap.h"
#include "tui/messages.h"
#include "tui/screen.h"
#include "widgets/list.h"
#include "widgets/text_input.h"
#include "widgets/viewport.h"

namespace tui {

// The widths of the table's columns in cells; author is 0 when the column is left out.
struct columnWidths {
  int id = 0;  // the TITLE column
  int branch = 0;
  int author = 0;
  int started = 0;
  int status = 0;
  bool showAuthor = false;

  bool operator==(const columnWidths&) const = default;
};

// The column widths for a screen width cells wide: the AUTHOR column from 54 cells on; the room
// left by the separators and the frame shared out 3:3:2:3:1 (3:3:3:1 without AUTHOR) with
// minimums of 10, 8, 6, 12 and 6, the spare cells going to TITLE; when the minimums do not fit,
// every column shrunk in proportion, each to at least one cell.
columnWidths calcColumnWidths(int width);

class SessionListScreen : public Screen {
 public:
  term::Cmd HandleKey(const term::KeyMsg& key, Host& host) override;
  int Layout(const Frame& frame, const Shared& shared) override;
  std::string View(const Frame& frame, const Shared& shared) const override;
  std::string FooterHint(const Shared& shared, int width) const override;
  void Resized(const Shared& shared) override;

  static const Keymap<SessionListScreen>& sessionListKeymap();

  // Applies a listing. An error is kept and shown in place of the table until a listing
  // succeeds. A listing replaces the rows (every session: a filter typed before is applied
  // again only when it is next edited) with the start messages read with them, keeps the cursor
  // within the new rows and scrolls it into view.
  void applySessionsLoaded(const SessionsLoadedMsg& loaded);
  // Shows error in place of the table until a listing succeeds.
  void showError(base::Error error) { err_ = std::move(error); }

  // The rows shown: every session while the filter is empty, else those whose ID starts with
  // the filter or whose start message contains it, ignoring case.
  void applyFilter();
  // Keeps the cursor on a row (0 with none).
  void clampCursor();
  // Scrolls as little as needed for the cursor's row to be shown, within the rows.
  void clampScroll();

  bool filterMode() const { return filter_mode_; }
  std::string filterText() const { return filter_.Value(); }
  // The cursor's position among the rows shown; 0 when there are none.
  int cursor() const { return rows_.Selected() < 0 ? 0 : rows_.Selected(); }
  // The position among the rows shown of the first row on screen, for the terminal height
  // last given.
  int scrollOffset() const { return scroll_.Offset(); }
  bool loaded() const { return loaded_; }
  const std::vector<session::SessionRecord>& sessions() const { return sessions_; }
  // The rows shown, as positions in sessions().
  const std::vector<size_t>& filtered() const { return filtered_; }
  // Rows of the table in a block height lines tall: less the frame, the header and, while
  // filtering, the filter bar; at least 1.
  int visibleRows(int height) const;

  // The header row, each label padded to its column.
  std::string renderHeader(const columnWidths& cw, const Shared& shared) const;
  // One session's row: title (or ID), branch, author, start time, each cut and padded to its
  // column, and its status, padded.
  std::string renderRow(const session::SessionRecord& record, const columnWidths& cw,
                        const Shared& shared) const;
  // "Filter: ", the filter and the number of rows matching it.
  std::string renderFilterBar() const;

 private:
  // Keys outside filter mode.
  static term::Cmd startFilter(SessionListScreen& list, Host& host, const term::KeyMsg& key);
  static term::Cmd openSession(SessionListScreen& list, Host& host, const term::KeyMsg& key);
  static term::Cmd moveKey(SessionListScreen& list, Host& host, const term::KeyMsg& key);
  // A key while the filter is typed.
  void filterKey(const term::KeyMsg& key);
  // applyFilter, clampCursor, clampScroll: what every change of the filter is followed by.
  void refilter();
  // The table for the frame: the header and the rows shown, framed.
  std::string renderTable(const Shared& shared) const;

  std::vector<session::SessionRecord> sessions_;
  std::unordered_map<std::string, std::string> start_messages_;
  std::vector<size_t> filtered_;
  widgets::SelectableList rows_;
  widgets::Viewport scroll_;
  widgets::TextInput filter_;
  bool filter_mode_ = false;
  bool loaded_ = false;
  std::optional<base::Error> err_;
  // The terminal's height as last given: what the paging keys move by.
  int height_ = 24;

  // The last layout: the column widths and the scroll position of the rows drawn.
  columnWidths cw_;
  widgets::Viewport drawn_;
};

}  // namespace tui
