/*
 * Answers listing and lookup from one table, so a new row reaches the name list, the error text
 * and the operations over all tools together.
 */
#include "skill/tools.h"

#include <array>

#include "base/strings.h"

namespace skill {

namespace {

// In ascending byte order of the names, the order every operation over all tools follows.
const std::array<Tool, 3>& ToolTable() {
  // Nothing sorts these rows, so a new one must go in at its ordered place, with the array size
  // raised here and in the return type.
  static const std::array<Tool, 3> kTools = {{
      {"claude", ".claude/skills/tavrin"},
      {"cursor", ".cursor/skills/tavrin"},
      {"opencode", ".config/opencode/skills/tavrin"},
  }};
  return kTools;
}

}  // namespace

std::vector<std::string> AllToolNames() {
  std::vector<std::string> names;
  for (const Tool& tool : ToolTable()) {
    names.push_back(tool.Name);
  }
  return names;
}

std::string ValidToolNames() {
  std::string names;
  for (const std::string& name : AllToolNames()) {
    names += name + ", ";
  }
  // Every name already ends in ", ", so the last word needs no separator.
  return names + "all";
}

base::Result<Tool> ResolveTool(std::string_view name) {
  for (const Tool& tool : ToolTable()) {
    if (tool.Name == name) {
      return tool;
    }
  }
  return base::Error("skill: unknown tool " + base::Quote(name) + "; valid tools are " +
                     ValidToolNames());
}

}  // namespace skill
