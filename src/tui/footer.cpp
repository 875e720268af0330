/*
 * Picks a pair of hints by the current view, takes the form that suits the width, cuts it and only
 * then styles it.
 */
#include "tui/footer.h"

#include <string_view>

#include "tui/model.h"
#include "tui/text_fit.h"
#include "tui/theme.h"

namespace tui {

namespace {

struct Hint {
  std::string_view narrow;  // below 80 cells
  std::string_view wide;    // 80 cells or more
};

constexpr Hint kSessionListHint{
    "? help  ·  q quit",
    "h handoff  ·  Enter open  ·  / filter  ·  ↑/↓ navigate  ·  ? help  ·  q quit"};
constexpr Hint kNoSessionHint{"l: session list  ·  o: open new session  ·  q quit",
                              "l: session list  ·  o: open new session  ·  q quit"};
constexpr Hint kActiveSessionHint{
    "? help  ·  tab event  ·  e edit  ·  d hide  ·  q quit",
    "? help  ·  ↑/↓ line  ·  pgup/pgdn page  ·  tab/s-tab event  ·  e edit  ·  d hide  ·  q quit"};
constexpr Hint kHandoffPreviewHint{
    "y/s/d  ·  [/] jump  ·  ↑/↓ scroll  ·  ? help  ·  q back",
    "y copy  ·  s save  ·  [/] jump  ·  d diffs  ·  ↑/↓ line  ·  pgup/pgdn page  ·  home/end "
    "jump  ·  q back"};
constexpr Hint kOtherHint{"q quit", "q quit"};

const Hint& HintFor(const Model& m) {
  switch (m.CurrentView) {
    case ViewSessionList:
      return kSessionListHint;
    case ViewActiveSession:
      // The active view without a session offers ways to get one instead of line and event keys.
      return m.ActiveSession ? kActiveSessionHint : kNoSessionHint;
    case ViewHandoffPreview:
      return kHandoffPreviewHint;
  }
  // Reached when CurrentView holds none of the values handled above.
  return kOtherHint;
}

}  // namespace

std::string renderFooter(const Model& m) {
  const Hint& hint = HintFor(m);
  // 79 cells take the narrow form, 80 the wide one.
  const std::string_view text = m.Width < 80 ? hint.narrow : hint.wide;
  // Cutting comes before Render, so the width counts the hint's text and no colour sequence is cut
  // in half.
  return mutedStyle.Render(clampPreviewLine(text, m.Width), m.profile);
}

}  // namespace tui
