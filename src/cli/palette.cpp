/*
 * Gives each output role its colour and weight and binds it to the one colour profile passed in,
 * so output for a stream with another profile needs another Palette.
 */
#include "cli/palette.h"

namespace cli {

namespace {

style::Style Plain(std::string_view hex) {
  return style::Style().Foreground(hex);
}
style::Style Bold(std::string_view hex) {
  return style::Style().Foreground(hex).Bold();
}

}  // namespace

// Roles that look the same, such as cliBlockerStyle and cliErrorTitleStyle, are built separately,
// so one can be recoloured without touching the other. The list follows the declaration order in
// the struct, which is the order of initialization.
Palette::Palette(style::ColorProfile profile)
    : cliTitleStyle(Bold("#FFFFFF"), profile),
      cliLabelStyle(Plain("#888888"), profile),
      cliMutedStyle(Plain("#888888"), profile),
      cliHelpGroupStyle(Bold("#81A1C1"), profile),
      cliValueStyle(Plain("#DDDDDD"), profile),
      cliActiveStyle(Plain("#00FF00"), profile),
      cliClosedStyle(Plain("#FF3333"), profile),
      cliBlockerStyle(Bold("#FF3333"), profile),
      cliBlockerTextStyle(Plain("#FF3333"), profile),
      cliTodoHeadingStyle(Bold("#23FF6C"), profile),
      cliTodoGroupStyle(Bold("#E5E7EB"), profile),
      cliTodoOpenMarkStyle(Plain("#9CA3AF"), profile),
      cliTodoDoneMarkStyle(Bold("#22C55E"), profile),
      cliTodoDoneTextStyle(Plain("#848B9A"), profile),
      cliErrorTitleStyle(Bold("#FF3333"), profile),
      cliHintStyle(Plain("#888888"), profile),
      cliWarningStyle(Bold("#FFFF00"), profile),
      cliMatchStyle(Bold("#FFFF00"), profile) {}

}  // namespace cli
