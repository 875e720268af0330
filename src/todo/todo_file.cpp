#include "todo/todo_file.h"

#include <algorithm>

#include "base/time.h"
#include "base/yaml_scalar.h"

namespace todo {

namespace {

// Lines of an item's mapping below the "- " of its first key.
constexpr std::string_view kKeyIndent = "  ";
// Literal-block content sits two spaces deeper than the keys.
constexpr int kBlockIndent = 4;
// Enough for an item of ordinary length, so that a long list is not moved as it grows.
constexpr std::size_t kBytesPerItem = 256;

void AppendText(std::string& out, std::string_view key, std::string_view value) {
  out += kKeyIndent;
  out += key;
  out += ": ";
  base::AppendYamlScalar(out, value);
  out += '\n';
}

void AppendTime(std::string& out, std::string_view key, base::TimePoint value) {
  out += kKeyIndent;
  out += key;
  out += ": ";
  base::AppendRFC3339(out, value);
  out += '\n';
}

void AppendItem(std::string& out, const Item& item) {
  out += "- id: ";
  base::AppendYamlScalar(out, item.ID);
  out += '\n';
  out += kKeyIndent;
  out += "text: ";
  // Only texts with a line break use the block form, and the others stay on the key's line.
  if (item.Text.find('\n') == std::string::npos) {
    base::AppendYamlScalar(out, item.Text);
  } else {
    out += base::YamlLiteralBlock(item.Text, kBlockIndent);
  }
  out += '\n';
  AppendText(out, "status", item.Status.text());
  AppendTime(out, "created_at", item.CreatedAt);
  AppendTime(out, "updated_at", item.UpdatedAt);
  if (item.Completed.has_value()) {
    AppendTime(out, "completed_at", *item.Completed);
  }
  if (!item.SessionID.empty()) {
    AppendText(out, "session_id", item.SessionID);
  }
  if (!item.Branch.empty()) {
    AppendText(out, "branch", item.Branch);
  }
}

}  // namespace

std::string EncodeTodoFile(const std::vector<Item>& items) {
  if (items.empty()) {
    return "[]\n";
  }
  std::string out;
  out.reserve(items.size() * kBytesPerItem);
  for (const Item& item : items) {
    AppendItem(out, item);
  }
  return out;
}

EncodedList IndexTodoFile(std::string text, const std::vector<Item>& items) {
  EncodedList list{std::move(text), {}};
  const std::size_t end = IndexItemsAt(list.text, 0, items, list.starts);
  // The end offset closes the index, so n indexed items give n + 1 starts. An index without items
  // stays empty.
  if (!list.starts.empty()) {
    list.starts.push_back(end);
  }
  return list;
}

std::size_t IndexItemsAt(std::string_view text, std::size_t at, std::span<const Item> items,
                         std::vector<std::size_t>& starts) {
  // One scratch string serves every item, so indexing a long file takes no memory per item.
  std::string encoded;
  for (const Item& item : items) {
    encoded.clear();
    AppendItem(encoded, item);
    // Indexing stops at the first item whose bytes differ, so the starts cover an unbroken front
    // of the list. A text that ends early also compares unequal.
    if (text.compare(at, encoded.size(), encoded) != 0) {
      break;
    }
    starts.push_back(at);
    at += encoded.size();
  }
  return at;
}

TodoFilePieces EncodeTodoFileAfter(const std::vector<Item>& items, const EncodedList& earlier,
                                   std::size_t unchanged) {
  const std::size_t indexed = earlier.starts.empty() ? 0 : earlier.starts.size() - 1;
  // The caller vouches for the unchanged count, which is not checked here. With 5 unchanged, 3
  // indexed and 4 items, three are reused and one is encoded.
  const std::size_t same = std::min({unchanged, indexed, items.size()});
  if (same == 0) {
    return {{}, EncodeTodoFile(items)};
  }
  // The first piece is a view into the earlier text, so that list must outlive the result. The
  // closing offset makes starts[same] valid even when all indexed items are reused.
  TodoFilePieces pieces{std::string_view(earlier.text).substr(0, earlier.starts[same]), {}};
  pieces.rest.reserve((items.size() - same) * kBytesPerItem);
  for (std::size_t i = same; i < items.size(); ++i) {
    AppendItem(pieces.rest, items[i]);
  }
  return pieces;
}

}  // namespace todo
