#pragma once

#include <string>
#include <string_view>

#include "base/terminal_safe.h"
#include "style/style.h"

namespace cli {

// One role of the command-line palette bound to the colour profile of the stream it goes to.
class Paint {
 public:
  Paint(style::Style style, style::ColorProfile profile) : style_(style), profile_(profile) {}

  // text rendered in this role's style for the bound profile. The text is made terminal-safe
  // first: every role's text may hold what a file, git or the user wrote.
  std::string operator()(std::string_view text) const {
    std::string out;
    AppendTo(out, text);
    return out;
  }
  // The same appended to out; a text that is already safe is not copied on the way.
  void AppendTo(std::string& out, std::string_view text) const {
    if (base::IsTerminalSafe(text)) {
      style_.RenderTo(out, text, profile_);
    } else {
      style_.RenderTo(out, base::TerminalSafe(text), profile_);
    }
  }

 private:
  style::Style style_;
  style::ColorProfile profile_;
};

// Every style of command-line output, one per role even where two look alike, built once for a
// stream's colour profile.
struct Palette {
  explicit Palette(style::ColorProfile profile);

  Paint cliTitleStyle;
  Paint cliLabelStyle;
  Paint cliMutedStyle;
  Paint cliHelpGroupStyle;
  Paint cliValueStyle;
  Paint cliActiveStyle;
  Paint cliClosedStyle;
  Paint cliBlockerStyle;
  Paint cliBlockerTextStyle;
  Paint cliTodoHeadingStyle;
  Paint cliTodoGroupStyle;
  Paint cliTodoOpenMarkStyle;
  Paint cliTodoDoneMarkStyle;
  Paint cliTodoDoneTextStyle;
  Paint cliErrorTitleStyle;
  Paint cliHintStyle;
  Paint cliWarningStyle;
  Paint cliMatchStyle;  // the text a search found, inside the line that holds it
};

}  // namespace cli
