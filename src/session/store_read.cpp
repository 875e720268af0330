#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <span>
#include <system_error>

#include "base/sort.h"
#include "base/strings.h"
#include "platform/files.h"
#include "platform/side_by_side.h"
#include "session/front_matter.h"
#include "session/heading.h"
#include "session/store.h"

namespace session {

namespace {

// Where the next line starting "## " after the line at from begins; npos when there is none.
size_t NextCandidateLine(std::string_view text, size_t from) {
  const size_t at = text.find("\n## ", from);
  return at == std::string_view::npos ? at : at + 1;
}

// Visits each line of text that starts "## " with the position after it, until visit returns
// false. Only such lines can be event headings, so this jumps between them instead of splitting
// the text into lines: it runs over every session file whenever sessions are listed.
template <typename Visit>
void ForEachCandidateLine(std::string_view text, Visit visit) {
  for (size_t start = text.starts_with("## ") ? 0 : NextCandidateLine(text, 0);
       start != std::string_view::npos; start = NextCandidateLine(text, start)) {
    const size_t end = std::min(text.find('\n', start), text.size());
    if (!visit(text.substr(start, end - start), end + 1)) {
      return;
    }
  }
}

// The heading when line is one of the type; the substring test spares parsing the many headings
// of other types.
std::optional<EventHeading> HeadingOfType(std::string_view line, std::string_view type) {
  if (line.find(type, 3) == std::string_view::npos) {
    return std::nullopt;
  }
  std::optional<EventHeading> heading = ParseEventHeading(line);
  return heading && heading->type == type ? heading : std::nullopt;
}

// The first non-blank line, trimmed, of the event body that starts at from; empty when the next
// event heading comes first.
std::string FirstLineOfEvent(std::string_view body, size_t from) {
  while (from < body.size()) {
    const size_t end = std::min(body.find('\n', from), body.size());
    const std::string_view line = body.substr(from, end - from);
    from = end + 1;
    const std::string_view trimmed = base::TrimSpace(line);
    if (trimmed.empty()) {
      continue;
    }
    return ParseEventHeading(line) ? std::string() : std::string(trimmed);
  }
  return {};
}

// What a session body's event headings say of it.
struct BodyScan {
  bool closed = false;  // it has a "Stop" heading
  // With details: the time of its last Stop heading (none when that one has no time), and the
  // first non-blank line, trimmed, of its first Start event.
  std::optional<base::TimePoint> stopped;
  std::string start_message;
};

// The body's headings read in one pass; without details it ends at the first Stop heading.
BodyScan ScanBody(std::string_view body, bool with_details) {
  BodyScan scan;
  bool start_found = !with_details;
  ForEachCandidateLine(body, [&](std::string_view line, size_t next) {
    if (std::optional<EventHeading> stop = HeadingOfType(line, "Stop")) {
      scan.closed = true;
      scan.stopped = stop->time;
      return with_details;
    }
    if (!start_found && HeadingOfType(line, "Start")) {
      start_found = true;
      scan.start_message = FirstLineOfEvent(body, next);
    }
    return true;
  });
  return scan;
}

// Decodes the front matter of a session file's text into record (Closed and ID not yet set) and
// returns its body; fails with parseSessionFile's messages. Decoding straight into the entry of a
// listing spares moving every record along a chain of results.
base::Result<std::string_view> DecodeInto(std::string_view text, SessionRecord& record) {
  base::Result<SessionFileParts> parts = SplitFrontMatter(text);
  if (!parts) {
    return base::Wrap(parts.error(), "parseSessionFile");
  }
  base::Result<Session> front_matter = DecodeFrontMatter(parts->front_matter);
  if (!front_matter) {
    return base::Wrap(front_matter.error(), "parseSessionFile: unmarshal front-matter");
  }
  static_cast<Session&>(record) = *std::move(front_matter);
  return parts->body;
}

// The file's name is the session's ID, whatever its front matter says; assigned in place, as the
// decoded ID's storage nearly always fits it.
void SetID(SessionRecord& record, std::string_view id) {
  record.ID.assign(id.data(), id.size());
}

// The record as GetSession reads it from the raw text of the session file named id.
base::Status ReadRecord(std::string_view id, std::string_view raw, SessionRecord& record) {
  base::Result<std::string_view> body = DecodeInto(raw, record);
  if (!body) {
    return body.error();
  }
  record.Closed = ScanBody(*body, false).closed;
  SetID(record, id);
  return {};
}

// The text with every "\r\n" replaced by "\n"; moved through unchanged when it has no "\r".
std::string WithLineFeeds(std::string text) {
  if (text.find('\r') == std::string::npos) {
    return text;
  }
  return base::ReplaceAll(text, "\r\n", "\n");
}

// The session's summary from the raw text of its file: the record as GetSession reads it, its
// start message and its stop time.
base::Status Summarize(std::string_view id, std::string_view raw, SessionSummary& summary) {
  base::Result<std::string_view> body = DecodeInto(raw, summary.record);
  if (!body) {
    return body.error();
  }
  SetID(summary.record, id);
  // The details are read from the text with line feeds only, whose front matter may end
  // elsewhere (at a "---\r\n"); a file without carriage returns is scanned once for both.
  const bool carriage_returns = raw.find('\r') != std::string_view::npos;
  BodyScan scan = ScanBody(*body, !carriage_returns);
  summary.record.Closed = scan.closed;
  if (carriage_returns) {
    const std::string text = base::ReplaceAll(raw, "\r\n", "\n");
    const base::Result<SessionFileParts> parts = SplitFrontMatter(text);
    scan = parts ? ScanBody(parts->body, true) : BodyScan{};
  }
  summary.start_message = std::move(scan.start_message);
  // Corrections never reach a Stop event, so its heading alone gives the stop time.
  if (summary.record.Closed) {
    summary.stopped = scan.stopped;
  }
  return {};
}

// The session's record as GetSession reads it from text, and its body with line feeds only.
base::Status RecordAndBody(std::string_view id, std::string text, SessionFile& file) {
  if (base::Status read = ReadRecord(id, text, file.record); !read) {
    return read;
  }
  text = WithLineFeeds(std::move(text));
  base::Result<SessionFileParts> parts = SplitFrontMatter(text);
  if (!parts) {
    return base::Wrap(parts.error(), "ReadSession");
  }
  file.body = std::string(parts->body);
  return {};
}

// The error of reading the session file at path under op's name; a missing file's keeps its "no
// such file" code reachable for callers that name the session.
base::Error SessionReadError(std::string_view op, const std::string& path, const base::Error& err) {
  if (base::HasCode(err, std::errc::no_such_file_or_directory)) {
    return base::Error::WithCauses(fmt::format("{}: session file not found: {}", op, path), {err});
  }
  return base::Wrap(err, fmt::format("{}: read file", op));
}

// The session file at path read under op's name, shared with other readers but waiting for an
// append in progress to finish.
base::Result<std::string> ReadSessionAt(std::string_view op, const std::string& path) {
  base::Result<std::string> content = platform::ReadFileShared(path);
  if (!content) {
    return SessionReadError(op, path, content.error());
  }
  return content;
}

// The sessions directory, held open, and the "<id>.md" names of its regular files, sorted; no
// directory and no names when it is missing. Only regular files are sessions: a FIFO or device
// named like one would block its reader.
struct SessionFileList {
  std::optional<platform::Directory> dir;
  std::vector<std::string> names;
};

// The session files of the directory dir; errors name op.
base::Result<SessionFileList> SessionFiles(std::string_view op, const std::string& dir) {
  base::Result<platform::Directory> opened = platform::Directory::Open(dir);
  if (!opened) {
    if (base::HasCode(opened.error(), std::errc::no_such_file_or_directory)) {
      return SessionFileList{};
    }
    return base::Wrap(opened.error(), fmt::format("{}: read directory", op));
  }
  base::Result<std::vector<std::string>> names = opened->RegularFileNames(".md");
  if (!names) {
    return base::Wrap(names.error(), fmt::format("{}: read directory", op));
  }
  std::sort(names->begin(), names->end());
  return SessionFileList{*std::move(opened), *std::move(names)};
}

// The entries sorted latest Started first; entries with equal times keep their order.
template <typename Entry>
std::vector<Entry> NewestFirst(std::vector<Entry> entries) {
  base::StableSortMovingOnce(entries, [](const Entry& a, const Entry& b) {
    return RecordIn(a).Started > RecordIn(b).Started;
  });
  return entries;
}

// The session files of store's sessions directory; errors name op.
base::Result<SessionFileList> SessionFilesOf(const Store& store, std::string_view op) {
  base::Result<std::string> dir = store.SessionsDir();
  if (!dir) {
    return base::Wrap(dir.error(), fmt::format("{}: resolve sessions directory", op));
  }
  return SessionFiles(op, *dir);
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
  std::string message;
  // The Start event opens the file, so a long session is left unread once its heading is found.
  ForEachCandidateLine(body, [&](std::string_view line, size_t next) {
    if (!HeadingOfType(line, "Start")) {
      return true;
    }
    message = FirstLineOfEvent(body, next);
    return false;
  });
  return message;
}

base::Result<SessionRecord> parseSessionFile(std::string_view raw) {
  SessionRecord record;
  base::Result<std::string_view> body = DecodeInto(raw, record);
  if (!body) {
    return body.error();
  }
  record.Closed = ScanBody(*body, false).closed;
  return record;
}

base::Result<SessionRecord> recordOf(std::string_view id, base::Result<SessionRecord> record) {
  if (record) {
    SetID(*record, id);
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
  return ReadSessionAt(op, *path);
}

base::Result<SessionRecord> Store::GetSession(std::string_view id) const {
  base::Result<std::string> raw = readSessionFile("GetSession", id);
  if (!raw) {
    return raw.error();
  }
  return recordOf(id, parseSessionFile(*raw));
}

base::Result<std::vector<std::string>> Store::SessionIDs() const {
  base::Result<SessionFileList> files = SessionFilesOf(*this, "SessionIDs");
  if (!files) {
    return files.error();
  }
  for (std::string& name : files->names) {
    name.resize(name.size() - 3);
  }
  return std::move(files->names);
}

// Listings this long are read in two halves side by side: a file costs the system calls that
// open, lock, read and close it, about 10 µs, so a second thread pays for itself well before.
constexpr size_t kReadInHalvesFrom = 64;

template <typename Entry, typename Read, typename Keep>
base::Result<std::vector<Entry>> Store::listEach(Read read, Keep keep) const {
  base::Result<SessionFileList> files = SessionFilesOf(*this, "ListSessions");
  if (!files) {
    return files.error();
  }
  // The entries of names in order, in a vector with room for capacity; the first failure ends
  // them, named by its ID.
  const auto read_each = [&files, &read, &keep](
                             std::span<const std::string> names,
                             size_t capacity) -> base::Result<std::vector<Entry>> {
    std::vector<Entry> entries;
    entries.reserve(capacity);
    for (const std::string& name : names) {
      const std::string_view id = std::string_view(name).substr(0, name.size() - 3);
      // Read at the directory's own entry, as GetSession(id) would read it.
      base::Status entry = [&]() -> base::Status {
        if (base::Status valid = ValidateSessionID("GetSession", id); !valid) {
          return valid;
        }
        base::Result<std::string> raw = files->dir->ReadListedFileShared(name);
        if (!raw) {
          return SessionReadError("GetSession", files->dir->path() + "/" + name, raw.error());
        }
        return read(id, *std::move(raw), entries.emplace_back());
      }();
      if (!entry) {
        return base::Error::WithCauses(
            fmt::format("ListSessions: read {}: {}", id, entry.error().message()), {entry.error()});
      }
      if (!keep(entries.back())) {
        entries.pop_back();
      }
    }
    return entries;
  };
  const std::span<const std::string> names(files->names);
  const size_t half = names.size() < kReadInHalvesFrom ? names.size() : names.size() / 2;
  std::optional<base::Result<std::vector<Entry>>> first;
  std::optional<base::Result<std::vector<Entry>>> second;
  const auto read_first = [&] { first.emplace(read_each(names.first(half), names.size())); };
  if (half == names.size()) {
    read_first();
    second.emplace(std::vector<Entry>());
  } else {
    platform::RunSideBySide(
        read_first, [&] { second.emplace(read_each(names.subspan(half), names.size() - half)); });
  }
  if (!*first) {
    return first->error();
  }
  if (!*second) {
    return second->error();
  }
  std::vector<Entry>& entries = **first;
  entries.insert(entries.end(), std::make_move_iterator((*second)->begin()),
                 std::make_move_iterator((*second)->end()));
  return NewestFirst(std::move(entries));
}

base::Result<std::vector<SessionRecord>> Store::ListSessions() const {
  return listEach<SessionRecord>([](std::string_view id, const std::string& raw,
                                    SessionRecord& record) { return ReadRecord(id, raw, record); });
}

base::Result<std::vector<SessionRecord>> Store::ListActiveSessions() const {
  return listEach<SessionRecord>([](std::string_view id, const std::string& raw,
                                    SessionRecord& record) { return ReadRecord(id, raw, record); },
                                 [](const SessionRecord& record) { return !record.Closed; });
}

base::Result<std::vector<SessionSummary>> Store::ListSessionSummaries() const {
  return listEach<SessionSummary>(
      [](std::string_view id, const std::string& raw, SessionSummary& summary) {
        return Summarize(id, raw, summary);
      });
}

base::Result<std::vector<SessionFile>> Store::ListSessionFiles() const {
  return listEach<SessionFile>([](std::string_view id, std::string raw, SessionFile& file) {
    return RecordAndBody(id, std::move(raw), file);
  });
}

base::Result<SessionFile> Store::ReadSession(std::string_view id) const {
  base::Result<std::string> raw = readSessionFile("ReadSession", id);
  if (!raw) {
    return raw.error();
  }
  // Read from the text with line feeds only, so a file saved with carriage returns reads too.
  SessionFile file;
  if (base::Status read = RecordAndBody(id, WithLineFeeds(*std::move(raw)), file); !read) {
    return read.error();
  }
  return file;
}

base::Result<std::string> Store::ReadSessionContent(std::string_view id) const {
  base::Result<std::string> raw = readSessionFile("ReadSessionContent", id);
  if (!raw) {
    return raw.error();
  }
  return WithLineFeeds(*std::move(raw));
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
