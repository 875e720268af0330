/*
 * Runs the handoff preview: keys scroll it, step through and fold diffs, search the text, and copy
 * or save the Markdown. HandleKey offers a key to an open prompt first and then to the keymap,
 * whose free functions call back into the screen. body_ renders its lines on demand, so moving the
 * offset means rendering far enough, handing the new line count to viewport_, and only then
 * setting or clamping the offset. Scrolling and search jumps also derive selected_, the diff that
 * Enter folds, from the new offset. Idle slices render what is left in between.
 */
#include "tui/handoff_preview_screen.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <system_error>

#include "actions/handoff.h"
#include "base/strings.h"
#include "tui/handoff_commands.h"
#include "tui/handoff_document.h"
#include "tui/handoff_layout.h"
#include "tui/help_overlay.h"
#include "tui/session_commands.h"

namespace tui {

namespace {

using Preview = HandoffPreviewScreen;

// Back to the session the preview was made from, where the timeline was; without one, to the
// session list, listed afresh.
term::Cmd Leave(Host& host, bool clear_screen) {
  const term::Cmd clear = clear_screen ? term::ClearScreen() : term::Cmd();
  if (host.shared().ActiveSession) {
    host.setView(ViewActiveSession);
    host.restoreActiveSessionScroll();
    return clear;
  }
  host.setView(ViewSessionList);
  return term::Batch({clear, loadSessionsCmd(host.shared().Store)});
}

term::Cmd EscKey(Preview&, Host& host, const term::KeyMsg&) {
  return Leave(host, true);
}

// Leaving for the session list needs no clearing: the list redraws every line.
term::Cmd QuitKey(Preview&, Host& host, const term::KeyMsg&) {
  return Leave(host, host.shared().ActiveSession != nullptr);
}

term::Cmd DownKey(Preview& p, Host& host, const term::KeyMsg&) {
  p.scrollLines(1, host);
  return {};
}
term::Cmd UpKey(Preview& p, Host& host, const term::KeyMsg&) {
  p.scrollLines(-1, host);
  return {};
}
term::Cmd PageDownKey(Preview& p, Host&, const term::KeyMsg&) {
  p.scrollPage(1);
  return {};
}
term::Cmd PageUpKey(Preview& p, Host&, const term::KeyMsg&) {
  p.scrollPage(-1);
  return {};
}
term::Cmd HomeKey(Preview& p, Host&, const term::KeyMsg&) {
  p.scrollTo(0);
  return {};
}
term::Cmd EndKey(Preview& p, Host&, const term::KeyMsg&) {
  p.scrollToEnd();
  return {};
}
term::Cmd NextDiffKey(Preview& p, Host&, const term::KeyMsg&) {
  p.moveHandoffDiffCursor(1);
  return {};
}
term::Cmd PrevDiffKey(Preview& p, Host&, const term::KeyMsg&) {
  p.moveHandoffDiffCursor(-1);
  return {};
}
term::Cmd EnterKey(Preview& p, Host&, const term::KeyMsg&) {
  p.toggleHandoffSelectedDiff();
  return {};
}
term::Cmd AllDiffsKey(Preview& p, Host&, const term::KeyMsg&) {
  p.toggleAllHandoffDiffs();
  return {};
}
term::Cmd SearchKey(Preview& p, Host& host, const term::KeyMsg&) {
  return p.openSearch(host);
}
term::Cmd CopyKey(Preview& p, Host& host, const term::KeyMsg&) {
  return p.copyOrConfirm(host);
}
term::Cmd TodoKey(Preview&, Host& host, const term::KeyMsg&) {
  return host.openTodoView();
}
term::Cmd SaveKey(Preview& p, Host& host, const term::KeyMsg&) {
  return p.saveOrConfirm(host);
}

// A key that types one character: its name is that character ("q", "[", " ").
bool isTypedCharacter(const term::KeyMsg& key) {
  // The length test keeps named keys such as "enter" or "pgup" out of the text fields.
  return key.key.size() == 1 && !key.alt;
}

}  // namespace

// The table is built once, on the first call, and shared from then on. Rows with no keys and a
// null handler carry text only; Enter, for example, is already bound by the row that names
// EnterKey.
const Keymap<HandoffPreviewScreen>& HandoffPreviewScreen::handoffPreviewKeymap() {
  // "enter" moves between search matches while searching (the prompt takes it first) and folds
  // the diff under the cursor otherwise.
  static const Keymap<HandoffPreviewScreen> keys(
      {
          {{"y"}, {"y", "Copy to clipboard"}, {"y", "Copy handoff"}, CopyKey},
          {{"s"}, {"s", "Save to file"}, {"s", "Save handoff"}, SaveKey},
          {{"/"}, {"/", "Search preview"}, {"/", "Search preview"}, SearchKey},
          {{"enter"}, {"Enter", "Next search match"}, {"Enter", "Next match"}, EnterKey},
          {{"down"}, {"↓", "Scroll down one line"}, {}, DownKey},
          {{"up"}, {"↑", "Scroll up one line"}, {}, UpKey},
          {{"pgdown"}, {"pgdn", "Scroll down one page"}, {}, PageDownKey},
          {{"pgup"}, {"pgup", "Scroll up one page"}, {}, PageUpKey},
          {{"home"}, {"home", "Jump to top"}, {}, HomeKey},
          {{"end"}, {"end", "Jump to bottom"}, {}, EndKey},
          {{"]"}, {"]", "Jump next diff"}, {"[/]", "Jump diff"}, NextDiffKey},
          {{"["}, {"[", "Jump prev diff"}, {}, PrevDiffKey},
          {{}, {"Enter", "Toggle selected diff"}, {}, nullptr},
          {{"d"}, {"d", "Toggle all diffs"}, {"d", "Toggle all diffs"}, AllDiffsKey},
          {{"t"}, {"t", "Open todo list"}, {"t", "Open todo list"}, TodoKey},
          {{}, {"click", "Toggle file diff"}, {}, nullptr},
          {{"q"}, {"q", "Go back"}, {"q", "Go back"}, QuitKey},
          {{"esc"}, {}, {}, EscKey},
          {{"?"}, {}, {}, ShowHelp<HandoffPreviewScreen>},
      },
      {
          {"y", "y copy", "y/s/d"},
          {"s", "s save", ""},
          {"[", "[/] jump", "[/] jump"},
          {"d", "d diffs", ""},
          {"down", "↑/↓ line", "↑/↓ scroll"},
          {"pgdown", "pgup/pgdn page", ""},
          {"home", "home/end jump", ""},
          {"?", "", "? help"},
          {"q", "q back", "q back"},
      });
  return keys;
}

// Selection, scroll position and search matches all refer to the previous document, so they are
// dropped together with it.
void HandoffPreviewScreen::Show(std::string content) {
  body_.SetDocument(std::move(content));
  selected_.clear();
  viewport_.Top();
  resetSearchSelection();
}

// An unchanged document returns early, which keeps the current search match and skips rendering.
// Otherwise the offset is kept as far as the new length allows, while the matches go because their
// line numbers may have moved.
void HandoffPreviewScreen::ReplaceTodoSection(std::string_view section) {
  std::string updated = replaceHandoffTodoListSection(body_.content(), section);
  if (updated == body_.content()) {
    return;
  }
  body_.ReplaceDocument(std::move(updated));
  bodyChanged();
  resetSearchSelection();
}

// At offset 40 with 20 rows this asks for 60 lines; a height of 0 still counts as one row. An open
// search asks for the whole body, because matches are looked for only in rendered lines.
int HandoffPreviewScreen::neededLines() const {
  if (searchOpen_) {
    return std::numeric_limits<int>::max();
  }
  return std::max(viewport_.Offset(), 0) + std::max(viewport_.Height(), 1);
}

// To be called after a change to the body's text or folding. The order matters: clamping before
// the new count is set would test the offset against the old length.
void HandoffPreviewScreen::bodyChanged() {
  body_.RenderLines(neededLines());
  viewport_.SetContentLines(body_.lineCount());
  viewport_.Clamp();
}

// The lines known reach past the last row the offset shows (or are all there are), so clamping
// against them is clamping against the whole body.
void HandoffPreviewScreen::showFrom(int offset) {
  body_.RenderLines(std::max(offset, 0) + std::max(viewport_.Height(), 1));
  viewport_.SetContentLines(body_.lineCount());
  viewport_.SetOffset(offset);
}

bool HandoffPreviewScreen::HasIdleWork() const {
  return !body_.complete();
}

void HandoffPreviewScreen::IdleWork() {
  // Short enough that a key waiting behind a slice is still answered within a frame.
  body_.RenderSome(std::chrono::milliseconds(4));
  // Passing the count on after each slice lets the viewport's range grow with the lines rendered
  // so far.
  viewport_.SetContentLines(body_.lineCount());
}

void HandoffPreviewScreen::Left() {
  closeSavePrompt();
  clearSearchState();
}

term::Cmd HandoffPreviewScreen::HandleKey(const term::KeyMsg& key, Host& host) {
  bool taken = false;
  term::Cmd cmd = promptKey(key, host, taken);
  if (taken) {
    return cmd;
  }
  return handoffPreviewKeymap().Dispatch(*this, host, key);
}

// The confirmation comes before the save prompt, and that before the search. The first two swallow
// every key, so "q" does not leave the screen while one of them is open; the search passes on the
// keys it has no use for.
term::Cmd HandoffPreviewScreen::promptKey(const term::KeyMsg& key, Host& host, bool& taken) {
  taken = true;
  if (!confirmAction_.empty()) {
    if (key.key == "n" || key.key == "esc") {
      confirmAction_.clear();
    } else if (key.key == "y") {
      // Emptied before acting, because a confirmation still set would catch the keys meant for the
      // save prompt that opens next.
      const std::string action = std::exchange(confirmAction_, std::string());
      return action == "copy" ? copyCmd(host) : openSavePrompt(host);
    }
    return {};
  }
  if (saveOpen_) {
    if (key.key == "esc") {
      closeSavePrompt();
    } else if (key.key == "enter") {
      return handleSaveToFile(host);
    } else if (key.key == "backspace") {
      // This prompt has no cursor keys, so each edit first moves to the end of the text.
      saveInput_.MoveTextEnd(false);
      saveInput_.DeleteBackward();
    } else if (isTypedCharacter(key)) {
      saveInput_.MoveTextEnd(false);
      saveInput_.Insert(key.key);
    }
    return {};
  }
  if (searchOpen_) {
    return searchKey(key, taken);
  }
  taken = false;
  return {};
}

// Keys not handled here, such as up, down and page keys, go on to the keymap and still scroll
// during a search. Typed characters like "d" or "]" join the query instead of running their
// commands.
term::Cmd HandoffPreviewScreen::searchKey(const term::KeyMsg& key, bool& taken) {
  taken = true;
  if (key.key == "esc") {
    clearSearchState();
  } else if (key.key == "left") {
    query_.MoveLeft(false);
  } else if (key.key == "right") {
    query_.MoveRight(false);
  } else if (key.key == "home") {
    query_.MoveTextStart(false);
  } else if (key.key == "end") {
    query_.MoveTextEnd(false);
  } else if (key.key == "backspace") {
    // Only a real deletion resets the matches, so backspace at the start of the query keeps the
    // current one.
    if (query_.Cursor().col > 0 && query_.DeleteBackward()) {
      resetSearchSelection();
    }
  } else if (key.key == "enter") {
    advanceHandoffSearchMatch();
  } else if (isTypedCharacter(key)) {
    query_.Insert(key.key);
    resetSearchSelection();
  } else {
    taken = false;
  }
  return {};
}

// Only the save and search prompts have a cursor; without either the answer is false and nothing
// has changed.
bool HandoffPreviewScreen::Blink() {
  if (!saveOpen_ && !searchOpen_) {
    return false;
  }
  cursorVisible_ = !cursorVisible_;
  return true;
}

void HandoffPreviewScreen::scrollLines(int lines, Host& host) {
  // The limiter sees just the direction and the time, so a step of several lines counts once. A
  // refused step is dropped, not queued.
  if (!host.shared().lineScroll.Allow(lines < 0 ? -1 : 1, host.shared().steadyClock())) {
    return;
  }
  scrollTo(viewport_.Offset() + lines);
}

void HandoffPreviewScreen::scrollPage(int direction) {
  scrollTo(viewport_.Offset() + direction * std::max(viewport_.Height(), 1));
}

void HandoffPreviewScreen::scrollTo(int offset) {
  // Must come before the sync, which reads the offset as it stands after clamping.
  showFrom(offset);
  syncHandoffDiffCursor();
}

void HandoffPreviewScreen::scrollToEnd() {
  // MaxOffset knows only the lines handed to the viewport, so without rendering all of them the
  // jump would stop at the end of the rendered part.
  body_.RenderAll();
  viewport_.SetContentLines(body_.lineCount());
  scrollTo(viewport_.MaxOffset());
}

// Picks the first heading in the window, or else the nearest one above it, whose diff is then
// being read. At the very top nothing is selected, so the next "]" starts at the first diff. If no
// heading is found, the old selection stays as long as its path is still in the document.
void HandoffPreviewScreen::syncHandoffDiffCursor() {
  const std::vector<std::string>& paths = body_.paths();
  const int offset = viewport_.Offset();
  if (paths.empty() || offset == 0) {
    selected_.clear();
    return;
  }
  std::string_view found = body_.firstHeadingIn(offset, offset + viewport_.Height());
  if (found.empty()) {
    found = body_.lastHeadingAtOrBefore(offset - 1);
  }
  if (!found.empty()) {
    selected_ = found;
  } else if (std::find(paths.begin(), paths.end(), selected_) == paths.end()) {
    selected_.clear();
  }
}

void HandoffPreviewScreen::ensureHandoffDiffVisible(const std::string& path) {
  // The heading's line is known only once the body is rendered that far.
  body_.RenderThrough(path);
  const int heading = body_.headingLine(path);
  if (heading < 0) {
    return;
  }
  const int rows = std::max(viewport_.Height(), 1);
  if (heading < viewport_.Offset()) {
    showFrom(heading);
  } else if (heading >= viewport_.Offset() + rows) {
    showFrom(std::max(0, heading - rows + 1));
  }
}

void HandoffPreviewScreen::moveHandoffDiffCursor(int step) {
  const std::vector<std::string>& paths = body_.paths();
  if (paths.empty()) {
    return;
  }
  const auto count = static_cast<int>(paths.size());
  const auto found = std::find(paths.begin(), paths.end(), selected_);
  // With no valid selection, "]" starts at the first diff and "[" at the last.
  int next = step > 0 ? 0 : count - 1;
  if (found != paths.end()) {
    // Adding count keeps the remainder from going negative: from index 0 of 3, a step of -1 gives
    // (0 - 1 + 3) % 3 = 2, the last diff.
    next = (static_cast<int>(found - paths.begin()) + step + count) % count;
  }
  selected_ = paths[static_cast<size_t>(next)];
  ensureHandoffDiffVisible(selected_);
}

void HandoffPreviewScreen::toggleHandoffSelectedDiff() {
  if (selected_.empty() || body_.paths().empty()) {
    return;
  }
  body_.Toggle(selected_);
  bodyChanged();
  // Looked up after the new rendering, since folding can change where lines fall and clamping can
  // move the offset.
  ensureHandoffDiffVisible(selected_);
}

void HandoffPreviewScreen::toggleAllHandoffDiffs() {
  if (body_.paths().empty()) {
    return;
  }
  body_.ToggleAll();
  bodyChanged();
  // Folding everything shifts the headings under the offset, so the selection follows the view
  // rather than the view following the selection.
  syncHandoffDiffCursor();
}

term::Cmd HandoffPreviewScreen::openSearch(Host& host) {
  // Set before bodyChanged, because neededLines reads it to ask for the whole body.
  searchOpen_ = true;
  // The search reads every line; the rest of a big body is rendered now rather than between
  // keystrokes.
  bodyChanged();
  query_.SetValue("");
  resetSearchSelection();
  cursorVisible_ = true;
  return host.armCursorTick();
}

void HandoffPreviewScreen::clearSearchState() {
  searchOpen_ = false;
  query_.SetValue("");
  resetSearchSelection();
}

// An index of -1 means no match has been visited, so the next Enter goes to the first one.
void HandoffPreviewScreen::resetSearchSelection() {
  matches_.clear();
  matchIndex_ = -1;
}

// Keeps the last result and searches again only when the query or the body's version differs, or
// on the first call. An empty query matches nothing. The returned reference shows the new contents
// after a later search, so callers that need a stable list must copy it.
const std::vector<SearchMatch>& HandoffPreviewScreen::allMatches() const {
  const std::string query = query_.Value();
  if (!liveKnown_ || liveVersion_ != body_.version() || query != liveQuery_) {
    liveMatches_.clear();
    const std::string needle = lowerSearchText(query);
    std::string scratch;
    for (int i = 0; i < body_.lineCount() && !needle.empty(); ++i) {
      findLineMatches(needle, body_.line(i), i, scratch, liveMatches_);
    }
    liveQuery_ = query;
    liveVersion_ = body_.version();
    liveKnown_ = true;
  }
  return liveMatches_;
}

void HandoffPreviewScreen::advanceHandoffSearchMatch() {
  matches_ = allMatches();
  if (matches_.empty()) {
    matchIndex_ = -1;
    return;
  }
  const auto count = static_cast<int>(matches_.size());
  // Starts at the first match when none is current or the index no longer fits, and wraps at the
  // end: with 3 matches, index 2 leads to 0.
  matchIndex_ = matchIndex_ < 0 || matchIndex_ >= count ? 0 : (matchIndex_ + 1) % count;
  showFrom(matches_[static_cast<size_t>(matchIndex_)].Line);
  syncHandoffDiffCursor();
}

term::Cmd HandoffPreviewScreen::copyCmd(Host& host) const {
  return copyHandoffCmd(body_.markdownForSave(), host.shared().clipboardEnv);
}

term::Cmd HandoffPreviewScreen::copyOrConfirm(Host& host) {
  // With collapsed diffs nothing is copied yet; promptKey waits for "y" to go on, or for "n" or
  // Esc to drop it.
  if (!body_.collapsed().empty()) {
    confirmAction_ = "copy";
    return {};
  }
  return copyCmd(host);
}

term::Cmd HandoffPreviewScreen::saveOrConfirm(Host& host) {
  if (!body_.collapsed().empty()) {
    // promptKey opens the save prompt for any stored action other than "copy".
    confirmAction_ = "save";
    return {};
  }
  return openSavePrompt(host);
}

term::Cmd HandoffPreviewScreen::openSavePrompt(Host& host) {
  const Shared& shared = host.shared();
  const bool named = shared.ActiveSession && !base::IsBlank(shared.ActiveSession->ID);
  saveOpen_ = true;
  // Suggests the session's ID as the file name, or "handoff" when there is no session or its ID is
  // blank.
  saveInput_.SetValue(named ? shared.ActiveSession->ID : "handoff");
  cursorVisible_ = true;
  return host.armCursorTick();
}

void HandoffPreviewScreen::closeSavePrompt() {
  saveOpen_ = false;
  saveInput_.SetValue("");
}

// A rejected name closes the prompt, discards the input and leaves its message in the shared
// state. An accepted one returns the save command with the prompt still open.
term::Cmd HandoffPreviewScreen::handleSaveToFile(Host& host) {
  Shared& shared = host.shared();
  const std::string name(base::TrimSpace(saveInput_.Value()));
  std::string error;
  const std::filesystem::path path =
      std::filesystem::path(shared.Root) / ".tavrin" / "handoffs" / (name + ".md");
  std::error_code ec;
  // The name is checked before the disk is asked about the path. symlink_status does not follow
  // links, so even a link to a missing target counts as an existing file.
  if (name.empty()) {
    error = "Filename cannot be empty";
  } else if (!actions::isValidFilename(name)) {
    error = "Invalid filename: path separators or '..' not allowed";
  } else if (std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    error = "Handoff file already exists: " + name + ".md";
  }
  if (!error.empty()) {
    shared.ErrorMessage = error;
    closeSavePrompt();
    return {};
  }
  return saveHandoffCmd(path.string(), name, body_.markdownForSave());
}

}  // namespace tui
