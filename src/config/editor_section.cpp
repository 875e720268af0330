/*
 * Reads the editor command and arguments out of a YAML text without checking the rest of it
 * against the known keys. DecodeEditorSection parses the text and hands the tree to FromDocument,
 * which finds the section and its keys through Lookup. Parse errors and wrong shapes both become
 * an empty result.
 */
#include "config/editor_section.h"

#include <string>

#include "yaml/document.h"

namespace config {

namespace {

// The value of key in a mapping, or nullptr.
const yaml::Node* Lookup(const yaml::Document& document, const yaml::Node& mapping,
                         std::string_view key) {
  if (mapping.kind != yaml::Kind::kMapping) {
    return nullptr;
  }
  const auto children = document.children(mapping);
  for (size_t i = 0; i + 1 < children.size(); i += 2) {
    // The first match wins, and keys that are not scalars are passed over.
    if (children[i]->IsScalar() && children[i]->text == key) {
      return children[i + 1];
    }
  }
  return nullptr;
}

std::optional<EditorConfig> FromDocument(const yaml::Document& document) {
  if (document.root() == nullptr) {
    return std::nullopt;
  }
  const yaml::Node* section = Lookup(document, *document.root(), "editor");
  if (section == nullptr || section->kind != yaml::Kind::kMapping) {
    return std::nullopt;
  }
  // An editor mapping with neither key, or with null ones, still gives a result: the default
  // EditorConfig.
  EditorConfig editor;
  if (const yaml::Node* command = Lookup(document, *section, "command");
      command != nullptr && !command->IsNull()) {
    if (command->kind != yaml::Kind::kScalar) {
      return std::nullopt;
    }
    editor.Command = command->text;
  }
  if (const yaml::Node* args = Lookup(document, *section, "args");
      args != nullptr && !args->IsNull()) {
    if (args->kind != yaml::Kind::kSequence) {
      return std::nullopt;
    }
    for (const yaml::Node* arg : document.children(*args)) {
      if (arg->kind != yaml::Kind::kScalar) {
        return std::nullopt;
      }
      // A null item becomes an empty argument, so the later ones keep their positions.
      editor.Args.push_back(arg->IsNull() ? std::string() : arg->text);
    }
  }
  return editor;
}

}  // namespace

std::optional<EditorConfig> DecodeEditorSection(std::string_view text) {
  base::Result<yaml::Document> document = yaml::Parse(text);
  if (!document) {
    return std::nullopt;
  }
  return FromDocument(*document);
}

}  // namespace config
