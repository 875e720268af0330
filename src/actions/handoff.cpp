#include "actions/handoff.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "git/diff.h"
#include "handoff/generator.h"
#include "todo/store.h"

namespace actions {

namespace {

// An empty argument widens the filter instead of matching empty values: session "s1" with branch
// "" gives AnySession false and AnyBranch true, so items of s1 on every branch qualify.
todo::Filter handoffFilter(std::string_view session_id, std::string_view branch) {
  todo::Filter filter;
  filter.Open = true;
  filter.Done = true;
  filter.SessionID = std::string(session_id);
  filter.Branch = std::string(branch);
  filter.AnySession = session_id.empty();
  filter.AnyBranch = branch.empty();
  return filter;
}

// The partition has to be stable to keep list order within each group: open A, done B, open C,
// done D becomes B, D, A, C.
void putDoneFirst(std::vector<todo::Item>& items) {
  std::stable_partition(items.begin(), items.end(),
                        [](const todo::Item& item) { return item.IsDone(); });
}

}  // namespace

// Two dots are refused anywhere, so "v1..v2" fails although it names no parent directory. An empty
// name passes, so callers must handle that case themselves.
bool isValidFilename(std::string_view name) {
  return name.find("..") == std::string_view::npos && name.find_first_of("/\\") == name.npos;
}

base::Result<std::vector<todo::Item>> loadHandoffTodos(std::string_view root,
                                                       std::string_view session_id,
                                                       std::string_view branch) {
  base::Result<todo::Store> store = todo::NewStore(root);
  if (!store) {
    return store.error();
  }
  base::Result<std::vector<todo::Item>> items = store->List(handoffFilter(session_id, branch));
  if (!items) {
    return items.error();
  }
  putDoneFirst(*items);
  return items;
}

// Works on copies without opening the store, so it cannot report an error and leaves items in
// their original order.
std::vector<todo::Item> relevantHandoffTodos(const std::vector<todo::Item>& items,
                                             std::string_view session_id, std::string_view branch) {
  const todo::Filter filter = handoffFilter(session_id, branch);
  std::vector<todo::Item> relevant;
  std::copy_if(items.begin(), items.end(), std::back_inserter(relevant),
               [&filter](const todo::Item& item) { return filter.Matches(item); });
  putDoneFirst(relevant);
  return relevant;
}

base::Result<HandoffParts> GenerateHandoffParts(const std::string& root,
                                                const session::SessionRecord& record,
                                                std::string_view content,
                                                const config::Config& config,
                                                const HandoffOptions& options) {
  // The configuration allows any 64-bit count; git takes an int, and more context than that
  // shows the same whole files.
  const int context_lines = static_cast<int>(
      std::min<int64_t>(config.Handoff.DiffContextLines, std::numeric_limits<int>::max()));
  base::Result<git::DiffText> diff = git::DiffSinceWithContext(record.Started, context_lines, root);
  if (!diff) {
    return diff.error();
  }
  base::Result<std::vector<todo::Item>> todos = loadHandoffTodos(root, record.ID, record.Branch);
  if (!todos) {
    return todos.error();
  }
  base::Result<handoff::DocumentParts> document =
      handoff::GenerateParts(content, diff->view(), options.omit_raw_diff, 0, *todos);
  if (!document) {
    return options.generator_op.empty() ? document.error()
                                        : base::Wrap(document.error(), options.generator_op);
  }
  // The pieces view the diff's memory file, whose mapping stays where it is as both move.
  return HandoffParts{*std::move(diff), *std::move(document)};
}

base::Result<std::string> GenerateHandoff(const std::string& root,
                                          const session::SessionRecord& record,
                                          std::string_view content, const config::Config& config,
                                          const HandoffOptions& options) {
  base::Result<HandoffParts> parts = GenerateHandoffParts(root, record, content, config, options);
  if (!parts) {
    return parts.error();
  }
  // The joined string owns its bytes, so it stays valid after parts and the diff behind its views
  // are destroyed on return.
  return parts->document.Join();
}

}  // namespace actions
