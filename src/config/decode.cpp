#include "config/decode.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <charconv>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "config/strict_yaml.h"

namespace config {

namespace {

// Decodes one value found at a dotted key path ("display.timezone").
using Decoder = std::function<base::Status(const YAML::Node& value, const std::string& path)>;

// One known key of a mapping and how its value is decoded.
struct Field {
  std::string_view key;
  Decoder decode;
};

std::string JoinPath(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// "line N: " for the node's line, so that every decoding error points into the file.
std::string LinePrefix(const YAML::Node& node) {
  const YAML::Mark mark = node.Mark();
  return mark.is_null() ? std::string() : fmt::format("line {}: ", mark.line + 1);
}

std::string Describe(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Map:
      return "a mapping";
    case YAML::NodeType::Sequence:
      return "a list";
    case YAML::NodeType::Scalar:
      return base::Quote(node.Scalar());
    default:
      return "null";
  }
}

base::Error WrongType(const YAML::Node& node, const std::string& path, std::string_view expected) {
  const std::string where = path.empty() ? "the top level" : path;
  return base::Error(
      fmt::format("{}{} must be {}, found {}", LinePrefix(node), where, expected, Describe(node)));
}

// Decimal only, with an optional sign; a value outside 64 bits is no integer.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A mapping whose keys must all be among fields; null leaves every field as it was.
base::Status DecodeMapping(const YAML::Node& node, const std::string& path,
                           const std::vector<Field>& fields) {
  if (node.IsNull()) {
    return {};
  }
  if (!node.IsMap()) {
    return WrongType(node, path, "a mapping");
  }
  for (const auto& entry : node) {
    const YAML::Node& key = entry.first;
    const std::string in = path.empty() ? std::string() : " in " + path;
    if (!key.IsScalar()) {
      return base::Error(
          fmt::format("{}a key{} must be a text, found {}", LinePrefix(key), in, Describe(key)));
    }
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const Field& f) { return f.key == key.Scalar(); });
    if (field == fields.end()) {
      return base::Error(
          fmt::format("{}unknown key {}{}", LinePrefix(key), base::Quote(key.Scalar()), in));
    }
    if (base::Status status = field->decode(entry.second, JoinPath(path, key.Scalar())); !status) {
      return status;
    }
  }
  return {};
}

Field Section(std::string_view key, std::vector<Field> fields) {
  return {key, [fields = std::move(fields)](const YAML::Node& value, const std::string& path) {
            return DecodeMapping(value, path, fields);
          }};
}

// Any scalar is taken as its text, so "command: vim" and "display: 2024" both read as written.
Field TextField(std::string_view key, std::string& out) {
  return {key, [&out](const YAML::Node& value, const std::string& path) -> base::Status {
            if (value.IsNull()) {
              return {};
            }
            if (!value.IsScalar()) {
              return WrongType(value, path, "a text");
            }
            out = value.Scalar();
            return {};
          }};
}

// A quoted scalar ("5") is a text, not an integer, whatever it holds.
Field IntegerField(std::string_view key, std::int64_t& out) {
  return {key, [&out](const YAML::Node& value, const std::string& path) -> base::Status {
            if (value.IsNull()) {
              return {};
            }
            std::optional<std::int64_t> number;
            if (value.IsScalar() && value.Tag() != "!") {
              number = ParseInteger(value.Scalar());
            }
            if (!number) {
              return WrongType(value, path, "an integer");
            }
            out = *number;
            return {};
          }};
}

Field TextListField(std::string_view key, std::vector<std::string>& out) {
  return {key, [&out](const YAML::Node& value, const std::string& path) -> base::Status {
            out.clear();
            if (value.IsNull()) {
              return {};
            }
            if (!value.IsSequence()) {
              return WrongType(value, path, "a list of texts");
            }
            for (const YAML::Node& item : value) {
              if (!item.IsNull() && !item.IsScalar()) {
                return WrongType(item, path, "a list of texts");
              }
              out.push_back(item.IsNull() ? std::string() : item.Scalar());
            }
            return {};
          }};
}

// Profile IDs are kept exactly as written; Validate judges them.
Field ProfilesField(std::string_view key, std::map<std::string, AuthorProfile>& out) {
  return {
      key, [&out](const YAML::Node& value, const std::string& path) -> base::Status {
        if (value.IsNull()) {
          return {};
        }
        if (!value.IsMap()) {
          return WrongType(value, path, "a mapping");
        }
        for (const auto& entry : value) {
          if (!entry.first.IsScalar()) {
            return base::Error(fmt::format("{}a profile ID in {} must be a text, found {}",
                                           LinePrefix(entry.first), path, Describe(entry.first)));
          }
          const std::string& id = entry.first.Scalar();
          AuthorProfile profile;
          base::Status status = DecodeMapping(
              entry.second, JoinPath(path, id),
              {TextField("display", profile.Display), TextField("email", profile.Email)});
          if (!status) {
            return status;
          }
          out.insert_or_assign(id, std::move(profile));
        }
        return {};
      }};
}

base::Status DecodeConfig(const YAML::Node& root, Config& config) {
  return DecodeMapping(
      root, "",
      {Section("author", {TextField("default_profile", config.Author.DefaultProfile),
                          ProfilesField("profiles", config.Author.Profiles)}),
       Section("editor", {TextField("command", config.Editor.Command),
                          TextListField("args", config.Editor.Args)}),
       Section("display", {TextField("timezone", config.Display.Timezone),
                           TextField("clock_format", config.Display.ClockFormat)}),
       Section("handoff", {IntegerField("diff_context_lines", config.Handoff.DiffContextLines)}),
       Section("tui", {Section("handoff_preview",
                               {IntegerField("diff_line_limit",
                                             config.TUI.HandoffPreview.DiffLineLimit)})})});
}

}  // namespace

base::Status DecodeFirstDocument(std::string_view text, Config& config) {
  base::Status status;
  // yaml-cpp reports malformed input by throwing; its exceptions stop here.
  try {
    status = DecodeConfig(YAML::Load(std::string(text)), config);
  } catch (const YAML::Exception& e) {
    return DecodeYamlError(YamlExceptionError(e));
  } catch (const std::exception& e) {
    return DecodeYamlError(base::Error(e.what()));
  }
  if (!status) {
    return DecodeYamlError(status.error());
  }
  return {};
}

}  // namespace config
