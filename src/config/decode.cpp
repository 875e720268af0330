/*
 * Turns a parsed YAML tree into settings by walking it against a table of known keys. DecodeConfig
 * builds that table from Field values, and DecodeMapping looks up each key and runs its closure; a
 * section's closure calls DecodeMapping again with a nested table, while a leaf's closure writes
 * into the caller's Config. The leaves hold references to Config members, so a table must not
 * outlive the object it was built for. The first error ends the walk, and what was decoded before
 * it stays written.
 */
#include "config/decode.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/strings.h"
#include "config/strict_yaml.h"

namespace config {

namespace {

// Decodes one value found at a dotted key path ("display.timezone").
using Decoder = std::function<base::Status(const yaml::Document& document, const yaml::Node& value,
                                           const std::string& path)>;

// One known key of a mapping and how its value is decoded.
struct Field {
  // Not owned: the tables below pass string literals, which outlive them.
  std::string_view key;
  Decoder decode;
};

// The root has the empty path, so a top-level key gets no leading dot: "" and "display" give
// "display", which with "timezone" gives "display.timezone".
std::string JoinPath(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

// "line N: " for the node's line, so that every decoding error points into the file.
std::string LinePrefix(const yaml::Node& node) {
  return fmt::format("line {}: ", node.line);
}

std::string Describe(const yaml::Node& node) {
  switch (node.kind) {
    case yaml::Kind::kMapping:
      return "a mapping";
    case yaml::Kind::kSequence:
      return "a list";
    default:
      return node.IsNull() ? "null" : base::Quote(node.text);
  }
}

base::Error WrongType(const yaml::Node& node, const std::string& path, std::string_view expected) {
  const std::string where = path.empty() ? "the top level" : path;
  return base::Error(
      fmt::format("{}{} must be {}, found {}", LinePrefix(node), where, expected, Describe(node)));
}

// Decimal only, with an optional sign; a value outside 64 bits is no integer.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
  // std::from_chars takes a leading minus but no plus, so "+5" has to be parsed as "5".
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
  // Turns away an empty text, a lone sign and forms such as "0x10", "1_000" and "1.5". Leading
  // zeros pass and stay decimal: "010" is 10.
  if (digits.empty() ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // With the digits already checked, what can still fail is the range: 9223372036854775808 is one
  // above the largest value and gives no integer.
  if (ec != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return value;
}

// A mapping whose keys must all be among fields; null leaves every field as it was.
base::Status DecodeMapping(const yaml::Document& document, const yaml::Node& node,
                           const std::string& path, const std::vector<Field>& fields) {
  // Comes before the kind check, or a section left blank ("editor:" with nothing under it) would
  // be refused as no mapping.
  if (node.IsNull()) {
    return {};
  }
  if (node.kind != yaml::Kind::kMapping) {
    return WrongType(node, path, "a mapping");
  }
  const auto children = document.children(node);
  // Keys and values alternate, so entry n sits at 2n and 2n + 1. Comparing i + 1 keeps the value's
  // index in range and lets an empty mapping fall through.
  for (size_t i = 0; i + 1 < children.size(); i += 2) {
    const yaml::Node& key = *children[i];
    const std::string in = path.empty() ? std::string() : " in " + path;
    // The lookup below compares key.text, which identifies a key only when it is a scalar.
    if (!key.IsScalar()) {
      return base::Error(
          fmt::format("{}a key{} must be a text, found {}", LinePrefix(key), in, Describe(key)));
    }
    // Keys match by their exact text, case included: "Timezone" is unknown where "timezone" is
    // listed.
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [&](const Field& f) { return f.key == key.text; });
    if (field == fields.end()) {
      return base::Error(
          fmt::format("{}unknown key {}{}", LinePrefix(key), base::Quote(key.text), in));
    }
    // The error is passed up unchanged, because the level that found it already put in the line
    // and the full path.
    if (base::Status status = field->decode(document, *children[i + 1], JoinPath(path, key.text));
        !status) {
      return status;
    }
  }
  return {};
}

// Wraps a nested table as a single Field, which lets sections nest to any depth. The closure owns
// the table, so it stays valid after this call returns.
Field Section(std::string_view key, std::vector<Field> fields) {
  return {key, [fields = std::move(fields)](const yaml::Document& document, const yaml::Node& value,
                                            const std::string& path) {
            return DecodeMapping(document, value, path, fields);
          }};
}

// Any scalar is taken as its text, so "command: vim" and "display: 2024" both read as written.
Field TextField(std::string_view key, std::string& out) {
  return {key,
          [&out](const yaml::Document&, const yaml::Node& value,
                 const std::string& path) -> base::Status {
            if (value.IsNull()) {
              return {};
            }
            if (value.kind != yaml::Kind::kScalar) {
              return WrongType(value, path, "a text");
            }
            out = value.text;
            return {};
          }};
}

// A quoted scalar ("5") is a text, not an integer, whatever it holds.
Field IntegerField(std::string_view key, std::int64_t& out) {
  return {key,
          [&out](const yaml::Document&, const yaml::Node& value,
                 const std::string& path) -> base::Status {
            if (value.IsNull()) {
              return {};
            }
            std::optional<std::int64_t> number;
            // The text is the same for 5 and "5"; plain is what tells them apart.
            if (value.kind == yaml::Kind::kScalar && value.plain) {
              number = ParseInteger(value.text);
            }
            if (!number) {
              return WrongType(value, path, "an integer");
            }
            out = *number;
            return {};
          }};
}

// Clears the list before looking at the value, so the items given replace the former ones instead
// of being added to them, and null leaves the list empty.
Field TextListField(std::string_view key, std::vector<std::string>& out) {
  return {key,
          [&out](const yaml::Document& document, const yaml::Node& value,
                 const std::string& path) -> base::Status {
            out.clear();
            if (value.IsNull()) {
              return {};
            }
            if (value.kind != yaml::Kind::kSequence) {
              return WrongType(value, path, "a list of texts");
            }
            for (const yaml::Node* item : document.children(value)) {
              if (item->kind != yaml::Kind::kScalar) {
                // Items have no key of their own, so the message pairs the item's line with the
                // list's path.
                return WrongType(*item, path, "a list of texts");
              }
              // A null item is kept as an empty string so that the later ones hold their
              // positions: [a, null, b] gives three entries.
              out.push_back(item->IsNull() ? std::string() : item->text);
            }
            return {};
          }};
}

// Profile IDs are kept exactly as written; Validate judges them.
Field ProfilesField(std::string_view key, std::map<std::string, AuthorProfile>& out) {
  return {key,
          [&out](const yaml::Document& document, const yaml::Node& value,
                 const std::string& path) -> base::Status {
            if (value.IsNull()) {
              return {};
            }
            if (value.kind != yaml::Kind::kMapping) {
              return WrongType(value, path, "a mapping");
            }
            const auto children = document.children(value);
            for (size_t i = 0; i + 1 < children.size(); i += 2) {
              const yaml::Node& key = *children[i];
              if (!key.IsScalar()) {
                return base::Error(fmt::format("{}a profile ID in {} must be a text, found {}",
                                               LinePrefix(key), path, Describe(key)));
              }
              const std::string& id = key.text;
              // Starts fresh rather than from an entry already in the map. The insert below
              // replaces that entry whole, so a profile that gives just "display" does not keep an
              // earlier email.
              AuthorProfile profile;
              base::Status status = DecodeMapping(
                  document, *children[i + 1], JoinPath(path, id),
                  {TextField("display", profile.Display), TextField("email", profile.Email)});
              if (!status) {
                return status;
              }
              // Reached once the whole profile has decoded, so a faulty one is not stored.
              out.insert_or_assign(id, std::move(profile));
            }
            return {};
          }};
}

// The table is built anew for each call because its leaves refer to this config's members. A new
// setting needs a Field here, or files that use it fail with "unknown key".
base::Status DecodeConfig(const yaml::Document& document, const yaml::Node& root, Config& config) {
  return DecodeMapping(
      document, root, "",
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

base::Status DecodeFirstDocument(const yaml::Document& document, Config& config) {
  // A text that holds no document is not an error: config keeps its defaults.
  if (document.root() == nullptr) {
    return {};
  }
  if (base::Status status = DecodeConfig(document, *document.root(), config); !status) {
    return DecodeYamlError(status.error());
  }
  return {};
}

}  // namespace config
