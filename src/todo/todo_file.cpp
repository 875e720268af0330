#include "todo/todo_file.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <exception>

#include "base/yaml_scalar.h"

namespace todo {

namespace {

// Lines of an item's mapping below the "- " of its first key.
constexpr std::string_view kKeyIndent = "  ";
// Literal-block content sits two spaces deeper than the keys.
constexpr int kBlockIndent = 4;

void AppendText(std::string& out, std::string_view key, std::string_view value) {
  out += kKeyIndent;
  out += key;
  out += ": ";
  out += base::YamlScalar(value);
  out += '\n';
}

void AppendTime(std::string& out, std::string_view key, base::TimePoint value) {
  out += kKeyIndent;
  out += key;
  out += ": ";
  out += base::FormatRFC3339(value);
  out += '\n';
}

void AppendItem(std::string& out, const Item& item) {
  out += "- id: ";
  out += base::YamlScalar(item.ID);
  out += '\n';
  out += kKeyIndent;
  out += "text: ";
  out += item.Text.find('\n') == std::string::npos
             ? base::YamlScalar(item.Text)
             : base::YamlLiteralBlock(item.Text, kBlockIndent);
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

// The text of a known key's value: null gives empty text, a mapping or sequence is an error.
base::Result<std::string> TextValue(const YAML::Node& value, std::string_view key) {
  if (value.IsNull()) {
    return std::string();
  }
  if (!value.IsScalar()) {
    return base::Error(fmt::format("{}: expected a text, found a mapping or sequence", key));
  }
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
      return base::Wrap(item.error(), fmt::format("item {}", items.size()));
    }
    items.push_back(std::move(*item));
  }
  return items;
}

}  // namespace

std::string EncodeTodoFile(const std::vector<Item>& items) {
  if (items.empty()) {
    return "[]\n";
  }
  std::string out;
  for (const Item& item : items) {
    AppendItem(out, item);
  }
  return out;
}

base::Result<std::vector<Item>> DecodeTodoFile(std::string_view yaml) {
  // yaml-cpp reports malformed input by throwing; this is the one place its exceptions stop.
  try {
    return DecodeNode(YAML::Load(std::string(yaml)));
  } catch (const std::exception& e) {
    return base::Error(e.what());
  }
}

}  // namespace todo
