#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace skill {

// A supported coding agent and where it keeps its skills.
struct Tool {
  // The agent's key as typed on the command line.
  std::string Name;
  // The skill folder relative to the home directory, "/"-separated.
  std::string SkillDir;
};

// The tool names in ascending byte order: claude, cursor, opencode.
std::vector<std::string> AllToolNames();

// The tool names in ascending order followed by "all", joined with ", ".
std::string ValidToolNames();

// The tool of that exact, case-sensitive name. Fails with "skill: unknown tool %q; valid tools
// are <ValidToolNames>"; "all" is no tool here.
base::Result<Tool> ResolveTool(std::string_view name);

}  // namespace skill
