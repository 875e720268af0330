#include "session/front_matter.h"

#include <fmt/format.h>

#include <optional>
#include <utility>

#include "base/yaml_scalar.h"
#include "yaml/document.h"
#include "yaml/event_reader.h"

namespace session {

namespace {

constexpr std::string_view kDelimiter = "---\n";

// Whether FrontMatterScalar writes the text as itself. A front matter ends at the first "---\n"
// anywhere in the file, so a value ending in "---" must not be written plain at the end of its
// line.
bool IsPlainFrontMatterScalar(std::string_view text) {
  return base::IsPlainYamlScalar(text) && !text.ends_with("---");
}

std::string FrontMatterScalar(std::string_view text) {
  return IsPlainFrontMatterScalar(text) ? std::string(text) : base::YamlDoubleQuoted(text);
}

void AppendField(std::string& out, std::string_view key, std::string_view value) {
  out += key;
  out += ": ";
  out += FrontMatterScalar(value);
  out += '\n';
}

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

base::Status SetField(Session& session, std::string_view key, const yaml::Node& value,
                      FrontMatterKeys keys) {
  if (keys == FrontMatterKeys::kIdAuthorBranch && key != "id" && key != "author" &&
      key != "branch") {
    return {};
  }
  std::string* field = nullptr;
  if (key == "id") {
    field = &session.ID;
  } else if (key == "author") {
    field = &session.Author;
  } else if (key == "email") {
    field = &session.Email;
  } else if (key == "branch") {
    field = &session.Branch;
  } else if (key == "status") {
    field = &session.Status;
  } else if (key != "started") {
    return {};
  }
  base::Result<std::string> text = TextValue(value, key);
  if (!text) {
    return text.error();
  }
  if (field != nullptr) {
    *field = std::move(*text);
    return {};
  }
  if (text->empty()) {
    session.Started = {};
    return {};
  }
  base::Result<base::TimePoint> started = base::ParseRFC3339(*text);
  if (!started) {
    return base::Wrap(started.error(), "started");
  }
  session.Started = *started;
  return {};
}

base::Result<Session> DecodeDocument(const yaml::Document& document, FrontMatterKeys keys) {
  Session session;
  const yaml::Node* root = document.root();
  if (root == nullptr || root->IsNull()) {
    return session;
  }
  if (root->kind != yaml::Kind::kMapping) {
    return base::Error("front matter is not a mapping");
  }
  const auto children = document.children(*root);
  for (size_t i = 0; i + 1 < children.size(); i += 2) {
    if (!children[i]->IsScalar()) {
      continue;
    }
    base::Status status = SetField(session, children[i]->text, *children[i + 1], keys);
    if (!status) {
      return status.error();
    }
  }
  return session;
}

// The front matter in the layout EncodeFrontMatter writes: known keys, each once on a line of its
// own, with plain values that the YAML reader reads as that same text. Reading that common case
// directly takes a sixth of the time of a parse through libyaml (most of which is libyaml's own
// allocations), which every listing pays once per session file; anything else gives nullopt and
// goes through the YAML reader.
std::optional<Session> DecodeOwnFrontMatter(std::string_view yaml) {
  if (!yaml.ends_with('\n')) {
    return std::nullopt;
  }
  Session session;
  unsigned seen = 0;
  for (size_t pos = 0; pos < yaml.size();) {
    const size_t end = yaml.find('\n', pos);
    const std::string_view line = yaml.substr(pos, end - pos);
    pos = end + 1;
    const size_t colon = line.find(": ");
    if (colon == std::string_view::npos) {
      return std::nullopt;
    }
    const std::string_view key = line.substr(0, colon);
    const std::string_view value = line.substr(colon + 2);
    static constexpr std::string_view kKeys[] = {"id",      "author", "email",
                                                 "started", "branch", "status"};
    std::string* fields[] = {&session.ID, &session.Author, &session.Email,
                             nullptr,     &session.Branch, &session.Status};
    size_t index = 0;
    while (index < std::size(kKeys) && kKeys[index] != key) {
      ++index;
    }
    if (index == std::size(kKeys) || (seen & (1U << index)) != 0) {
      return std::nullopt;
    }
    seen |= 1U << index;
    if (fields[index] == nullptr) {
      base::Result<base::TimePoint> started = base::ParseRFC3339(value);
      if (!started) {
        return std::nullopt;
      }
      session.Started = *started;
    } else if (base::ReadsBackAsPlainText(value) && !yaml::IsNullScalar(value, true)) {
      *fields[index] = std::string(value);
    } else {
      return std::nullopt;
    }
  }
  return session;
}

}  // namespace

std::string EncodeFrontMatter(const Session& session) {
  std::string out;
  AppendField(out, "id", session.ID);
  AppendField(out, "author", session.Author);
  if (!session.Email.empty()) {
    AppendField(out, "email", session.Email);
  }
  out += "started: ";
  out += base::FormatRFC3339(session.Started);
  out += '\n';
  AppendField(out, "branch", session.Branch);
  AppendField(out, "status", session.Status);
  return out;
}

base::Result<SessionFileParts> SplitFrontMatter(std::string_view text) {
  if (!text.starts_with(kDelimiter)) {
    return base::Error("missing opening front-matter delimiter");
  }
  const size_t end = text.find(kDelimiter, kDelimiter.size());
  if (end == std::string_view::npos) {
    return base::Error("missing closing front-matter delimiter");
  }
  return SessionFileParts{text.substr(kDelimiter.size(), end - kDelimiter.size()),
                          text.substr(end + kDelimiter.size())};
}

base::Result<Session> DecodeFrontMatter(std::string_view yaml, FrontMatterKeys keys) {
  if (std::optional<Session> own = DecodeOwnFrontMatter(yaml)) {
    if (keys == FrontMatterKeys::kIdAuthorBranch) {
      return Session{
          std::move(own->ID), std::move(own->Author), {}, {}, std::move(own->Branch), {}};
    }
    return *std::move(own);
  }
  base::Result<yaml::Document> document = yaml::Parse(yaml);
  if (!document) {
    return document.error();
  }
  return DecodeDocument(*document, keys);
}

}  // namespace session
