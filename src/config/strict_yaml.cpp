/*
 * Refuses two things that are valid YAML but not a valid config: repeated keys and further
 * documents. rejectDuplicateKeys walks the first document depth first from its root and carries a
 * dotted path for the message, while rejectExtraDocuments reads what the parse recorded about
 * later documents.
 */
#include "config/strict_yaml.h"

#include <fmt/format.h>

#include <set>
#include <string>

#include "base/strings.h"

namespace config {

namespace {

base::Status RejectDuplicatesIn(const yaml::Document& document, const yaml::Node& node,
                                const std::string& path) {
  const auto children = document.children(node);
  if (node.kind == yaml::Kind::kSequence) {
    for (const yaml::Node* item : children) {
      // Items get the list's own path, so a repeat inside editor.args is reported there without an
      // index.
      if (base::Status status = RejectDuplicatesIn(document, *item, path); !status) {
        return status;
      }
    }
    return {};
  }
  std::set<std::string> keys;
  // Keys sit at even indexes with their values right after them. Writing the bound as i + 1 also
  // avoids unsigned wrap-around when there are no children.
  for (size_t i = 0; i + 1 < children.size(); i += 2) {
    const std::string key = children[i]->IsScalar() ? children[i]->text : std::string();
    if (!keys.insert(key).second) {
      return path.empty() ? base::Error(fmt::format("duplicate config key {}", base::Quote(key)))
                          : base::Error(fmt::format("duplicate config key {} in {}",
                                                    base::Quote(key), path));
    }
    std::string child_path = path;
    // No dot at the top level: author gives "author", and profiles below it "author.profiles".
    if (!child_path.empty()) {
      child_path += '.';
    }
    child_path += key;
    if (base::Status status = RejectDuplicatesIn(document, *children[i + 1], child_path); !status) {
      return status;
    }
  }
  return {};
}

}  // namespace

base::Error DecodeYamlError(const base::Error& cause) {
  return base::Wrap(cause, "decode YAML");
}

base::Status rejectDuplicateKeys(const yaml::Document& document) {
  if (document.root() == nullptr) {
    return {};
  }
  return RejectDuplicatesIn(document, *document.root(), "");
}

base::Status rejectExtraDocuments(const yaml::Document& document) {
  // Tested first, so a malformed later document is reported with its position and not just as an
  // extra one.
  if (document.later_error()) {
    return DecodeYamlError(*document.later_error());
  }
  if (document.second_document_line()) {
    return base::Error("multiple YAML documents are not supported");
  }
  return {};
}

}  // namespace config
