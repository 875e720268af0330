#include <fmt/format.h>

#include "base/strings.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/status.h"
#include "session/numbering.h"
#include "session/store.h"
#include "tui/text_fit.h"

namespace cli {

namespace {

// A default TimePoint marks a time that was never set, so a real time equal to that value would
// also count as missing.
bool HasTime(base::TimePoint time) {
  return time != base::TimePoint{};
}

// One recent event: its number, time, type and body, and when it was last corrected.
void writeStatusEvent(std::string& output, const Palette& palette, size_t number,
                      const session::SessionEvent& event,
                      const config::DisplayTimeFormatter& formatter) {
  const std::string body = oneLineStatusBody(event.Body);
  // Without a time the field and its space are left out: number 2, type Note and body "fixed" give
  // "• [2] Note: fixed".
  const std::string text = HasTime(event.Time)
                               ? fmt::format("• [{}] {} {}: {}", number,
                                             formatter.EventTime(event.Time), event.Type, body)
                               : fmt::format("• [{}] {}: {}", number, event.Type, body);
  output += "  ";
  // The row is styled as a whole by event type; the correction note is added afterwards so that it
  // keeps its own muted style.
  output += cliEventText(palette, event.Type, text);
  if (HasTime(event.CorrectedAt)) {
    output += " ";
    output +=
        palette.cliMutedStyle(fmt::format("(modified {})", formatter.EventTime(event.CorrectedAt)));
  }
  output += "\n";
}

// The recent events, newest first, with the numbers `edit` accepts.
void writeRecentStatusEvents(std::string& output, const Palette& palette,
                             std::span<const session::SessionEvent> events, int64_t limit,
                             const config::DisplayTimeFormatter& formatter) {
  const std::vector<NumberedEvent> shown = recentStatusEvents(events, limit);
  if (shown.empty()) {
    output += "  None\n";
    return;
  }
  for (const NumberedEvent& numbered : shown) {
    writeStatusEvent(output, palette, numbered.number, *numbered.event, formatter);
  }
}

// Every visible blocker in file order, whatever the limit of recent events.
void writeStatusBlockers(std::string& output, const Palette& palette,
                         std::span<const session::SessionEvent> events,
                         const config::DisplayTimeFormatter& formatter) {
  const std::vector<NumberedEvent> blockers = statusBlockers(events);
  if (blockers.empty()) {
    output += "  None\n";
    return;
  }
  for (const NumberedEvent& numbered : blockers) {
    const session::SessionEvent& event = *numbered.event;
    const std::string body = oneLineStatusBody(event.Body);
    // A blocker's row shows neither its number nor its type, as the section heading already tells
    // the type.
    const std::string text = HasTime(event.Time)
                                 ? fmt::format("• {}: {}", formatter.EventTime(event.Time), body)
                                 : fmt::format("• {}", body);
    output += "  ";
    output += palette.cliBlockerStyle(text);
    output += "\n";
  }
}

// Rows are indented by four spaces to sit beneath the sub-headings, which have two. Only done
// items have their text styled as well as their mark.
void writeStatusTodoRow(std::string& output, const Palette& palette, const todo::Item& item) {
  // A todo's text is made one line exactly as an event body is.
  const std::string text = oneLineStatusBody(item.Text);
  output += "    ";
  if (item.IsDone()) {
    output += palette.cliTodoDoneMarkStyle("[x]");
    output += " ";
    output += palette.cliTodoDoneTextStyle(text);
  } else {
    output += palette.cliTodoOpenMarkStyle("[ ]");
    output += " ";
    output += text;
  }
  output += "\n";
}

// The todos under a "Completed" and an "Open" sub-heading; the list holds the done items first.
void writeStatusTodos(std::string& output, const Palette& palette,
                      std::span<const todo::Item> todos) {
  if (todos.empty()) {
    output += "  None\n";
    return;
  }
  // Each heading is written once, when the first item of its kind turns up. This relies on done
  // items coming first: in the order done, open, done, the last row would land under "Open".
  bool completed_written = false;
  bool open_written = false;
  for (const todo::Item& item : todos) {
    if (item.IsDone() && !completed_written) {
      output += "  " + palette.cliTodoGroupStyle("Completed") + "\n";
      completed_written = true;
    }
    if (!item.IsDone() && !open_written) {
      if (completed_written) {
        output += "\n";
      }
      output += "  " + palette.cliTodoGroupStyle("Open") + "\n";
      open_written = true;
    }
    writeStatusTodoRow(output, palette, item);
  }
}

}  // namespace

std::vector<NumberedEvent> recentStatusEvents(std::span<const session::SessionEvent> events,
                                              int64_t limit) {
  const session::EditableEvents editable(events);
  // A span owns nothing, so editable stays in scope until the loop below has used the indexes.
  std::span<const size_t> shown = editable.NewestFirst();
  // Only a positive limit shortens the list, and the sign is tested before the cast because a
  // negative value would turn into a huge unsigned one. With 12 editable events and a limit of 10,
  // the first ten remain, numbered 1 to 10.
  if (limit > 0 && shown.size() > static_cast<uint64_t>(limit)) {
    shown = shown.first(static_cast<size_t>(limit));
  }
  std::vector<NumberedEvent> numbered;
  numbered.reserve(shown.size());
  for (size_t k = 0; k < shown.size(); ++k) {
    // shown holds positions in events, while the number is the place in the newest-first order,
    // counted from 1.
    numbered.push_back({k + 1, &events[shown[k]]});
  }
  return numbered;
}

std::vector<NumberedEvent> statusBlockers(std::span<const session::SessionEvent> events) {
  const session::EditableEvents editable(events);
  std::vector<NumberedEvent> blockers;
  for (size_t i = 0; i < events.size(); ++i) {
    // Deleted blockers are dropped here because this loop walks all events, not just the editable
    // ones.
    if (events[i].Type == "Blocker" && !events[i].IsDeleted) {
      // NumberOf takes the position in the whole span: a blocker at index 4 asks for NumberOf(4)
      // even when it is the first one found.
      blockers.push_back({editable.NumberOf(i), &events[i]});
    }
  }
  return blockers;
}

// The full event span goes to the title, the duration, the recent list and the blockers alike;
// limit affects only the recent events and their heading.
std::string renderStatus(const Palette& palette, const session::SessionRecord& record,
                         std::span<const session::SessionEvent> events, int64_t limit,
                         base::TimePoint now, const config::DisplayTimeFormatter& formatter,
                         std::span<const todo::Item> todos) {
  std::string output =
      cliSessionTitleWithID(palette, statusSessionTitle(events, record.ID), record.ID);
  output += "\n";
  writeCLIBranchField(output, palette, record.Branch, record.Closed);
  writeCLIField(output, palette, "author", formatStatusAuthor(record.Author, record.Email));
  writeCLIField(output, palette, "started", formatter.DateTime(record.Started));
  // A closed session's duration ends at its Stop event, exactly as the session list shows it.
  writeCLIField(output, palette, "duration", computeListDuration(events, now, record));
  output += "\n";
  // The heading gives the limit asked for, not the rows found: three events under a limit of 10
  // still read "last 10".
  output += palette.cliTitleStyle(limit == 0 ? std::string("Recent events (all)")
                                             : fmt::format("Recent events (last {})", limit));
  output += "\n";
  writeRecentStatusEvents(output, palette, events, limit, formatter);
  output += "\n";
  output += palette.cliBlockerStyle("Blockers");
  output += "\n";
  writeStatusBlockers(output, palette, events, formatter);
  output += "\n";
  output += palette.cliTodoHeadingStyle("Todo List");
  output += "\n";
  writeStatusTodos(output, palette, todos);
  return output;
}

std::string formatStatusAuthor(std::string_view name, std::string_view email) {
  // Trimming comes first, so a name or e-mail of blanks alone is treated as absent: "  " with
  // "a@b" gives "a@b", without angle brackets.
  const std::string_view trimmed_name = base::TrimSpace(name);
  const std::string_view trimmed_email = base::TrimSpace(email);
  if (trimmed_name.empty() && trimmed_email.empty()) {
    return "(unknown)";
  }
  if (trimmed_name.empty()) {
    return std::string(trimmed_email);
  }
  if (trimmed_email.empty()) {
    return std::string(trimmed_name);
  }
  return fmt::format("{} <{}>", trimmed_name, trimmed_email);
}

std::string formatStatusDuration(std::chrono::nanoseconds duration) {
  // The command line and the terminal UI show durations by one rule.
  return tui::formatDuration(duration);
}

std::string statusSessionTitle(std::span<const session::SessionEvent> events,
                               std::string_view session_id) {
  return session::TitleFromEvents(events, session_id);
}

std::string oneLineStatusBody(std::string_view text) {
  std::string line = cliOneLine(text);
  // The placeholder keeps a row from ending right after its colon or checkbox when the text is
  // blank.
  return line.empty() ? "(empty)" : line;
}

}  // namespace cli
