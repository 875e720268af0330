/*
 * Draws the help card and closes it on the next key. renderHelpOverlay picks one of four layouts
 * from the screen's size, collects rows from the keymaps and the slash command table, and passes
 * the finished body to renderHelpCard for title, hint and frame. Widths are settled from the
 * outside in: first the card, then the inner width left by its frame, then the columns.
 */
#include "tui/help_overlay.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/strings.h"
#include "tui/active_session_screen.h"
#include "tui/handoff_preview_screen.h"
#include "tui/palette_commands.h"
#include "tui/session_list_screen.h"
#include "tui/text_fit.h"
#include "tui/text_lines.h"
#include "tui/theme.h"

namespace tui {

namespace {

using Entries = std::vector<keyEntry>;

// title is only a view, so its text must outlive the section; the literals passed below do.
// entries is owned because the keymaps return their rows by value.
struct HelpSection {
  std::string_view title;
  Entries entries;
};

// The tables come from the keymaps that bind the keys, so the card lists what is bound.
Entries generalEntries() {
  return ActiveSessionScreen::activeSessionKeymap().HelpEntries();
}
Entries compactGeneralEntries() {
  return ActiveSessionScreen::activeSessionKeymap().HelpEntries(true);
}
Entries sessionListEntries() {
  return SessionListScreen::sessionListKeymap().HelpEntries();
}
Entries noSessionEntries() {
  return ActiveSessionScreen::noSessionKeymap().HelpEntries();
}
Entries handoffPreviewEntries() {
  return HandoffPreviewScreen::handoffPreviewKeymap().HelpEntries();
}
Entries compactHandoffPreviewEntries() {
  return HandoffPreviewScreen::handoffPreviewKeymap().HelpEntries(true);
}
Entries slashCommands() {
  // The one table not read from a keymap here; as a vector it can be joined and listed like the
  // others.
  return Entries(slashCommandEntries.begin(), slashCommandEntries.end());
}

Entries Concat(Entries first, const Entries& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

std::string TrimTrailingBreaks(std::string text) {
  // Left in, a final break would become an extra blank row when SideBySide splits the text at
  // "\n".
  while (!text.empty() && text.back() == '\n') {
    text.pop_back();
  }
  return text;
}

// Two columns side by side, aligned at the top, three spaces apart: every left line padded to
// the left column's width, the shorter column filled with blank lines.
std::string SideBySide(const std::string& left, int left_width, const std::string& right) {
  const std::vector<std::string_view> left_lines = base::Split(left, "\n");
  const std::vector<std::string_view> right_lines = base::Split(right, "\n");
  const size_t rows = std::max(left_lines.size(), right_lines.size());
  std::vector<std::string> joined;
  for (size_t i = 0; i < rows; ++i) {
    const std::string_view l = i < left_lines.size() ? left_lines[i] : std::string_view();
    const std::string_view r = i < right_lines.size() ? right_lines[i] : std::string_view();
    joined.push_back(padCell(l, left_width) + "   " + std::string(r));
  }
  return base::Join(joined, "\n");
}

// The card width for the screen: Width − 6, between 60 and 90.
int clampOverlayWidth(int width) {
  return std::clamp(width - 6, 60, 90);
}

}  // namespace

std::string renderHelpEntries(int width, const std::vector<keyEntry>& entries,
                              style::ColorProfile profile) {
  const style::Style line_style = style::Style().Width(std::max(width, 1));
  std::string out;
  for (const keyEntry& entry : entries) {
    const std::string line = "  " + helpKeyStyle.Render(std::string(entry.key) + " ", profile) +
                             helpDescStyle.Render(entry.desc, profile);
    out += line_style.Render(line, profile) + "\n";
  }
  return TrimTrailingBreaks(std::move(out));
}

namespace {

std::string renderHelpSections(int width, const std::vector<HelpSection>& sections,
                               style::ColorProfile profile) {
  std::string out;
  for (size_t i = 0; i < sections.size(); ++i) {
    if (i > 0) {
      out += "\n";
    }
    out += helpSectionTitleStyle.Render("  " + std::string(sections[i].title), profile) + "\n";
    out += helpSeparatorStyle.Render("  ─────", profile) + "\n";
    // The entries come back without a final break, so this one ends the last row, and the one
    // added before the next section makes exactly one blank line.
    out += renderHelpEntries(width, sections[i].entries, profile) + "\n";
  }
  return TrimTrailingBreaks(std::move(out));
}

std::string renderHelpCard(const std::string& body, int card_width, style::ColorProfile profile) {
  const std::string text = helpTitleStyle.Render(" Help ", profile) + "\n\n" + body + "\n\n" +
                           helpHintStyle.Render("Press any key to dismiss", profile);
  // The text gets card_width less the frame and the padding; the style's width counts the
  // padding but not the frame, so the card is card_width cells wide.
  const int padding = helpCardStyle.HorizontalFrameSize() - 2;
  // For a card of 90 with a frame size of 6, padding is 4 and content 84; the style gets 88, and
  // the two border cells bring it back to 90.
  const int content = std::max(10, card_width - helpCardStyle.HorizontalFrameSize());
  return helpCardStyle.Width(content + padding).Render(text, profile);
}

}  // namespace

Handled HelpOverlay::HandleKey(const term::KeyMsg& /*key*/, Host& /*host*/) {
  // The key is not looked at: Taken reports it as used, so it does not also act on the screen
  // below, not even as a quit key.
  Close();
  return Taken();
}

std::string HelpOverlay::View(const Shared& shared) const {
  return renderHelpOverlay(shared);
}

std::string renderHelpOverlay(const Shared& shared) {
  const style::ColorProfile profile = shared.profile;
  const int card = clampOverlayWidth(shared.Width);
  // This must stay the same sum as content in renderHelpCard; a wider body would be wrapped again
  // inside the card.
  const int inner = std::max(10, card - helpCardStyle.HorizontalFrameSize());
  std::string body;
  // Heights up to 30 get the compact layouts, which have no section titles and leave out the
  // no-session keys; 31 is the first height with the full card.
  if (shared.Height - 6 < 25) {
    // A card of 70 needs a screen at least 76 cells wide.
    if (card >= 70) {
      // Half of what remains after the three-space gap: inner 84 gives (4200 - 150) / 100 = 40,
      // and the right column gets 84 - 40 - 3 = 41, so the rounding remainder goes to the right.
      const int left = (50 * inner - 150) / 100;
      body = SideBySide(
          renderHelpEntries(left, Concat(compactGeneralEntries(), sessionListEntries()), profile),
          left,
          renderHelpEntries(inner - left - 3,
                            Concat(slashCommands(), compactHandoffPreviewEntries()), profile));
    } else {
      body = renderHelpEntries(inner,
                               Concat(Concat(compactGeneralEntries(), sessionListEntries()),
                                      Concat(slashCommands(), compactHandoffPreviewEntries())),
                               profile);
    }
  } else if (card < 70) {
    body = renderHelpSections(inner,
                              {{"General", generalEntries()},
                               {"Session List", sessionListEntries()},
                               {"Slash Commands", slashCommands()},
                               {"Handoff Preview", handoffPreviewEntries()},
                               {"No Session", noSessionEntries()}},
                              profile);
  } else {
    // The left column gets 45 percent of inner less the gap: for 84 that is (3780 - 135) / 100 =
    // 36, which leaves 45 on the right.
    const int left = (45 * inner - 135) / 100;
    body = SideBySide(renderHelpSections(left,
                                         {{"General", generalEntries()},
                                          {"Session List", sessionListEntries()},
                                          {"No Session", noSessionEntries()}},
                                         profile),
                      left,
                      renderHelpSections(inner - left - 3,
                                         {{"Slash Commands", slashCommands()},
                                          {"Handoff Preview", handoffPreviewEntries()}},
                                         profile));
  }
  return renderHelpCard(body, card, profile);
}

}  // namespace tui
