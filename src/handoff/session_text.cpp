#include "handoff/session_text.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>

#include <exception>

namespace handoff {

namespace {

constexpr std::string_view kDelimiter = "---\n";

base::Status SetText(std::string& field, const std::string& key, const YAML::Node& value) {
  if (value.IsNull()) {
    field.clear();
    return {};
  }
  if (!value.IsScalar()) {
    return base::Error(fmt::format("{}: expected a text, found a mapping or sequence", key));
  }
  field = value.Scalar();
  return {};
}

base::Result<sessionMeta> DecodeMeta(std::string_view yaml) {
  YAML::Node root;
  try {
    root = YAML::Load(std::string(yaml));
  } catch (const std::exception& e) {
    return base::Error(e.what());
  }
  sessionMeta meta;
  if (!root.IsDefined() || root.IsNull()) {
    return meta;
  }
  if (!root.IsMap()) {
    return base::Error("front matter is not a mapping");
  }
  for (const auto& entry : root) {
    if (!entry.first.IsScalar()) {
      continue;
    }
    const std::string& key = entry.first.Scalar();
    std::string* field = key == "id"       ? &meta.ID
                         : key == "author" ? &meta.Author
                         : key == "branch" ? &meta.Branch
                                           : nullptr;
    if (field == nullptr) {
      continue;
    }
    if (base::Status set = SetText(*field, key, entry.second); !set) {
      return set.error();
    }
  }
  return meta;
}

}  // namespace

base::Result<ParsedSession> parseSession(std::string_view text) {
  if (!text.starts_with(kDelimiter)) {
    return base::Error("missing opening front-matter delimiter");
  }
  const std::string_view rest = text.substr(kDelimiter.size());
  const size_t end = rest.find(kDelimiter);
  if (end == std::string_view::npos) {
    return base::Error("missing closing front-matter delimiter");
  }
  base::Result<sessionMeta> meta = DecodeMeta(rest.substr(0, end));
  if (!meta) {
    return base::Wrap(meta.error(), "unmarshal front-matter");
  }
  if (meta->ID.empty()) {
    return base::Error("front-matter missing required field: id");
  }
  return ParsedSession{*std::move(meta),
                       session::ParseSessionEvents(rest.substr(end + kDelimiter.size()))};
}

}  // namespace handoff
