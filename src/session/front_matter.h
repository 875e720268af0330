#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "session/session.h"

namespace session {

// The YAML block mapping of a session's front matter, one "key: value" line per field in field
// order ("email" only when not empty), ending in "\n". Every text value reads back unchanged.
std::string EncodeFrontMatter(const Session& session);

// A session file's text cut at its front-matter delimiters; both views point into the text.
struct SessionFileParts {
  std::string_view front_matter;  // after the opening "---\n", up to the next "---\n"
  std::string_view body;          // after that "---\n"
};

// The parts of text, which must open with "---\n". Fails with "missing opening front-matter
// delimiter" or "missing closing front-matter delimiter".
base::Result<SessionFileParts> SplitFrontMatter(std::string_view text);

// Which keys DecodeFrontMatter reads; the others are skipped as unknown keys are, and their
// fields stay empty.
enum class FrontMatterKeys {
  kAll,
  // For a reader that shows nothing else, so a malformed "started", "email" or "status" does
  // not make the session unreadable.
  kIdAuthorBranch,
};

// The Session read leniently from front-matter YAML: unknown keys are ignored, missing or null
// keys stay empty. Fails when the text is not YAML, is not a mapping, holds a non-scalar value
// for a key read, or has a "started" that is not an RFC 3339 time when that key is read.
base::Result<Session> DecodeFrontMatter(std::string_view yaml,
                                        FrontMatterKeys keys = FrontMatterKeys::kAll);

}  // namespace session
