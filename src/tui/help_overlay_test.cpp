/*
 * Checks the help card's layout over a table of screen sizes, then its opening and closing through
 * a model. The layout test renders the card directly with only a size set, while the second test
 * sends keys through Update and reads the whole screen. Escape codes are stripped first, so the
 * comparisons are on plain text.
 */
#include "tui/help_overlay.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/strings.h"
#include "style/ansi.h"
#include "tui/model_fixture.h"

namespace tui {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A start and one note, so that the model has an active session on show when the help key is
// pressed.
constexpr std::string_view kJournal =
    "## Start - 2025-03-14 09:05 UTC\n\nFix the login form\n\n"
    "## Note - 2025-03-14 09:10 UTC\n\none\n";

// The card alone, as drawn for a screen of width x height.
std::vector<std::string> Card(int width, int height) {
  Shared shared;
  shared.Width = width;
  shared.Height = height;
  return ScreenLines(style::Strip(renderHelpOverlay(shared)));
}

TEST(HelpOverlay, LayoutFollowsTheScreenSize) {
  // Width 80 gives a card of 74 and so two columns, 70 gives 64 and one column; height 30 leaves
  // 24 rows, below the 25 needed for section titles.
  const struct {
    int width;
    int height;
    int card;
    bool two_columns;
    bool sections;
  } cases[] = {
      {120, 40, 90, true, true},  {100, 40, 90, true, true},  {80, 40, 74, true, true},
      {70, 40, 64, false, true},  {120, 30, 90, true, false}, {50, 40, 60, false, true},
      {64, 20, 60, false, false},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> card = Card(c.width, c.height);
    ASSERT_GT(card.size(), 4u);
    EXPECT_EQ(base::DisplayWidth(card.front()), c.card) << c.width << "x" << c.height;
    // The border, three spaces and "Help" take 8 cells and the closing border one, hence the 9.
    EXPECT_EQ(card[1], "│   Help" + std::string(static_cast<size_t>(c.card - 9), ' ') + "│")
        << c.width;
    const std::string text = base::Join(card, "\n");
    EXPECT_EQ(text.find("General") != std::string::npos, c.sections) << c.width << "x" << c.height;
    // In two columns the slash commands sit beside the general keys.
    const auto row_of = [&card](std::string_view needle) {
      for (size_t i = 0; i < card.size(); ++i) {
        if (card[i].find(needle) != std::string::npos) {
          return static_cast<int>(i);
        }
      }
      return -1;
    };
    EXPECT_EQ(row_of("Open command palette") == row_of("/exit"), c.two_columns)
        << c.width << "x" << c.height;
    EXPECT_THAT(text, HasSubstr("Press any key to dismiss"));
  }
  // 120 x 40: columns of 36 and 45 cells inside a card of 84.
  const std::vector<std::string> wide = Card(120, 40);
  const std::string general = "  / Open command palette";
  bool found = false;
  for (const std::string& line : wide) {
    if (line.find(general) != std::string::npos) {
      // Offsets count from the matched text, which is ASCII up to the right column, so bytes equal
      // cells: after the 36 of the left column, three of gap and two of indent make the five
      // spaces.
      EXPECT_EQ(line.substr(line.find(general) + 36, 5), "     ");
      EXPECT_THAT(line.substr(line.find(general) + 36 + 3), testing::StartsWith("  /exit"));
      found = true;
    }
  }
  EXPECT_TRUE(found);
}

TEST(HelpOverlay, OpensOverTheScreenAndAnyKeyClosesIt) {
  Model m = PlainModel(120, 40);
  ShowJournal(m, kJournal);
  m.Update(Key("?"));
  const std::string screen = style::Strip(m.View());
  EXPECT_THAT(screen, HasSubstr("Slash Commands"));
  EXPECT_THAT(screen, HasSubstr("Handoff Preview"));
  EXPECT_EQ(ScreenLines(screen).size(), 40u);
  // The open card takes even ctrl+c, so the program goes on and only the card closes.
  EXPECT_FALSE(IsQuit(m.Update(Key("ctrl+c"))));
  EXPECT_THAT(style::Strip(m.View()), Not(HasSubstr("Slash Commands")));

  // Not on the no-session screen.
  m.Update(term::App(ActiveSessionLoadedMsg{}));
  m.Update(Key("?"));
  EXPECT_THAT(style::Strip(m.View()), Not(HasSubstr("Slash Commands")));
}

}  // namespace
}  // namespace tui
