#include "style/style.h"

#include <gtest/gtest.h>

#include <string>

namespace style {
namespace {

const Style kRedBold = Style().Foreground("#FF3333").Bold();

TEST(Style, RenderWrapsEachLineForTheProfile) {
  const struct {
    const char* name;
    Style style;
    ColorProfile profile;
    std::string want;
  } cases[] = {
      {"truecolor bold", kRedBold, ColorProfile::kTrueColor,
       "\x1b[1m\x1b[38;2;255;51;51mhi\x1b[0m"},
      {"256 colours", kRedBold, ColorProfile::kANSI256, "\x1b[1m\x1b[38;5;203mhi\x1b[0m"},
      {"16 colours", kRedBold, ColorProfile::kANSI16, "\x1b[1m\x1b[91mhi\x1b[0m"},
      {"no colour drops bold too", kRedBold, ColorProfile::kNoColor, "hi"},
      {"bold only", Style().Bold(), ColorProfile::kTrueColor, "\x1b[1mhi\x1b[0m"},
      {"bold switched off", kRedBold.Bold(false), ColorProfile::kANSI16, "\x1b[91mhi\x1b[0m"},
      {"colour only", Style().Foreground("#FFFFFF"), ColorProfile::kANSI256,
       "\x1b[38;5;231mhi\x1b[0m"},
      {"no attributes", Style(), ColorProfile::kTrueColor, "hi"},
      {"invalid hex means no colour", Style().Foreground("white"), ColorProfile::kTrueColor, "hi"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.style.Render("hi", c.profile), c.want) << c.name;
  }
}

TEST(Style, RenderPadsShorterLinesToTheWidestInsideTheStyling) {
  const Style bold = Style().Bold();
  // "中文" is two cells per character, so the widest line is four cells, not six bytes.
  EXPECT_EQ(bold.Render("\u4e2d\u6587\nab\n", ColorProfile::kTrueColor),
            "\x1b[1m\u4e2d\u6587\x1b[0m\n\x1b[1mab  \x1b[0m\n\x1b[1m    \x1b[0m");
  EXPECT_EQ(Style().Render("a\nbcd\n\nxy", ColorProfile::kNoColor), "a  \nbcd\n   \nxy ");
}

TEST(Style, RenderMeasuresAlreadyStyledText) {
  const std::string inner = Style().Bold().Render("abc", ColorProfile::kANSI16);
  EXPECT_EQ(Style().Render(inner + "\nabcde", ColorProfile::kNoColor), inner + "  \nabcde");
}

TEST(Style, RenderNormalisesTabsAndLineEnds) {
  const struct {
    const char* name;
    std::string text;
    std::string want;
  } cases[] = {
      {"tab", "a\tb", "a    b"},
      {"crlf", "ab\r\ncd", "ab\ncd"},
      {"tab widens its line", "\tx\r\nabc", "    x\nabc  "},
      {"lone cr kept", "a\rb", "a\rb"},
      {"empty text", "", ""},
      {"only a newline", "\n", "\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Style().Render(c.text, ColorProfile::kNoColor), c.want) << c.name;
  }
  EXPECT_EQ(Style().Bold().Render("a\tb", ColorProfile::kANSI16), "\x1b[1ma    b\x1b[0m");
  EXPECT_EQ(kRedBold.Render("", ColorProfile::kTrueColor), "");
}

TEST(Style, RenderWithNoColorWritesNoEscapeAtAll) {
  const std::string out = kRedBold.Render("title\r\n\tline two\n\u4e2d", ColorProfile::kNoColor);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out, "title       \n    line two\n\u4e2d          ");
}

}  // namespace
}  // namespace style
