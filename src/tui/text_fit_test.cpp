/*
 * Checks the text-fitting functions against exact expected strings, mostly at the widths where
 * their behaviour changes: exact fit, one cell short, zero and negative. Wide characters and
 * escape sequences appear throughout because their byte length differs from their width in cells,
 * so code that mixed up the two would fail. The input cuts and the durations are driven by tables,
 * where a new case is one more row.
 */
#include "tui/text_fit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/text_width.h"

namespace tui {
namespace {

const std::string kWide = "\u4e2d";  // two cells

TEST(TruncateCell, CutsWithAnEllipsisOnlyWhenTooWide) {
  EXPECT_EQ(truncateCell("abcdef", 4), "abc…");
  EXPECT_EQ(truncateCell("abc", 4), "abc");
  EXPECT_EQ(truncateCell("abcd", 4), "abcd");
  // Even at width 0 a text that does not fit is marked, so this result is wider than asked for.
  EXPECT_EQ(truncateCell("abc", 0), "…");
  // Three cells of room hold one wide character, not two.
  EXPECT_EQ(truncateCell(kWide + kWide + kWide, 4), kWide + "…");
  // The reset sequence lies behind the cut yet is kept, and it comes before the marker, so the
  // bold style does not run on into the ellipsis.
  EXPECT_EQ(truncateCell("\x1b[1mabcdef\x1b[0m", 4), "\x1b[1mabc\x1b[0m…");
}

TEST(PadCell, PadsButNeverCuts) {
  EXPECT_EQ(padCell("abc", 5), "abc  ");
  EXPECT_EQ(padCell("abcdef", 3), "abcdef");
  // The character fills two of the three cells, so one space is added, although its UTF-8 form
  // already has three bytes.
  EXPECT_EQ(padCell(kWide, 3), kWide + " ");
  EXPECT_EQ(padCell("\x1b[1ma\x1b[0m", 2), "\x1b[1ma\x1b[0m ");
}

TEST(InputFitting, HeadAndTailCuts) {
  // Each row runs one text and width through the three functions, so their results can be compared
  // side by side. At an odd width, a wide character that would be split is left out whole, and the
  // result is a cell narrower than the width.
  const struct {
    const char* name;
    std::string text;
    int width;
    std::string head;   // truncateInputToWidth
    std::string tail;   // truncateInputSuffixToWidth
    std::string shown;  // renderInputTail
  } cases[] = {
      {"fits", "abc", 3, "abc", "abc", "abc"},
      {"eight letters at 4", "abcdefgh", 4, "abcd", "efgh", "…fgh"},
      {"at 1", "abcdefgh", 1, "a", "h", "…"},
      {"at 0", "abcdefgh", 0, "", "", ""},
      {"negative", "abc", -1, "", "", ""},
      {"wide characters at an odd width", kWide + kWide + kWide, 3, kWide, kWide, "…" + kWide},
      {"wide characters at an even width", "a" + kWide + kWide, 4, "a" + kWide, kWide + kWide,
       "…" + kWide},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(truncateInputToWidth(c.text, c.width), c.head) << c.name;
    EXPECT_EQ(truncateInputSuffixToWidth(c.text, c.width), c.tail) << c.name;
    EXPECT_EQ(renderInputTail(c.text, c.width), c.shown) << c.name;
  }
}

TEST(RenderBoundedInputContent, NeverPassesTheWidthAndKeepsTheEndVisible) {
  const std::string name(100, 'n');
  // Nine bytes long but a single cell wide, as only the space between the escape sequences shows.
  const std::string cursor = "\x1b[7m \x1b[0m";
  const std::string line = renderBoundedInputContent(" Save as: ", name + "END", cursor, " ", 40);
  EXPECT_EQ(base::DisplayWidth(line), 40);
  // The prefix takes 10 cells, the cursor 1 and the suffix 1, leaving 28 of 40. The marker uses
  // one of those, so 27 cells of the tail remain: 24 letters and "END".
  EXPECT_EQ(line, " Save as: …" + std::string(24, 'n') + "END" + cursor + " ");

  // A short line is not padded up to the width.
  EXPECT_EQ(renderBoundedInputContent("> ", "short", "_", "", 40), "> short_");
  // Without room for the input, the line is still cut to the width.
  EXPECT_EQ(renderBoundedInputContent(" Save as: ", "x", "_", " ", 6), " Save ");
}

TEST(ClampPreviewLine, ExpandsTabsDropsCarriageReturnsAndCuts) {
  EXPECT_EQ(clampPreviewLine("a\tb\r\r", 20), "a    b");
  EXPECT_EQ(clampPreviewLine("\tabc", 6), "    ab");
  EXPECT_EQ(clampPreviewLine("abc", 0), "a");
  EXPECT_EQ(clampPreviewLine("a\rb", 5), "a\rb");
  // The wide character would reach cell 3, so the cut falls before it and the result is one cell
  // short of the width.
  EXPECT_EQ(clampPreviewLine("a" + kWide + "b", 2), "a");
  // In the second line the cut falls inside the four spaces that replaced the tab.
  EXPECT_EQ(clampPreviewLines({"abc", "\tx"}, 2), (std::vector<std::string>{"ab", "  "}));
}

TEST(FormatDuration, RoundsToMinutesAndDropsMinutesOnceThereAreDays) {
  using std::chrono::days;
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  // The rows cover both sides of the half-minute, a carry from minutes into an hour, and minutes
  // dropped beside days. The largest duration would overflow if half a minute were added before
  // dividing.
  const struct {
    std::chrono::nanoseconds duration;
    const char* want;
  } cases[] = {
      {seconds(29), "less than 1m"},
      {seconds(30), "1m"},
      {seconds(0), "less than 1m"},
      {seconds(-90), "less than 1m"},
      {minutes(45), "45m"},
      {minutes(59) + seconds(30), "1h"},
      {hours(2), "2h"},
      {hours(2) + minutes(5), "2h 5m"},
      {hours(3) + minutes(4) + seconds(31), "3h 5m"},
      {days(1) + hours(4) + minutes(30), "1d 4h"},
      {days(2), "2d"},
      {days(2) + minutes(7), "2d"},
      {std::chrono::nanoseconds::max(), "106751d 23h"},
  };
  // The raw nanosecond count is printed on failure to identify the row, since these cases have no
  // names.
  for (const auto& c : cases) {
    EXPECT_EQ(formatDuration(c.duration), c.want) << c.duration.count();
  }
}

TEST(FormatInt, WritesDecimal) {
  EXPECT_EQ(formatInt(0), "0");
  EXPECT_EQ(formatInt(-42), "-42");
  // This value does not fit in 32 bits, so a narrowing on the way would show.
  EXPECT_EQ(formatInt(1234567890123), "1234567890123");
}

}  // namespace
}  // namespace tui
