#pragma once

// The documents of --json: one JSON object per command, keys in snake_case, times in RFC 3339
// UTC, absent values as null. docs/json.md describes every shape. Each function returns the
// whole document, indented, ending in "\n"; text that is not valid UTF-8 is written with U+FFFD
// in place of the bytes that are not.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "cli/list.h"
#include "session/events.h"
#include "session/search.h"
#include "session/session.h"
#include "todo/todo.h"

namespace cli {

// status and show: the session, its recent events numbered as the text shows them (limit as
// given, 0 for all), every visible blocker, and its todos.
std::string renderStatusJSON(const session::SessionRecord& record,
                             std::span<const session::SessionEvent> events, int64_t limit,
                             std::span<const todo::Item> todos);

// list: the sessions in the order given.
std::string renderListJSON(const std::vector<ListedSession>& sessions);

// todo list: the items, already in display order, numbered from 1 as the text numbers them.
std::string renderTodoListJSON(std::span<const todo::Item> items);

// handoff: the file written, as an absolute path and as the confirmation shows it, and the
// session.
std::string renderHandoffJSON(std::string_view path, std::string_view display_path,
                              const session::SessionRecord& record, std::string_view title,
                              std::span<const session::SessionEvent> events);

// search: the text searched for and one entry per matching line, sessions in the order given.
std::string renderSearchJSON(std::string_view query, const std::vector<session::SessionHits>& hits);

}  // namespace cli
