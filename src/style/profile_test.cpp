/*
 * Tests how DetectProfile ranks the environment variables against each other and against the
 * terminal flag. Each case builds its own map, which FakeEnv turns into the lookup function, so
 * the process's real environment plays no part.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "style/style.h"

namespace style {
namespace {

using Vars = std::map<std::string, std::string, std::less<>>;

// The lambda holds its own copy of vars, so the lookup stays valid after the argument is gone. A
// missing name gives an empty string, just as a variable set to nothing does.
EnvLookup FakeEnv(const Vars& vars) {
  return [vars](std::string_view name) {
    // The map's transparent std::less<> lets find take the string_view without building a
    // std::string key.
    const auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  };
}

// Cases with several variables pin the order of the checks. With TERM=dumb and CLICOLOR_FORCE=1,
// neither COLORTERM nor "256color" matches, and forcing skips the dumb exit, which leaves kANSI16.
TEST(DetectProfile, FollowsTerminalAndEnvironment) {
  const struct {
    const char* name;
    bool is_terminal;
    Vars vars;
    ColorProfile want;
  } cases[] = {
      {"not a terminal", false, {{"COLORTERM", "truecolor"}}, ColorProfile::kNoColor},
      {"plain terminal", true, {{"TERM", "xterm"}}, ColorProfile::kANSI16},
      {"no TERM at all", true, {}, ColorProfile::kANSI16},
      {"256 colours", true, {{"TERM", "xterm-256color"}}, ColorProfile::kANSI256},
      {"256 colours in screen", true, {{"TERM", "screen-256color-bce"}}, ColorProfile::kANSI256},
      {"truecolor",
       true,
       {{"COLORTERM", "truecolor"}, {"TERM", "xterm"}},
       ColorProfile::kTrueColor},
      {"24bit", true, {{"COLORTERM", "24bit"}}, ColorProfile::kTrueColor},
      {"other COLORTERM",
       true,
       {{"COLORTERM", "yes"}, {"TERM", "xterm-256color"}},
       ColorProfile::kANSI256},
      {"dumb", true, {{"TERM", "dumb"}}, ColorProfile::kNoColor},
      {"NO_COLOR", true, {{"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}}, ColorProfile::kNoColor},
      {"empty NO_COLOR is ignored",
       true,
       {{"NO_COLOR", ""}, {"TERM", "xterm"}},
       ColorProfile::kANSI16},
      {"CLICOLOR_FORCE off a terminal", false, {{"CLICOLOR_FORCE", "1"}}, ColorProfile::kANSI16},
      {"FORCE_COLOR off a terminal keeps the palette",
       false,
       {{"FORCE_COLOR", "1"}, {"COLORTERM", "truecolor"}},
       ColorProfile::kTrueColor},
      {"FORCE_COLOR=0 forces nothing", false, {{"FORCE_COLOR", "0"}}, ColorProfile::kNoColor},
      {"empty CLICOLOR_FORCE forces nothing",
       false,
       {{"CLICOLOR_FORCE", ""}},
       ColorProfile::kNoColor},
      {"forcing beats dumb",
       true,
       {{"TERM", "dumb"}, {"CLICOLOR_FORCE", "1"}},
       ColorProfile::kANSI16},
      {"NO_COLOR beats forcing",
       false,
       {{"NO_COLOR", "1"}, {"CLICOLOR_FORCE", "1"}},
       ColorProfile::kNoColor},
      {"NO_COLOR beats FORCE_COLOR on a terminal",
       true,
       {{"NO_COLOR", "x"}, {"FORCE_COLOR", "3"}, {"COLORTERM", "truecolor"}},
       ColorProfile::kNoColor},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DetectProfile(c.is_terminal, FakeEnv(c.vars)), c.want) << c.name;
  }
}

}  // namespace
}  // namespace style
