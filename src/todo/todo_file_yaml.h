#pragma once

#include <string_view>
#include <vector>

#include "base/result.h"
#include "todo/todo.h"

namespace todo {

// The items of any YAML text that decodes to a list of todo mappings, read through yaml-cpp:
// the reader for files edited by hand. Same contract as DecodeTodoFile.
base::Result<std::vector<Item>> DecodeTodoFileYaml(std::string_view yaml);

}  // namespace todo
