#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/time.h"
#include "session/edit_target.h"
#include "session/events.h"

namespace session {

// The parts of an Edit body in the structured form that FormatEditBody writes.
struct StructuredEdit {
  std::string Target;    // the target header, such as "Note 14:05"
  std::string Action;    // "update" or "delete", lower case
  std::string Original;  // the target's body before the correction
  std::string NewText;   // the corrected body; empty for a deletion
};

// The structured reading of an Edit body; nullopt when it lacks a target header, an action of
// "update" or "delete", an original text, or, for "update", a new text.
std::optional<StructuredEdit> parseStructuredEditBody(std::string_view body);

// The position of the first line at or after start that reads "New:" once trimmed; lines.size()
// when there is none.
size_t nextEditSection(std::span<const std::string_view> lines, size_t start);

// The events with every Edit event applied in file order, structured or legacy, and the Edit
// events removed. Never fails: an Edit that is malformed or finds no target changes nothing.
std::vector<SessionEvent> applyEdits(std::vector<SessionEvent> events);

// The body of an Edit event that applies action ("update" or "delete") to target, quoting the
// target's current body and, when new_text is not empty, the new text. It has no final line feed.
std::string FormatEditBody(std::string_view action, std::string_view new_text,
                           const SessionEvent& target);

}  // namespace session
