/*
 * Pins the exact text of both error forms: the single-line message and the rendered block.
 * ConfigError supplies a sample with every part filled in, and kPlain renders without colour so
 * that expected strings hold no escape codes. Only the last test uses a colour palette.
 */
#include "cli/cli_error.h"

#include <gtest/gtest.h>

namespace cli {
namespace {

const Palette kPlain(style::ColorProfile::kNoColor);

cliStructuredError ConfigError() {
  return cliStructuredError{
      .title = "Config validation failed",
      .fields = {{"file", "/home/u/.config/tavrin/config.yml"}, {"key", "display.timezone"}},
      .cause = "unknown time zone \"Mars/Base\"",
      .hint = "Run \"tavrin config edit\" to fix it."};
}

TEST(StructuredError, OneLineTextPutsTheCauseBeforeTheFields) {
  EXPECT_EQ(MakeStructuredError(ConfigError()).message(),
            "Config validation failed: unknown time zone \"Mars/Base\"; file: "
            "/home/u/.config/tavrin/config.yml; key: display.timezone; hint: Run \"tavrin "
            "config edit\" to fix it.");
  // With fields, cause and hint left empty, no separator may remain after the title.
  cliStructuredError bare;
  bare.title = "T";
  EXPECT_EQ(bare.Error(), "T");
}

TEST(StructuredError, RendersAsABlockEvenWhenWrapped) {
  // The wrapping text "load" is absent from the expected block: once a structured payload is
  // found, the block is built from it alone and err.message() is not used.
  const base::Error wrapped = base::Wrap(MakeStructuredError(ConfigError()), "load");
  EXPECT_EQ(renderCLIError(kPlain, wrapped),
            "Config validation failed\n"
            "  file: /home/u/.config/tavrin/config.yml\n"
            "  key: display.timezone\n"
            "  error: unknown time zone \"Mars/Base\"\n"
            "  Run \"tavrin config edit\" to fix it.\n");
}

TEST(StructuredError, WithoutCauseOrHintShowsOnlyTitleAndFields) {
  const base::Error err = MakeStructuredError(cliStructuredError{
      .title = "Nothing to do", .fields = {{"todos", "0"}}, .cause = "", .hint = ""});
  EXPECT_EQ(renderCLIError(kPlain, err), "Nothing to do\n  todos: 0\n");
}

TEST(PlainError, ShowsErrorAndTheMessageIndentedOnce) {
  EXPECT_EQ(renderCLIError(kPlain, base::Error("no active session")),
            "Error\n  no active session\n");
  // A default-constructed Status stands for success and renders as empty text.
  EXPECT_EQ(renderCLIError(kPlain, base::Status()), "");
  // Styling pads the shorter line of a multi-line text to the longer one.
  EXPECT_EQ(renderCLIError(kPlain, base::Error("first\nsecond")), "Error\n  first \nsecond\n");
}

TEST(PlainError, ColoursTheTitleRedOnATrueColourTerminal) {
  const std::string block =
      renderCLIError(Palette(style::ColorProfile::kTrueColor), base::Error("boom"));
  // Looks for the 24-bit foreground colour sequence, red 255, green 51, blue 51, anywhere in the
  // block.
  EXPECT_NE(block.find("38;2;255;51;51"), std::string::npos) << block;
}

}  // namespace
}  // namespace cli
