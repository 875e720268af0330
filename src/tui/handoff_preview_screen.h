#pragma once

// The handoff preview screen: the handoff document rendered as Markdown in a centred column,
// scrolled by line, page and ends; a diff cursor that steps between the files' diffs and folds
// them; search over the rendered text; and the Markdown, without the folded diffs, copied to the
// clipboard or saved under .tavrin/handoffs/. State and keys are here, drawing in
// handoff_preview_view.cpp.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "term/cmd.h"
#include "tui/handoff_body.h"
#include "tui/handoff_search.h"
#include "tui/keymap.h"
#include "tui/screen.h"
#include "widgets/text_input.h"
#include "widgets/viewport.h"

namespace tui {

class HandoffPreviewScreen : public Screen {
 public:
  term::Cmd HandleKey(const term::KeyMsg& key, Host& host) override;
  Handled HandleMouse(const term::MouseMsg& mouse, Host& host) override;
  int Layout(const Frame& frame, const Shared& shared) override;
  std::string View(const Frame& frame, const Shared& shared) const override;
  std::string FooterHint(const Shared& shared, int width) const override;
  bool ScrollsByLine() const override { return true; }
  bool DrawsMessagesAndFooter() const override { return true; }
  bool Blink() override;
  bool HasIdleWork() const override;
  void IdleWork() override;

  static const Keymap<HandoffPreviewScreen>& handoffPreviewKeymap();

  // A new document to preview: every diff expanded, no diff cursor, at the top.
  void Show(std::string content);
  // The document previewed; empty before the first.
  const std::string& Content() const { return body_.content(); }
  // The document's todo section replaced by section (Markdown; blank removes it), folds, scroll
  // and cursor kept; the search results are dropped.
  void ReplaceTodoSection(std::string_view section);
  // The preview was left: its prompts close.
  void Left();
  // A save started from the prompt finished.
  void SaveFinished() { closeSavePrompt(); }

  // The Markdown copying and saving hand on: the folded diffs left out.
  std::string handoffMarkdownForSave() const { return body_.markdownForSave(); }
  const HandoffBody& body() const { return body_; }
  int ScrollOffset() const { return viewport_.Offset(); }
  // The largest scroll offset; the true one once the body is complete (End completes it).
  int handoffMaxScrollOffset() const { return viewport_.MaxOffset(); }
  // Body rows on screen in the last layout.
  int handoffPreviewContentLines() const { return viewport_.Height(); }
  const std::string& HandoffSelectedDiff() const { return selected_; }
  bool SearchOpen() const { return searchOpen_; }
  const std::vector<SearchMatch>& SearchMatches() const { return matches_; }
  int MatchIndex() const { return matchIndex_; }
  bool SavePromptOpen() const { return saveOpen_; }
  // "copy" or "save" while the folded-diff question is open; empty otherwise.
  const std::string& CollapsedDiffConfirmAction() const { return confirmAction_; }

  // The key actions, also reached from the mouse.
  void scrollLines(int lines, Host& host);
  void scrollPage(int direction);
  void scrollTo(int offset);
  void scrollToEnd();
  void moveHandoffDiffCursor(int step);
  void toggleHandoffSelectedDiff();
  void toggleAllHandoffDiffs();
  term::Cmd openSearch(Host& host);
  term::Cmd copyOrConfirm(Host& host);
  term::Cmd saveOrConfirm(Host& host);

 private:
  term::Cmd promptKey(const term::KeyMsg& key, Host& host, bool& taken);
  term::Cmd searchKey(const term::KeyMsg& key, bool& taken);
  term::Cmd openSavePrompt(Host& host);
  // The body was rendered again: the rows follow, the offset stays in range.
  void bodyChanged();
  // The first body line to show: the lines it needs rendered first, then clamped.
  void showFrom(int offset);
  // The body lines that must be rendered: every one while searching, else those to the last
  // row on screen.
  int neededLines() const;
  void closeSavePrompt();
  term::Cmd handleSaveToFile(Host& host);
  term::Cmd copyCmd(Host& host) const;
  void clearSearchState();
  void resetSearchSelection();
  void advanceHandoffSearchMatch();
  void syncHandoffDiffCursor();
  void ensureHandoffDiffVisible(const std::string& path);
  // The search prompt's query and its matches over the whole body, found again when stale.
  const std::vector<SearchMatch>& allMatches() const;

  // Drawing (handoff_preview_view.cpp).
  std::string renderHandoffHeader(const Shared& shared) const;
  std::string renderCollapsedDiffPrompt(const Shared& shared) const;
  std::string renderSavePrompt(const Shared& shared) const;
  std::string renderSearchPrompt(int matchCount, const Shared& shared) const;
  // The error and notification lines of the column.
  std::vector<std::string> renderHandoffMessages(const Shared& shared) const;
  std::vector<std::string> shownLines(const Shared& shared) const;

  HandoffBody body_;
  widgets::Viewport viewport_;
  // The column of the last layout and the colours the body was rendered for.
  int lineWidth_ = 72;
  int padding_ = 0;
  style::ColorProfile profile_ = style::ColorProfile::kNoColor;
  std::string selected_;
  std::string confirmAction_;
  bool saveOpen_ = false;
  widgets::TextInput saveInput_;
  bool searchOpen_ = false;
  widgets::TextInput query_;
  // The matches as of the last "enter"; matchIndex_ -1 for none current.
  std::vector<SearchMatch> matches_;
  int matchIndex_ = -1;
  bool cursorVisible_ = true;
  // Matches of the query as it stands, for the counter and the highlights; found again when
  // the query or the body changed.
  mutable std::vector<SearchMatch> liveMatches_;
  mutable std::string liveQuery_;
  mutable uint64_t liveVersion_ = 0;
  mutable bool liveKnown_ = false;
};

}  // namespace tui
