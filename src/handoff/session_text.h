#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "session/events.h"

namespace handoff {

// The part of a session's front matter a handoff shows.
struct sessionMeta {
  std::string ID;
  std::string Author;
  std::string Branch;
};

// A session file's front matter and events.
struct ParsedSession {
  sessionMeta meta;
  std::vector<session::SessionEvent> events;
};

// The session file text (line feeds only) read: of the front matter between the opening "---\n"
// and the next "---\n" only id, author and branch (every other key ignored), the rest parsed into
// events with corrections applied. Fails with "missing opening front-matter delimiter", "missing
// closing front-matter delimiter", "unmarshal front-matter: %w" or "front-matter missing required
// field: id".
base::Result<ParsedSession> parseSession(std::string_view text);

}  // namespace handoff
