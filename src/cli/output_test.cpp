/*
 * Pins down the exact text of the output helpers: cutting and joining in previews, action lines,
 * and whole confirmation blocks. The cases that need a palette use a colourless one, so the
 * expected strings are plain text, except for the last, which looks for the colour codes
 * themselves. A colour changed in the palette may therefore need a change there too.
 */
#include "cli/output.h"

#include <gtest/gtest.h>

#include "base/text_width.h"

namespace cli {
namespace {

const Palette kPlain(style::ColorProfile::kNoColor);

TEST(Preview, CutsLongTextToEightyCellsWithAnEllipsis) {
  const std::string preview = cliPreview(std::string(200, 'a'));
  EXPECT_TRUE(preview.ends_with("…"));
  EXPECT_EQ(base::DisplayWidth(preview), 80);
  EXPECT_EQ(preview, std::string(79, 'a') + "…");
}

TEST(Preview, CountsWideCharactersAsTwoCells) {
  // Fifty characters of two cells make 100 cells, well past the limit.
  std::string wide;
  for (int i = 0; i < 50; ++i) {
    wide += "界";
  }
  const std::string preview = cliPreview(wide);
  EXPECT_LE(base::DisplayWidth(preview), 80);
  EXPECT_TRUE(preview.ends_with("…"));
  EXPECT_EQ(base::DisplayWidth(preview), 79);  // 39 wide characters and the ellipsis
}

TEST(Preview, JoinsWhiteSpaceRunsIntoSingleSpaces) {
  // The no-break space and the ordinary space after it form one run, so they give one space.
  EXPECT_EQ(cliPreview("  first line\n\n\tsecond\u00a0 line  \r\n"), "first line second line");
  // Exactly 80 cells is still within the limit and stays uncut.
  EXPECT_EQ(cliPreview(std::string(80, 'x')), std::string(80, 'x'));
  EXPECT_EQ(cliPreview(" \n\t "), "");
}

TEST(ActionLine, ShowsTheBareActionForABlankBody) {
  EXPECT_EQ(cliActionLine(kPlain, "Opened session", "", false), "Opened session");
  EXPECT_EQ(cliActionLine(kPlain, "Closed session", " \n ", false), "Closed session");
  EXPECT_EQ(cliActionLine(kPlain, "Added note", "fix\nthe bug", false), "Added note → fix the bug");
  EXPECT_EQ(cliActionLine(kPlain, "Logged blocker", "CI down", true), "Logged blocker → CI down");
}

TEST(Confirmation, SessionAndHandoffBlocksLineByLine) {
  EXPECT_EQ(renderCLISessionConfirmation(kPlain, "Added note", "hello", false, "Fix login",
                                         "20250314T093015Z", "main", false),
            "Added note → hello\n"
            "  session: Fix login (20250314T093015Z)\n"
            "  branch: main (active)\n");
  EXPECT_EQ(
      renderCLIHandoffConfirmation(kPlain, ".tavrin/handoffs/x.md", "Fix login", "x", "dev", true),
      "Handoff written\n"
      "  session: Fix login (x)\n"
      "  branch: dev (closed)\n"
      "  path: .tavrin/handoffs/x.md\n");
  EXPECT_EQ(renderCLIConfirmation(kPlain, "tavrin", {{"version", "1.0.0"}, {"a", "b"}}),
            "tavrin\n  version: 1.0.0\n  a: b\n");
}

TEST(Confirmation, AppliesThePaletteColoursOnATrueColourTerminal) {
  const Palette colour(style::ColorProfile::kTrueColor);
  const std::string block = renderCLIConfirmation(colour, "tavrin", {{"version", "1.0.0"}});
  // Bold white title, grey label, light grey value.
  EXPECT_NE(block.find("38;2;255;255;255"), std::string::npos) << block;
  // The palette's hex values in decimal: 0x88 is 136, and 0xDD in the next check is 221.
  EXPECT_NE(block.find("38;2;136;136;136"), std::string::npos) << block;
  EXPECT_NE(block.find("38;2;221;221;221"), std::string::npos) << block;
  // Bold is expected as a sequence of its own, not merged with the colour.
  EXPECT_NE(block.find("\x1b[1m"), std::string::npos) << block;
  EXPECT_EQ(cliStateText(colour, false), colour.cliActiveStyle("(active)"));
  EXPECT_NE(cliStateText(colour, false).find("38;2;0;255;0"), std::string::npos);
  // The same body must look different by event type: bold red for a blocker, light grey for a
  // note.
  EXPECT_NE(cliEventText(colour, "Blocker", "x"), cliEventText(colour, "Note", "x"));
}

}  // namespace
}  // namespace cli
