#include <string>

#include "style/style.h"

namespace style {

namespace {

// A forcing variable counts when it is set to anything but "0", the conventional "off".
bool IsForced(const EnvLookup& env, std::string_view name) {
  const std::string value = env(name);
  return !value.empty() && value != "0";
}

}  // namespace

ColorProfile DetectProfile(bool is_terminal, const EnvLookup& env) {
  // NO_COLOR is the user's explicit opt-out and outranks any request to force colour.
  if (!env("NO_COLOR").empty()) {
    return ColorProfile::kNoColor;
  }
  const bool forced = IsForced(env, "CLICOLOR_FORCE") || IsForced(env, "FORCE_COLOR");
  if (!is_terminal && !forced) {
    return ColorProfile::kNoColor;
  }
  const std::string colorterm = env("COLORTERM");
  if (colorterm == "truecolor" || colorterm == "24bit") {
    return ColorProfile::kTrueColor;
  }
  const std::string term = env("TERM");
  if (term.find("256color") != std::string::npos) {
    return ColorProfile::kANSI256;
  }
  // A dumb terminal understands no escapes, unless the user forced colour anyway, in which case
  // the most widely understood palette is the safe choice.
  if (term == "dumb" && !forced) {
    return ColorProfile::kNoColor;
  }
  return ColorProfile::kANSI16;
}

}  // namespace style
