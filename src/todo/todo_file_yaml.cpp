#include "todo/todo_file_yaml.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <exception>
#include <optional>
#include <string>

namespace todo {

namespace {

// The text of a known key's value: null gives empty text, a mapping or sequence is an error.
base::Result<std::string> TextValue(const YAML::Node& value, std::string_view key) {
  if (value.IsNull()) {
    return std::string();
  }
  if (!value.IsScalar()) {
    return base::Error(fmt::format("{}: expected a text, found a mapping or sequence", key));
  }
  // The scalar's text is taken as written, with no conversion to a number or boolean: an unquoted
  // id of 0012 stays "0012".
  return value.Scalar();
}

// A timestamp value: null or empty text gives no time.
base::Result<std::optional<base::TimePoint>> TimeValue(const YAML::Node& value,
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

base::Status SetField(Item& item, const std::string& key, const YAML::Node& value) {
  if (key == "created_at" || key == "updated_at" || key == "completed_at") {
    base::Result<std::optional<base::TimePoint>> time = TimeValue(value, key);
    if (!time) {
      return time.error();
    }
    // Completed can hold the absence of a time, so a null or empty value clears it; the other two
    // fields have no such state and fall back to a default TimePoint.
    if (key == "completed_at") {
      item.Completed = *time;
    } else {
      (key == "created_at" ? item.CreatedAt : item.UpdatedAt) = time->value_or(base::TimePoint{});
    }
    return {};
  }
  // Stays null for "status" alone, whose target is not a string. An unknown key returns before its
  // value is looked at, so a list under "tags" is ignored while a list under "text" is an error.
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

base::Result<Item> DecodeItem(const YAML::Node& node) {
  if (!node.IsMap()) {
    return base::Error("expected a mapping");
  }
  Item item;
  for (const auto& entry : node) {
    if (!entry.first.IsScalar()) {
      continue;
    }
    if (base::Status status = SetField(item, entry.first.Scalar(), entry.second); !status) {
      return status.error();
    }
  }
  return item;
}

base::Result<std::vector<Item>> DecodeNode(const YAML::Node& root) {
  std::vector<Item> items;
  // Empty input parses to a null root and gives an empty list, not an error.
  if (!root.IsDefined() || root.IsNull()) {
    return items;
  }
  if (!root.IsSequence()) {
    return base::Error("expected a list of todo items");
  }
  items.reserve(root.size());
  for (const YAML::Node& node : root) {
    base::Result<Item> item = DecodeItem(node);
    if (!item) {
      // Every earlier element has been pushed by now, so the size is the zero-based index of the
      // failing one: a bad third element is reported as "item 2".
      return base::Wrap(item.error(), fmt::format("item {}", items.size()));
    }
    items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

base::Result<std::vector<Item>> DecodeTodoFileYaml(std::string_view yaml) {
  // yaml-cpp reports malformed input by throwing; this is the one place its exceptions stop.
  try {
    return DecodeNode(YAML::Load(std::string(yaml)));
  } catch (const std::exception& e) {
    return base::Error(e.what());
  }
}

}  // namespace todo
