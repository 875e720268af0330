#include "config/editor_section.h"

#include <yaml-cpp/yaml.h>

#include <exception>
#include <string>

namespace config {

namespace {

std::optional<EditorConfig> FromNode(const YAML::Node& root) {
  if (!root.IsMap()) {
    return std::nullopt;
  }
  const YAML::Node section = root["editor"];
  if (!section.IsDefined() || !section.IsMap()) {
    return std::nullopt;
  }
  EditorConfig editor;
  // A missing key is an invalid node in yaml-cpp, whose type queries throw: test it first.
  if (const YAML::Node command = section["command"]; command.IsDefined() && !command.IsNull()) {
    if (!command.IsScalar()) {
      return std::nullopt;
    }
    editor.Command = command.Scalar();
  }
  if (const YAML::Node args = section["args"]; args.IsDefined() && !args.IsNull()) {
    if (!args.IsSequence()) {
      return std::nullopt;
    }
    for (const YAML::Node& arg : args) {
      if (!arg.IsScalar() && !arg.IsNull()) {
        return std::nullopt;
      }
      editor.Args.push_back(arg.IsScalar() ? arg.Scalar() : std::string());
    }
  }
  return editor;
}

}  // namespace

std::optional<EditorConfig> DecodeEditorSection(std::string_view text) {
  // yaml-cpp reports malformed input by throwing; here that only means "no editor configured".
  try {
    return FromNode(YAML::Load(std::string(text)));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace config
