#include "handoff/session_text.h"

#include <utility>

#include "session/front_matter.h"

namespace handoff {

base::Result<ParsedSession> parseSession(std::string_view text) {
  base::Result<session::SessionFileParts> parts = session::SplitFrontMatter(text);
  if (!parts) {
    return parts.error();
  }
  // A handoff shows only these keys, so the others (a malformed start time, say) are not read.
  base::Result<session::Session> front_matter =
      session::DecodeFrontMatter(parts->front_matter, session::FrontMatterKeys::kIdAuthorBranch);
  if (!front_matter) {
    return base::Wrap(front_matter.error(), "unmarshal front-matter");
  }
  if (front_matter->ID.empty()) {
    return base::Error("front-matter missing required field: id");
  }
  return ParsedSession{sessionMeta{std::move(front_matter->ID), std::move(front_matter->Author),
                                   std::move(front_matter->Branch)},
                       session::ParseSessionEvents(parts->body)};
}

}  // namespace handoff
