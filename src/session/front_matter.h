#pragma once

#include <string>
#include <string_view>

#include "base/result.h"
#include "session/session.h"

namespace session {

// The YAML block mapping of a session's front matter, one "key: value" line per field in field
// order ("email" only when not empty), ending in "\n". Every text value reads back unchanged.
std::string EncodeFrontMatter(const Session& session);

// The Session read leniently from front-matter YAML: unknown keys are ignored, missing or null
// keys stay empty. Fails when the text is not YAML, is not a mapping, holds a non-scalar value
// for a known key, or has a "started" that is not an RFC 3339 time.
base::Result<Session> DecodeFrontMatter(std::string_view yaml);

}  // namespace session
