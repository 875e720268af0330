#include "cli/todo_refs.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "base/strings.h"

namespace cli {

namespace {

// The list number a ref names: decimal digits after an optional sign, at least 1. A negative
// number, zero, or one too large for 64 bits is no list number, so such a ref is taken for an ID.
std::optional<int64_t> ParseListNumber(std::string_view ref) {
  if (!ref.empty() && (ref.front() == '+' || ref.front() == '-')) {
    if (ref.front() == '-') {
      return std::nullopt;
    }
    ref.remove_prefix(1);
  }
  // from_chars would accept a minus of its own and stop quietly at the first other character, so
  // the digits are checked beforehand: "+-5" and "12ab" both fail here and are treated as IDs.
  if (ref.empty() ||
      !std::all_of(ref.begin(), ref.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  int64_t number = 0;
  const auto [end, error] = std::from_chars(ref.data(), ref.data() + ref.size(), number);
  // A digit string beyond the 64-bit range makes from_chars report an error, which sends the ref
  // to the ID lookup instead of failing outright.
  if (error != std::errc() || end != ref.data() + ref.size() || number < 1) {
    return std::nullopt;
  }
  return number;
}

base::Error NotFound(std::string_view ref) {
  return base::Error(fmt::format("todo {} not found", base::Quote(ref)));
}

}  // namespace

base::Result<todo::Filter> todoListFilter(const Invocation& invocation, std::string_view command) {
  const bool only_open = invocation.Bool("open");
  const bool only_done = invocation.Bool("done");
  if (only_open && only_done) {
    return base::Error(fmt::format("{}: --open and --done cannot be used together", command));
  }
  todo::Filter filter = todo::AllFilter();
  filter.SessionID = std::string(base::TrimSpace(invocation.String("session")));
  filter.Branch = std::string(base::TrimSpace(invocation.String("branch")));
  // The Any flags are derived from the trimmed values, so a flag given as blanks selects the same
  // items as one left out.
  filter.AnySession = filter.SessionID.empty();
  filter.AnyBranch = filter.Branch.empty();
  if (only_open) {
    filter.Done = false;
  }
  if (only_done) {
    filter.Open = false;
    filter.Done = true;
  }
  return filter;
}

std::vector<todo::Item> todoDisplayOrder(std::vector<todo::Item> items) {
  // The partition must be stable, because list numbers are positions in this order: done A, open
  // B, open C becomes B, C, A, so 1 names B and 3 names A.
  std::stable_partition(items.begin(), items.end(),
                        [](const todo::Item& item) { return !item.IsDone(); });
  return items;
}

base::Result<std::string> todoRefFromArgs(const std::vector<std::string>& args) {
  const std::string_view ref = args.empty() ? std::string_view() : base::TrimSpace(args.front());
  if (ref.empty()) {
    return base::Error("todo ref is required");
  }
  return std::string(ref);
}

base::Result<std::string> resolveTodoRef(const todo::Store& store, std::string_view ref,
                                         const todo::Filter& filter) {
  if (const std::optional<int64_t> number = ParseListNumber(ref)) {
    // The number only means the item the user saw if this filter matches the one used for the
    // listing.
    base::Result<std::vector<todo::Item>> items = store.List(filter);
    if (!items) {
      return items.error();
    }
    const std::vector<todo::Item> shown = todoDisplayOrder(std::move(*items));
    if (*number > static_cast<int64_t>(shown.size())) {
      return base::Error(
          fmt::format("todo number {} out of range (list has {} items)", *number, shown.size()));
    }
    // ParseListNumber guarantees at least 1 and the check above caps the number at the list size,
    // so the zero-based index stays in bounds.
    return shown[static_cast<size_t>(*number - 1)].ID;
  }
  base::Result<todo::Item> item = findTodoByID(store, ref);
  if (!item) {
    return item.error();
  }
  return item->ID;
}

base::Result<todo::Item> findTodoByID(const todo::Store& store, std::string_view id) {
  // Load is used here without a filter, so an ID can name an item that the filtered list leaves
  // out.
  base::Result<std::vector<todo::Item>> items = store.Load();
  if (!items) {
    return items.error();
  }
  const auto found = std::find_if(items->begin(), items->end(),
                                  [id](const todo::Item& item) { return item.ID == id; });
  if (found == items->end()) {
    return NotFound(id);
  }
  return std::move(*found);
}

base::Result<std::string> resolveTodoText(std::string_view message,
                                          std::span<const std::string> words) {
  if (const std::string_view trimmed = base::TrimSpace(message); !trimmed.empty()) {
    return std::string(trimmed);
  }
  std::string joined;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) {
      joined += ' ';
    }
    joined += words[i];
  }
  // Trimming after the join also catches words that are all blank: two empty words join to a
  // single space and end in the error below.
  const std::string_view text = base::TrimSpace(joined);
  if (text.empty()) {
    return base::Error("todo text is required");
  }
  return std::string(text);
}

base::Result<TodoAttribution> activeTodoAttribution(const session::Store& sessions) {
  base::Result<std::vector<session::SessionRecord>> records = sessions.ListSessions();
  if (!records) {
    return records.error();
  }
  TodoAttribution attribution;
  bool found = false;
  for (const session::SessionRecord& record : *records) {
    if (record.Closed) {
      continue;
    }
    // A second open session makes the choice ambiguous, so the search stops with an error rather
    // than picking one.
    if (found) {
      return base::Error(
          "more than one active session exists; check .tavrin/sessions/ for open sessions");
    }
    found = true;
    attribution = {record.ID, record.Branch};
  }
  // With no open session both fields are still empty, which counts as success.
  return attribution;
}

}  // namespace cli
