/*
 * Feeds TerminalSafe plain text, control sequences and broken UTF-8, and compares the result with
 * the visible form expected. It also checks that filtering twice changes nothing and that
 * IsTerminalSafe agrees with the filter.
 */
#include "base/terminal_safe.h"

#include <gtest/gtest.h>

#include "base/text_width.h"

namespace base {
namespace {

// The input is a std::string so that it can hold a NUL byte. The case that has one passes its
// length, 6, since a plain literal would end at the NUL.
struct SafeCase {
  const char* name;
  std::string input;
  std::string shown;
};

TEST(TerminalSafeTest, ShowsEveryControlInAVisibleForm) {
  const std::vector<SafeCase> cases = {
      {"plain text and wide characters", "note 日本 ✓", "note 日本 ✓"},
      {"line feed and tab kept", "a\n\tb", "a\n\tb"},
      {"clipboard write", "\x1b]52;c;aGk=\x07", "␛]52;c;aGk=␇"},
      {"clear screen", "\x1b[2J", "␛[2J"},
      {"hyperlink", "\x1b]8;;http://x\x1b\\y", "␛]8;;http://x␛\\y"},
      {"carriage return", "real\rFAKE", "real␍FAKE"},
      {"backspace, NUL and DEL", std::string("a\bb\0c\x7f", 6), "a␈b␀c␡"},
      {"C1 as UTF-8",
       "\xc2\x9b"
       "2J \xc2\x9d"
       "0;t\xc2\x9c",
       "␛[2J ␛]0;t␛\\"},
      {"lone C1 byte",
       "\x9b"
       "2J",
       "�2J"},
      {"invalid and truncated UTF-8", "a\xff\xe2\x82", "a���"},
      {"overlong encoding", "\xc0\xaf", "��"},
  };
  for (const SafeCase& c : cases) {
    const std::string shown = TerminalSafe(c.input);
    EXPECT_EQ(shown, c.shown) << c.name;
    EXPECT_EQ(TerminalSafe(shown), shown) << c.name << ": filtering twice changes nothing";
    // The predicate must be true exactly when the filter changed nothing, here for the first two
    // cases.
    EXPECT_EQ(IsTerminalSafe(c.input), shown == c.input) << c.name;
    EXPECT_TRUE(IsTerminalSafe(shown)) << c.name;
    EXPECT_EQ(DisplayWidth(shown), DisplayWidth(c.shown)) << c.name;
  }
}

TEST(TerminalSafeTest, WidthCountsTheVisibleForm) {
  // The picture of ESC takes one column, as do "[", "2" and "J".
  EXPECT_EQ(DisplayWidth(TerminalSafe("\x1b[2J")), 4);
  EXPECT_EQ(DisplayWidth(TerminalSafe("a\rb")), 3);
}

}  // namespace
}  // namespace base
