#include "session/corrections.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"

namespace session {

namespace {

constexpr std::string_view kTargetPrefix = "Target: ";
constexpr std::string_view kActionPrefix = "Action: ";

std::string JoinTrimmed(std::span<const std::string_view> lines) {
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      joined += '\n';
    }
    joined.append(lines[i]);
  }
  return std::string(base::TrimSpace(joined));
}

std::string ToLowerASCII(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

// The structured reading in which the original section runs past its first `skip` "New:" lines.
// ends_at_new tells whether the original section stopped at a "New:" line, that is whether a
// larger skip gives another reading.
std::optional<StructuredEdit> ReadStructuredEdit(std::span<const std::string_view> lines,
                                                 size_t skip, bool& ends_at_new) {
  StructuredEdit edit;
  ends_at_new = false;
  size_t i = 0;
  while (i < lines.size()) {
    const std::string_view line = base::TrimSpace(lines[i]);
    if (line == "New:") {
      edit.NewText = JoinTrimmed(lines.subspan(i + 1));
      break;
    }
    if (line == "Original:") {
      size_t end = nextEditSection(lines, i + 1);
      for (size_t passed = 0; passed < skip && end < lines.size(); ++passed) {
        end = nextEditSection(lines, end + 1);
      }
      edit.Original = JoinTrimmed(lines.subspan(i + 1, end - i - 1));
      ends_at_new = end < lines.size();
      i = end;
      continue;
    }
    if (line.starts_with(kTargetPrefix)) {
      edit.Target = base::TrimSpace(line.substr(kTargetPrefix.size()));
    } else if (line.starts_with(kActionPrefix)) {
      edit.Action = ToLowerASCII(base::TrimSpace(line.substr(kActionPrefix.size())));
    }
    ++i;
  }
  const bool known_action = edit.Action == "update" || edit.Action == "delete";
  if (edit.Target.empty() || !known_action || edit.Original.empty() ||
      (edit.Action == "update" && edit.NewText.empty())) {
    return std::nullopt;
  }
  return edit;
}

void Correct(SessionEvent& target, std::string new_body, base::TimePoint at) {
  target.IsDeleted = new_body.empty();
  target.Body = std::move(new_body);
  target.CorrectedAt = at;
}

// Applies the structured Edit at position edit; false when its body is not in that form.
bool ApplyStructuredEdit(std::vector<SessionEvent>& events, size_t edit,
                         const EditTargetIndex& targets) {
  const std::string body = base::ReplaceAll(events[edit].Body, "\r\n", "\n");
  const std::vector<std::string_view> lines = base::Split(body, "\n");
  // The quoted original may itself hold a "New:" line, which the first reading takes for the
  // start of the new text. When that reading finds no target, the later "New:" lines are tried
  // as the boundary, so a note holding such a line can still be corrected.
  for (size_t skip = 0;; ++skip) {
    bool ends_at_new = false;
    const std::optional<StructuredEdit> parsed = ReadStructuredEdit(lines, skip, ends_at_new);
    if (!parsed && skip == 0) {
      return false;
    }
    if (parsed) {
      if (const std::optional<size_t> target =
              targets.Find(edit, parsed->Target, parsed->Original)) {
        Correct(events[*target], parsed->Action == "delete" ? std::string() : parsed->NewText,
                events[edit].Time);
        return true;
      }
    }
    if (!ends_at_new) {
      return true;
    }
  }
}

// Applies the Edit at position edit in the legacy form: the target header on the first line,
// then either the new text alone or the original line followed by the new text.
void ApplyLegacyEdit(std::vector<SessionEvent>& events, size_t edit,
                     const EditTargetIndex& targets) {
  const std::string_view body = events[edit].Body;
  const size_t first_break = body.find('\n');
  const std::string_view header = base::TrimSpace(body.substr(0, first_break));
  std::string_view original;
  std::string_view new_text;
  if (first_break != std::string_view::npos) {
    const std::string_view rest = body.substr(first_break + 1);
    const size_t second_break = rest.find('\n');
    if (second_break == std::string_view::npos) {
      new_text = base::TrimSpace(rest);
    } else {
      original = base::TrimSpace(rest.substr(0, second_break));
      new_text = base::TrimSpace(rest.substr(second_break + 1));
      if (original.empty()) {
        return;
      }
    }
  }
  if (const std::optional<size_t> target = targets.Find(edit, header, original)) {
    Correct(events[*target], std::string(new_text), events[edit].Time);
  }
}

}  // namespace

std::optional<StructuredEdit> parseStructuredEditBody(std::string_view body) {
  const std::string text = base::ReplaceAll(body, "\r\n", "\n");
  const std::vector<std::string_view> lines = base::Split(text, "\n");
  bool ends_at_new = false;
  return ReadStructuredEdit(lines, 0, ends_at_new);
}

size_t nextEditSection(std::span<const std::string_view> lines, size_t start) {
  for (size_t i = start; i < lines.size(); ++i) {
    if (base::TrimSpace(lines[i]) == "New:") {
      return i;
    }
  }
  return lines.size();
}

std::vector<SessionEvent> applyEdits(std::vector<SessionEvent> events) {
  const EditTargetIndex targets(events);
  for (size_t j = 0; j < events.size(); ++j) {
    if (events[j].Type != "Edit" || base::IsBlank(events[j].Body)) {
      continue;
    }
    if (!ApplyStructuredEdit(events, j, targets)) {
      ApplyLegacyEdit(events, j, targets);
    }
  }
  std::erase_if(events, [](const SessionEvent& event) { return event.Type == "Edit"; });
  return events;
}

std::string FormatEditBody(std::string_view action, std::string_view new_text,
                           const SessionEvent& target) {
  std::string body = fmt::format("Target: {}\nAction: {}\n\nOriginal:\n{}",
                                 editTargetHeader(target.Type, target.Time),
                                 base::TrimSpace(action), base::TrimTrailingNewlines(target.Body));
  const std::string_view new_body = base::TrimTrailingNewlines(new_text);
  if (!new_body.empty()) {
    body += fmt::format("\n\nNew:\n{}", new_body);
  }
  return body;
}

}  // namespace session
