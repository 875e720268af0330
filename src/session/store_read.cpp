#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <system_error>

#include "base/strings.h"
#include "platform/files.h"
#include "session/front_matter.h"
#include "session/heading.h"
#include "session/store.h"

namespace session {

namespace {

namespace fs = std::filesystem;

bool IsHeadingOfType(std::string_view line, std::string_view type) {
  const std::optional<EventHeading> heading = ParseEventHeading(line);
  return heading && heading->type == type;
}

// Where the next line starting "## " after the line at from begins; npos when there is none.
size_t NextCandidateLine(std::string_view text, size_t from) {
  const size_t at = text.find("\n## ", from);
  return at == std::string_view::npos ? at : at + 1;
}

// The heading of each line of text that is an event heading of the type, in order, to visit
// until it returns false. Only lines starting "## " can be headings, so the search jumps between
// those instead of splitting the whole text into lines: this runs over every session file
// whenever sessions are listed.
template <typename Visit>
void ForEachHeadingOfType(std::string_view text, std::string_view type, Visit visit) {
  for (size_t start = text.starts_with("## ") ? 0 : NextCandidateLine(text, 0);
       start != std::string_view::npos; start = NextCandidateLine(text, start)) {
    const size_t end = text.find('\n', start);
    const std::string_view line =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Most headings are of other types; the substring test spares parsing them.
    if (line.find(type, 3) == std::string_view::npos) {
      continue;
    }
    std::optional<EventHeading> heading = ParseEventHeading(line);
    if (heading && heading->type == type && !visit(*heading)) {
      return;
    }
  }
}

bool HasHeadingOfType(std::string_view text, std::string_view type) {
  bool found = false;
  ForEachHeadingOfType(text, type, [&found](const EventHeading&) {
    found = true;
    return false;
  });
  return found;
}

// The time of the last heading of the type; none without one or when that one has no time.
std::optional<base::TimePoint> LastHeadingTime(std::string_view text, std::string_view type) {
  std::optional<base::TimePoint> time;
  ForEachHeadingOfType(text, type, [&time](const EventHeading& heading) {
    time = heading.time;
    return true;
  });
  return time;
}

// The session file names of dir, sorted; a missing directory has none.
base::Result<std::vector<std::string>> SessionFileNames(const std::string& dir) {
  std::vector<std::string> names;
  std::error_code code;
  fs::directory_iterator it(dir, code);
  if (code == std::errc::no_such_file_or_directory) {
    return names;
  }
  for (; !code && it != fs::directory_iterator(); it.increment(code)) {
    // The entry's native text ends in its file name; taking it from there spares building a
    // path object per session file.
    const std::string& path = it->path().native();
    const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
    // Only regular files are sessions: a FIFO or device named like one would block its reader.
    std::error_code type_code;
    if (!name.ends_with(".md") || !it->is_regular_file(type_code)) {
      continue;
    }
    names.emplace_back(name);
  }
  if (code) {
    return base::Error::FromCode(fmt::format("open {}: {}", dir, code.message()), code);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

base::Result<std::string> ExtractMarkdownBody(std::string_view content) {
  base::Result<SessionFileParts> parts = SplitFrontMatter(content);
  if (!parts) {
    return parts.error();
  }
  return std::string(parts->body);
}

std::string firstNonEmptyLine(std::string_view text) {
  for (const std::string_view line : base::Split(text, "\n")) {
    const std::string_view trimmed = base::TrimSpace(line);
    if (!trimmed.empty()) {
      return std::string(trimmed);
    }
  }
  return {};
}

std::string startMessageOf(std::string_view body) {
  std::string start_body;
  bool in_start = false;
  // Line by line without splitting the whole body first: the Start event opens the file, so a
  // long session is left unread once its first event ends.
  for (size_t pos = 0; pos <= body.size();) {
    const size_t end = std::min(body.find('\n', pos), body.size());
    const std::string_view line = body.substr(pos, end - pos);
    pos = end + 1;
    if (ParseEventHeading(line)) {
      if (in_start) {
        break;
      }
      in_start = IsHeadingOfType(line, "Start");
      continue;
    }
    if (in_start) {
      start_body.append(line);
      start_body += '\n';
    }
  }
  return firstNonEmptyLine(start_body);
}

base::Result<SessionRecord> parseSessionFile(std::string_view raw) {
  base::Result<SessionFileParts> parts = SplitFrontMatter(raw);
  if (!parts) {
    return base::Wrap(parts.error(), "parseSessionFile");
  }
  base::Result<Session> front_matter = DecodeFrontMatter(parts->front_matter);
  if (!front_matter) {
    return base::Wrap(front_matter.error(), "parseSessionFile: unmarshal front-matter");
  }
  SessionRecord record{*std::move(front_matter)};
  record.Closed = HasHeadingOfType(parts->body, "Stop");
  return record;
}

base::Result<SessionRecord> recordOf(std::string_view id, base::Result<SessionRecord> record) {
  if (record) {
    record->ID = std::string(id);
  }
  return record;
}

base::Result<std::string> Store::readSessionFile(std::string_view op, std::string_view id) const {
  if (base::Status valid = ValidateSessionID(op, id); !valid) {
    return valid.error();
  }
  base::Result<std::string> path = sessionPath(id);
  if (!path) {
    return base::Wrap(path.error(), fmt::format("{}: resolve session path", op));
  }
  // Shared with other readers, but waiting for an append in progress to finish.
  base::Result<std::string> content = platform::ReadFileShared(*path);
  if (!content) {
    if (base::HasCode(content.error(), std::errc::no_such_file_or_directory)) {
      // The cause keeps the "no such file" code reachable for callers that name the session.
      return base::Error::WithCauses(fmt::format("{}: session file not found: {}", op, *path),
                                     {content.error()});
    }
    return base::Wrap(content.error(), fmt::format("{}: read file", op));
  }
  return content;
}

base::Result<SessionRecord> Store::GetSession(std::string_view id) const {
  base::Result<std::string> raw = readSessionFile("GetSession", id);
  if (!raw) {
    return raw.error();
  }
  return recordOf(id, parseSessionFile(*raw));
}

base::Result<std::vector<std::string>> Store::sessionIDs(std::string_view op) const {
  base::Result<std::string> dir = SessionsDir();
  if (!dir) {
    return base::Wrap(dir.error(), fmt::format("{}: resolve sessions directory", op));
  }
  base::Result<std::vector<std::string>> names = SessionFileNames(*dir);
  if (!names) {
    return base::Wrap(names.error(), fmt::format("{}: read directory", op));
  }
  for (std::string& name : *names) {
    name.resize(name.size() - 3);
  }
  return names;
}

base::Result<std::vector<std::string>> Store::SessionIDs() const {
  return sessionIDs("SessionIDs");
}

base::Result<std::vector<SessionRecord>> Store::ListSessions() const {
  base::Result<std::vector<SessionSummary>> listing = listSessions(false);
  if (!listing) {
    return listing.error();
  }
  std::vector<SessionRecord> records;
  records.reserve(listing->size());
  for (SessionSummary& summary : *listing) {
    records.push_back(std::move(summary.record));
  }
  return records;
}

base::Result<std::vector<SessionSummary>> Store::ListSessionSummaries() const {
  return listSessions(true);
}

base::Result<std::vector<SessionSummary>> Store::listSessions(bool with_details) const {
  base::Result<std::vector<std::string>> ids = sessionIDs("ListSessions");
  if (!ids) {
    return ids.error();
  }
  std::vector<SessionSummary> summaries;
  summaries.reserve(ids->size());
  for (const std::string& id : *ids) {
    base::Result<std::string> raw = readSessionFile("GetSession", id);
    base::Result<SessionRecord> record =
        raw ? recordOf(id, parseSessionFile(*raw)) : base::Result<SessionRecord>(raw.error());
    if (!record) {
      return base::Error::WithCauses(
          fmt::format("ListSessions: read {}: {}", id, record.error().message()), {record.error()});
    }
    SessionSummary& summary = summaries.emplace_back(SessionSummary{*std::move(record), {}, {}});
    if (with_details) {
      // Read in place; only a file with carriage returns is copied to drop them. A body that
      // cannot be found leaves the message empty, as a failed ReadSessionStartMessage would.
      std::string normalized;
      std::string_view text = *raw;
      if (text.find('\r') != std::string_view::npos) {
        normalized = base::ReplaceAll(text, "\r\n", "\n");
        text = normalized;
      }
      if (base::Result<SessionFileParts> parts = SplitFrontMatter(text)) {
        summary.start_message = startMessageOf(parts->body);
        // Corrections never reach a Stop event, so its heading alone gives the stop time.
        if (summary.record.Closed) {
          summary.stopped = LastHeadingTime(parts->body, "Stop");
        }
      }
    }
  }
  // Sorting positions and moving each summary once is far cheaper than letting the sort move
  // whole summaries about.
  std::vector<size_t> order(summaries.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&summaries](size_t a, size_t b) {
    return summaries[a].record.Started > summaries[b].record.Started;
  });
  std::vector<SessionSummary> sorted;
  sorted.reserve(summaries.size());
  for (const size_t i : order) {
    sorted.push_back(std::move(summaries[i]));
  }
  return sorted;
}

base::Result<SessionFile> Store::ReadSession(std::string_view id) const {
  base::Result<std::string> raw = readSessionFile("ReadSession", id);
  if (!raw) {
    return raw.error();
  }
  const std::string content = base::ReplaceAll(*raw, "\r\n", "\n");
  base::Result<SessionRecord> record = recordOf(id, parseSessionFile(content));
  if (!record) {
    return record.error();
  }
  base::Result<std::string> body = ExtractMarkdownBody(content);
  if (!body) {
    return base::Wrap(body.error(), "ReadSession");
  }
  return SessionFile{*std::move(record), *std::move(body)};
}

base::Result<std::string> Store::ReadSessionContent(std::string_view id) const {
  base::Result<std::string> raw = readSessionFile("ReadSessionContent", id);
  if (!raw) {
    return raw.error();
  }
  return base::ReplaceAll(*raw, "\r\n", "\n");
}

base::Result<std::string> Store::ReadSessionBody(std::string_view id) const {
  if (base::Status valid = ValidateSessionID("ReadSessionBody", id); !valid) {
    return valid.error();
  }
  base::Result<std::string> content = ReadSessionContent(id);
  if (!content) {
    return content.error();
  }
  base::Result<std::string> body = ExtractMarkdownBody(*content);
  if (!body) {
    return base::Wrap(body.error(), "ReadSessionBody");
  }
  return body;
}

base::Result<std::string> Store::ReadSessionStartMessage(std::string_view id) const {
  base::Result<std::string> body = ReadSessionBody(id);
  if (!body) {
    return body.error();
  }
  return startMessageOf(*body);
}

}  // namespace session
