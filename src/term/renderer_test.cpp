/*
 * Checks each frame in two ways: by the exact bytes Render returns and by what an emulated
 * terminal shows after receiving them. Draw sends a frame through both, so the screen's contents
 * keep matching what the renderer believes is drawn, and later frames in a test build on earlier
 * ones.
 */
#include "term/renderer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/vterm_screen.h"

namespace term {
namespace {

using ::testing::ElementsAre;

// The screen modes the renderer relies on: autowrap off (DECAWM), as Terminal sets them.
constexpr std::string_view kScreenModes = "\x1b[?7l";

class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    renderer.Resize(10, 4);
    screen.Write(kScreenModes);
  }
  // Renders view and shows the bytes to the terminal; returns the bytes.
  std::string Draw(std::string_view view) {
    std::string bytes = renderer.Render(view);
    screen.Write(bytes);
    return bytes;
  }

  Renderer renderer;
  // Rows come first here, the reverse of Renderer::Resize: both calls mean 10 columns by 4 rows.
  testsupport::VtermScreen screen{4, 10};
};

TEST_F(RendererTest, FirstFrameClearsAndPaintsEveryLine) {
  EXPECT_EQ(Draw("one\ntwo\nthree"), "\x1b[0m\x1b[H\x1b[2Jone\r\ntwo\r\nthree");
  EXPECT_THAT(screen.Rows(), ElementsAre("one", "two", "three", ""));
}

TEST_F(RendererTest, UnchangedFrameWritesNothing) {
  Draw("one\ntwo");
  EXPECT_EQ(Draw("one\ntwo"), "");
}

TEST_F(RendererTest, OnlyChangedLinesAreRewritten) {
  Draw("one\ntwo\nthree\nfour");
  EXPECT_EQ(Draw("one\nTWO\nthree\nfour"), "\x1b[2H\x1b[2KTWO");
  EXPECT_EQ(Draw("one\nTWO\nthree\nfour!"), "\x1b[4H\x1b[2Kfour!");
  EXPECT_THAT(screen.Rows(), ElementsAre("one", "TWO", "three", "four!"));
}

TEST_F(RendererTest, ShorterFrameErasesTheRowsItNoLongerHas) {
  Draw("one\ntwo\nthree");
  // One new line against three old ones: rows 2 and 3 are erased and nothing is written there.
  EXPECT_EQ(Draw("one"), "\x1b[2H\x1b[2K\x1b[3H\x1b[2K");
  EXPECT_THAT(screen.Rows(), ElementsAre("one", "", "", ""));
}

TEST_F(RendererTest, StyledLinesEndWithAResetSoTheNextEraseIsPlain) {
  Draw("\x1b[44mblue\x1b[0m\nplain\nx");
  // Without the appended reset, the erase of row 3 in this frame would paint it blue.
  Draw("\x1b[44mblue\nplain\ny");  // a style left open at the end of a line
  Draw("\x1b[44mblue\nplain!\ny");
  EXPECT_TRUE(screen.CellAt(0, 0).bg.index == 4);
  EXPECT_TRUE(screen.CellAt(1, 9).bg.is_default);
  EXPECT_TRUE(screen.CellAt(2, 0).bg.is_default);
  EXPECT_THAT(screen.Rows(), ElementsAre("blue", "plain!", "y", ""));
}

TEST_F(RendererTest, LinesAreClippedToTheWidthWithTheirStylesIntact) {
  Draw("0123456789abc\n\x1b[1mbold\x1b[0m and more text\n界界界界界界");
  EXPECT_THAT(screen.Rows(), ElementsAre("0123456789", "bold and m", "界界界界界", ""));
  EXPECT_TRUE(screen.CellAt(1, 3).bold);
  EXPECT_FALSE(screen.CellAt(1, 4).bold);
  // A wide character that would straddle the edge is left out whole.
  renderer.Resize(9, 4);
  screen.Resize(4, 9);
  Draw("界界界界界界");
  // Four wide characters take 8 of the 9 cells; a fifth needs two and only one is left.
  EXPECT_EQ(screen.Row(0), "界界界界");
}

TEST_F(RendererTest, LinesPastTheHeightAreDropped) {
  EXPECT_EQ(Draw("a\nb\nc\nd\ne\nf"), "\x1b[0m\x1b[H\x1b[2Ja\r\nb\r\nc\r\nd");
  EXPECT_THAT(screen.Rows(), ElementsAre("a", "b", "c", "d"));
}

TEST_F(RendererTest, ResizeAndInvalidateRepaintEverything) {
  Draw("a\nb");
  renderer.Resize(10, 4);
  // Setting the same size again does not force a repaint.
  EXPECT_EQ(Draw("a\nb"), "");
  renderer.Resize(12, 4);
  EXPECT_EQ(Draw("a\nb"), "\x1b[0m\x1b[H\x1b[2Ja\r\nb");
  renderer.Invalidate();
  EXPECT_EQ(Draw("a\nb"), "\x1b[0m\x1b[H\x1b[2Ja\r\nb");
}

TEST_F(RendererTest, CarriageReturnsBeforeLineBreaksAreIgnored) {
  // The final line break also yields an empty third line, which draws as a blank row.
  Draw("a\r\nb\r\n");
  EXPECT_THAT(screen.Rows(), ElementsAre("a", "b", "", ""));
}

TEST_F(RendererTest, FullWidthLastLineDoesNotScroll) {
  Draw("0123456789\n1\n2\n3456789012");
  // Only row 4 differs, so it alone is rewritten. A scroll in either frame would push the first
  // row off the screen.
  Draw("0123456789\n1\n2\nabcdefghij");
  EXPECT_THAT(screen.Rows(), ElementsAre("0123456789", "1", "2", "abcdefghij"));
}

}  // namespace
}  // namespace term
