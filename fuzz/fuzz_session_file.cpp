// A session file as any reader takes it: front matter split and decoded, events parsed with their
// corrections applied, numbered for editing, and titled.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "session/events.h"
#include "session/front_matter.h"
#include "session/numbering.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string_view body = text;
  if (auto parts = session::SplitFrontMatter(text)) {
    (void)session::DecodeFrontMatter(parts->front_matter);
    (void)session::DecodeFrontMatter(parts->front_matter,
                                     session::FrontMatterKeys::kIdAuthorBranch);
    body = parts->body;
  }
  const std::vector<session::SessionEvent> events = session::ParseSessionEvents(body);
  const session::EditableEvents editable(events);
  (void)editable.NewestFirst();
  (void)session::TitleFromEvents(events, "id");
  (void)session::LastStopTime(events);
  return 0;
}
