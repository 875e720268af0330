#include "tui/theme.h"

#include <gtest/gtest.h>

#include <string>

#include "style/ansi.h"
#include "tui/help_tables.h"
#include "tui/palette_commands.h"

namespace tui {
namespace {

using style::ColorProfile;

TEST(Theme, StylesDrawTheirAttributes) {
  const struct {
    const char* name;
    style::Style style;
    std::string text;
    std::string want;
  } cases[] = {
      {"bold white", listHeaderStyle, "TITLE", "\x1b[1m\x1b[38;2;255;255;255mTITLE\x1b[0m"},
      {"reverse", cursorStyle, " ", "\x1b[7m \x1b[0m"},
      {"reverse bold", selectedCursorStyle, "x", "\x1b[1m\x1b[7mx\x1b[0m"},
      {"faint grey", overlayDimStyle, "x", "\x1b[2m\x1b[38;2;85;85;85mx\x1b[0m"},
      {"badge", blockerBadgeStyle, "Blocker",
       "\x1b[38;2;255;255;255m\x1b[48;2;170;0;0m Blocker \x1b[0m"},
      {"search match", searchMatchStyle, "m",
       "\x1b[1m\x1b[38;2;17;17;17m\x1b[48;2;255;209;102mm\x1b[0m"},
      {"frame in its colour", warningBoxStyle, "ok",
       "\x1b[38;2;255;170;0m╭──╮\x1b[0m\n"
       "\x1b[38;2;255;170;0m│\x1b[0mok\x1b[38;2;255;170;0m│\x1b[0m\n"
       "\x1b[38;2;255;170;0m╰──╯\x1b[0m"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.style.Render(c.text, ColorProfile::kTrueColor), c.want) << c.name;
  }
}

TEST(Theme, FramesPaddingAndWidthsShapeTheBlocks) {
  EXPECT_EQ(panelStyle.Render("hi", ColorProfile::kNoColor), "╭────╮\n│ hi │\n╰────╯");
  EXPECT_EQ(panelStyle.HorizontalFrameSize(), 4);
  EXPECT_EQ(helpCardStyle.HorizontalFrameSize(), 6);
  EXPECT_EQ(todoBoxStyle.HorizontalFrameSize(), 6);
  EXPECT_EQ(promptBoxStyle.HorizontalFrameSize(), 2);
  // The error line is 80 cells including its padding.
  const std::string error = errorStyle.Render(" ERROR: boom", ColorProfile::kNoColor);
  EXPECT_EQ(error, "  ERROR: boom" + std::string(67, ' '));
  // A variant is a copy; the shared style stays as it was.
  const style::Style narrow = promptBoxStyle.Width(3);
  EXPECT_EQ(style::BlockWidth(narrow.Render("a", ColorProfile::kNoColor)), 5);
  EXPECT_EQ(style::BlockWidth(promptBoxStyle.Render("a", ColorProfile::kNoColor)), 3);
}

TEST(Theme, TablesHoldEveryRowInOrder) {
  EXPECT_EQ(generalEntries.size(), 12u);
  EXPECT_EQ(sessionListEntries.size(), 3u);
  EXPECT_EQ(noSessionEntries.size(), 3u);
  EXPECT_EQ(slashCommandEntries.size(), 7u);
  EXPECT_EQ(handoffPreviewEntries.size(), 17u);
  EXPECT_EQ(compactGeneralEntries.size(), 8u);
  EXPECT_EQ(compactHandoffPreviewEntries.size(), 8u);
  EXPECT_EQ(generalEntries.front().desc, "Open command palette");
  EXPECT_EQ(handoffPreviewEntries.back().key, "q");

  ASSERT_EQ(paletteCommands.size(), 7u);
  EXPECT_EQ(paletteCommands[1].Description, "Close the session");
  EXPECT_EQ(slashCommandEntries[1].desc, "Close the active session");
  for (const CommandEntry& entry : paletteCommands) {
    const bool takes_text = entry.Command == "/block" || entry.Command == "/note";
    EXPECT_EQ(entry.NoArg, !takes_text) << entry.Command;
  }
}

}  // namespace
}  // namespace tui
