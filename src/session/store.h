#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "base/time.h"
#include "session/session.h"

namespace session {

// A session read from one read of its file: its record and its body (the text after the front
// matter, "\r\n" replaced by "\n").
struct SessionFile {
  SessionRecord record;
  std::string body;
};

// A session as a list of sessions shows it.
struct SessionSummary {
  SessionRecord record;
  // The first non-blank line, trimmed, of its Start event (as ReadSessionStartMessage gives it).
  std::string start_message;
  // The time of its last Stop event heading; none when it has none or that heading has no time.
  std::optional<base::TimePoint> stopped;
};

// The record of an entry of a listing: a record itself, or the one a summary or file holds.
inline const SessionRecord& RecordIn(const SessionRecord& record) {
  return record;
}
inline const SessionRecord& RecordIn(const SessionSummary& summary) {
  return summary.record;
}
inline const SessionRecord& RecordIn(const SessionFile& file) {
  return file.record;
}

// The session files of one repository, under <root>/.tavrin/sessions/, one "<id>.md" each.
// Keeps nothing between calls but its root and clock: every operation reads the files afresh,
// so several processes may use one repository at once.
class Store {
 public:
  // A store without a root, on which every file operation fails with "Store: root is empty".
  Store() = default;

  // The absolute, clean repository root given to New; empty for a default-constructed store.
  const std::string& root() const { return root_; }

  // <root>/.tavrin, the directory of everything tavrin keeps; fails without a root.
  base::Result<std::string> DataDir() const;
  // <root>/.tavrin/sessions; fails without a root.
  base::Result<std::string> SessionsDir() const;

  // Creates the file of a new session with its front matter (status "active") and its start
  // message, creating the sessions directory as needed; fails if the file exists.
  base::Status WriteSession(const Session& session, std::string_view start_message) const;

  // Appends one event stamped with the current minute in UTC; the file must exist.
  base::Status AppendEvent(std::string_view id, std::string_view type, std::string_view body) const;

  // Appends the "Stop" event with the body "Session closed."; the file must exist.
  base::Status CloseSession(std::string_view id) const;

  // The session's front matter and whether it is closed; fails on a missing or malformed file.
  base::Result<SessionRecord> GetSession(std::string_view id) const;

  // Every session, latest Started first; one unreadable file fails the whole listing. A missing
  // sessions directory gives an empty list.
  base::Result<std::vector<SessionRecord>> ListSessions() const;

  // ListSessions without the closed sessions; each closed one is let go as soon as it is read.
  base::Result<std::vector<SessionRecord>> ListActiveSessions() const;

  // ListSessions, with what a list of sessions shows of each taken from the same one read of its
  // file: its start message and its stop time, found from the event headings alone.
  base::Result<std::vector<SessionSummary>> ListSessionSummaries() const;

  // ListSessions, with each session's body (the text after the front matter, "\r\n" replaced
  // by "\n") taken from the same one read of its file.
  base::Result<std::vector<SessionFile>> ListSessionFiles() const;

  // The session's record and body from a single read of its file, read with "\r\n" replaced by
  // "\n" (so a file saved with carriage returns reads too); fails as GetSession does, a missing
  // file with an error that carries std::errc::no_such_file_or_directory.
  base::Result<SessionFile> ReadSession(std::string_view id) const;

  // The IDs of every session file, in name order; a missing sessions directory gives none.
  base::Result<std::vector<std::string>> SessionIDs() const;

  // The whole file with every "\r\n" replaced by "\n".
  base::Result<std::string> ReadSessionContent(std::string_view id) const;

  // The file's text after its front matter, "\r\n" replaced by "\n".
  base::Result<std::string> ReadSessionBody(std::string_view id) const;

  // The first non-blank line, trimmed, of the first "Start" event's body; empty without one.
  base::Result<std::string> ReadSessionStartMessage(std::string_view id) const;

  // The session file's modification time and size, without reading it.
  base::Result<SessionFileMetadata> ReadSessionFileMetadata(std::string_view id) const;

 private:
  // Every session file read once, in name order, each filling the entry added for it by
  // read(id, raw text, entry), which stays when keep(entry) holds; the entries latest Started
  // first. The first failure ends the listing, named by its ID.
  struct KeepEvery {
    template <typename Entry>
    bool operator()(const Entry& /*entry*/) const {
      return true;
    }
  };
  template <typename Entry, typename Read, typename Keep = KeepEvery>
  base::Result<std::vector<Entry>> listEach(Read read, Keep keep = {}) const;

  friend base::Result<Store> New(std::string_view root, base::Clock clock);
  Store(std::string root, base::Clock clock) : root_(std::move(root)), clock_(std::move(clock)) {}

  base::Result<std::string> sessionPath(std::string_view id) const;
  base::Status appendEvent(std::string_view op, std::string_view id, std::string_view type,
                           std::string_view body) const;
  base::Result<std::string> readSessionFile(std::string_view op, std::string_view id) const;

  std::string root_;
  base::Clock clock_ = base::SystemNow;
};

// A store for the existing directory root, made absolute and clean; the clock stamps events.
// Fails when root is blank, cannot be resolved or inspected, or is not a directory.
base::Result<Store> New(std::string_view root, base::Clock clock = base::SystemNow);

// Success when id names a session file safely: fails with "<op>: session ID is empty" for blank
// text and "<op>: invalid session ID: <id>" for ".", ".." or text holding "/", "\" or NUL.
base::Status ValidateSessionID(std::string_view op, std::string_view id);

// The text after the front matter: content must open with "---\n" and the body starts after the
// next "---\n"; fails with "missing opening/closing front-matter delimiter".
base::Result<std::string> ExtractMarkdownBody(std::string_view content);

// The first line of text that is not blank, trimmed; empty when there is none.
std::string firstNonEmptyLine(std::string_view text);

// The first non-blank line, trimmed, of the first "Start" event of a session body; empty
// without one.
std::string startMessageOf(std::string_view body);

// The record of a session file's raw text: its decoded front matter, closed when the body holds
// a "Stop" event heading. Fails with "parseSessionFile: ..." messages.
base::Result<SessionRecord> parseSessionFile(std::string_view raw);

// The record read from the session file named id with id as its ID: the file's name is the
// session's ID, so a front matter naming another session never sends a write to that one.
base::Result<SessionRecord> recordOf(std::string_view id, base::Result<SessionRecord> record);

}  // namespace session
