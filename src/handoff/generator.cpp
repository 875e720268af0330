#include "handoff/generator.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "handoff/digest.h"
#include "handoff/markdown_text.h"
#include "handoff/prose.h"
#include "handoff/session_text.h"

namespace handoff {

namespace {

// "closed" when a visible "Stop" event ends the journal; the front matter's own status is never
// updated, so it is not consulted.
std::string_view deriveStatus(const std::vector<session::SessionEvent>& events) {
  // A visible Stop anywhere in the list is enough; events after it do not reopen the session.
  const bool closed = std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.Type == "Stop" && !event.IsDeleted;
  });
  return closed ? "closed" : "active";
}

// The bodies trimmed and joined with "; ", ending with a full stop unless they end with
// punctuation of their own. A body's inner lines stay, made unable to start a heading, fence or
// other block of their own so that a note cannot change the document's outline.
std::string joinProse(const std::vector<std::string_view>& bodies) {
  std::string joined;
  for (const std::string_view body : bodies) {
    if (!joined.empty()) {
      joined += "; ";
    }
    joined.append(base::TrimSpace(body));
  }
  // "Parsed headers" gains a full stop and "Tests pass!" stays as it is. Empty text stays empty.
  if (!joined.empty() && !joined.ends_with('.') && !joined.ends_with('!') &&
      !joined.ends_with('?')) {
    joined += '.';
  }
  // Escaping comes last, so it sees the line starts of the joined text as they will be printed.
  return EscapeBlockStarts(joined);
}

// Sorts the visible, non-empty bodies by type, so Progress comes before Blockers even when a
// blocker was recorded first. Other event types add nothing.
std::string formatSummary(const std::vector<session::SessionEvent>& events) {
  std::vector<std::string_view> notes;
  std::vector<std::string_view> blockers;
  for (const session::SessionEvent& event : events) {
    if (event.IsDeleted || event.Body.empty()) {
      continue;
    }
    if (event.Type == "Note") {
      notes.push_back(event.Body);
    } else if (event.Type == "Blocker") {
      blockers.push_back(event.Body);
    }
  }
  if (notes.empty() && blockers.empty()) {
    return "No entries recorded.\n\n";
  }
  std::string summary;
  if (!notes.empty()) {
    summary += fmt::format("Progress: {}\n", joinProse(notes));
  }
  if (!blockers.empty()) {
    summary += fmt::format("Blockers: {}\n", joinProse(blockers));
  }
  summary += '\n';
  return summary;
}

// A line break would end the Markdown heading early, hence SingleLine around each session value;
// status is one of two fixed words.
std::string formatHeader(const sessionMeta& meta, std::string_view status) {
  return fmt::format("# Handoff: {} \u2014 {} ({}) [{}]\n\n", SingleLine(meta.Branch),
                     SingleLine(meta.ID), SingleLine(meta.Author), status);
}

}  // namespace

std::string FormatTodosSection(const std::vector<todo::Item>& items) {
  if (items.empty()) {
    return {};
  }
  std::string done;
  std::string open;
  for (const todo::Item& item : items) {
    std::string& group = item.IsDone() ? done : open;
    if (base::IsBlank(item.Text)) {
      // The placeholder goes into a copy, as the caller's item is const.
      todo::Item shown = item;
      shown.Text = "(empty)";
      group += todo::FormatItemMarkdown(shown);
    } else {
      group += todo::FormatItemMarkdown(item);
    }
  }
  std::string section = "## Todo List\n";
  if (!done.empty()) {
    section += "\n**Completed**\n\n" + done;
  }
  if (!open.empty()) {
    section += "\n**Open**\n\n" + open;
  }
  section += '\n';
  return section;
}

base::Result<DocumentParts> GenerateParts(std::string_view session_text, std::string_view diff,
                                          bool omit_raw_diff, int64_t raw_line_limit,
                                          const std::vector<todo::Item>& todos) {
  base::Result<ParsedSession> session = parseSession(session_text);
  if (!session) {
    return base::Wrap(session.error(), "GenerateWithOptions: parse session");
  }
  const ParsedDiff parsed = parseDiff(diff);

  std::string head = formatHeader(session->meta, deriveStatus(session->events));
  for (const std::string& warning : parsed.warnings) {
    head += warning;
    head += '\n';
  }
  // The empty line separates the warnings from the Summary heading; without warnings the header's
  // own empty line does that.
  if (!parsed.warnings.empty()) {
    head += '\n';
  }
  head += "## Summary\n";
  head += formatSummary(session->events);
  head += FormatTodosSection(todos);
  head += formatProseChanges(parsed.files);
  DocumentParts document;
  document.Own(std::move(head));
  if (!omit_raw_diff) {
    // parsed is destroyed on return, so pieces may view the diff text itself but must own anything
    // taken from a record's strings, such as a path.
    formatRawDiff(parsed.files, raw_line_limit, document);
  }
  return document;
}

base::Result<std::string> GenerateWithOptions(std::string_view session_text, std::string_view diff,
                                              bool omit_raw_diff, int64_t raw_line_limit,
                                              const std::vector<todo::Item>& todos) {
  base::Result<DocumentParts> document =
      GenerateParts(session_text, diff, omit_raw_diff, raw_line_limit, todos);
  if (!document) {
    return document.error();
  }
  // Join copies the pieces, so the result no longer depends on diff.
  return document->Join();
}

}  // namespace handoff
