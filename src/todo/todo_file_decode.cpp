#include <fmt/format.h>

#include <optional>
#include <string>

#include "todo/todo_file.h"
#include "yaml/document.h"

namespace todo {

namespace {

// The text of a known key's value: null gives empty text, a mapping or sequence is an error.
base::Result<std::string> TextValue(const yaml::Node& value, std::string_view key) {
  if (value.IsNull()) {
    return std::string();
  }
  if (value.kind != yaml::Kind::kScalar) {
    return base::Error(fmt::format("{}: expected a text, found a mapping or sequence", key));
  }
  return value.text;
}

// A timestamp value: null or empty text gives no time.
base::Result<std::optional<base::TimePoint>> TimeValue(const yaml::Node& value,
                                                       std::string_view key) {
  base::Result<std::string> text = TextValue(value, key);
  if (!text) {
    return text.error();
  }
  if (text->empty()) {
    return std::optional<base::TimePoint>();
  }
  base::Result<base::TimePoint> time = base::ParseRFC3339(*text);
  if (!time) {
    return base::Wrap(time.error(), key);
  }
  return std::optional<base::TimePoint>(*time);
}

base::Status SetField(Item& item, std::string_view key, const yaml::Node& value) {
  if (key == "created_at" || key == "updated_at" || key == "completed_at") {
    base::Result<std::optional<base::TimePoint>> time = TimeValue(value, key);
    if (!time) {
      return time.error();
    }
    if (key == "completed_at") {
      item.Completed = *time;
    } else {
      (key == "created_at" ? item.CreatedAt : item.UpdatedAt) = time->value_or(base::TimePoint{});
    }
    return {};
  }
  std::string* field = nullptr;
  if (key == "id") {
    field = &item.ID;
  } else if (key == "text") {
    field = &item.Text;
  } else if (key == "session_id") {
    field = &item.SessionID;
  } else if (key == "branch") {
    field = &item.Branch;
  } else if (key != "status") {
    return {};
  }
  base::Result<std::string> text = TextValue(value, key);
  if (!text) {
    return text.error();
  }
  if (field == nullptr) {
    item.Status = Status(std::move(*text));
  } else {
    *field = std::move(*text);
  }
  return {};
}

base::Result<Item> DecodeItem(const yaml::Document& document, const yaml::Node& node) {
  if (node.kind != yaml::Kind::kMapping) {
    return base::Error("expected a mapping");
  }
  Item item;
  const auto children = document.children(node);
  for (size_t i = 0; i + 1 < children.size(); i += 2) {
    if (!children[i]->IsScalar()) {
      continue;
    }
    if (base::Status status = SetField(item, children[i]->text, *children[i + 1]); !status) {
      return status.error();
    }
  }
  return item;
}

base::Result<std::vector<Item>> DecodeDocument(const yaml::Document& document) {
  std::vector<Item> items;
  const yaml::Node* root = document.root();
  if (root == nullptr || root->IsNull()) {
    return items;
  }
  if (root->kind != yaml::Kind::kSequence) {
    return base::Error("expected a list of todo items");
  }
  const auto nodes = document.children(*root);
  items.reserve(nodes.size());
  for (const yaml::Node* node : nodes) {
    base::Result<Item> item = DecodeItem(document, *node);
    if (!item) {
      return base::Wrap(item.error(), fmt::format("item {}", items.size()));
    }
    items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

base::Result<std::vector<Item>> DecodeTodoFile(std::string_view yaml) {
  base::Result<yaml::Document> document = yaml::Parse(yaml);
  if (!document) {
    return document.error();
  }
  // Items after a "---" line would be dropped, and lost at the next write.
  if (document->later_error()) {
    return *document->later_error();
  }
  if (const std::optional<int> line = document->second_document_line()) {
    return base::Error(
        fmt::format("line {}: a second YAML document is not supported in the todo file", *line));
  }
  return DecodeDocument(*document);
}

}  // namespace todo
