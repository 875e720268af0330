#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "todo/todo.h"

namespace todo {

// The items of a todo file exactly as EncodeTodoFile writes it, read without a YAML parser: the
// text is accepted only when encoding the items it yields gives back the same bytes, so every
// accepted file decodes as a YAML reader would decode it. Nothing for any other text (comments,
// flow style, other key orders, other quoting or spacing, a file edited by hand), which a YAML
// reader must then read.
std::optional<std::vector<Item>> DecodeWrittenTodoFile(std::string_view text);

}  // namespace todo
