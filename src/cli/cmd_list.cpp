#include <algorithm>
#include <optional>

#include "base/terminal_safe.h"
#include "base/text_width.h"
#include "cli/handlers.h"
#include "cli/json_output.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/runtime.h"
#include "cli/status.h"
#include "session/events.h"

namespace cli {

namespace {

constexpr int kListFieldCells = 64;
constexpr std::string_view kEllipsis = "…";

std::string ToLowerASCII(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return lower;
}

}  // namespace

bool listShows(const session::SessionRecord& record, bool active_only, std::string_view branch) {
  return !(active_only && record.Closed) &&
         (branch.empty() ||
          ToLowerASCII(record.Branch).find(ToLowerASCII(branch)) != std::string::npos);
}

std::vector<session::SessionRecord> filterListSessions(
    const std::vector<session::SessionRecord>& records, bool active_only, std::string_view branch) {
  std::vector<session::SessionRecord> kept;
  for (const session::SessionRecord& record : records) {
    if (listShows(record, active_only, branch)) {
      kept.push_back(record);
    }
  }
  return kept;
}

std::string listSessionTitle(const std::optional<std::vector<session::SessionEvent>>& events,
                             std::string_view id) {
  if (events) {
    const auto start = std::find_if(events->begin(), events->end(),
                                    [](const auto& event) { return event.Type == "Start"; });
    if (start != events->end()) {
      if (std::string title = session::firstNonEmptyLine(start->Body); !title.empty()) {
        return title;
      }
    }
  }
  return std::string(id);
}

std::vector<ListedSession> readListedSessions(const std::vector<session::SessionRecord>& records,
                                              std::string_view root) {
  std::vector<ListedSession> listed;
  listed.reserve(records.size());
  // One store, and one read of each session file for both its title and its stop time.
  base::Result<session::Store> store = session::New(root);
  for (const session::SessionRecord& record : records) {
    ListedSession& session = listed.emplace_back(ListedSession{record, std::nullopt});
    if (store) {
      if (base::Result<std::string> body = store->ReadSessionBody(record.ID)) {
        session.events = session::ParseSessionEvents(*body);
      }
    }
  }
  return listed;
}

std::string renderListTable(const Palette& palette,
                            const std::vector<session::SessionSummary>& sessions,
                            base::TimePoint now, const config::DisplayTimeFormatter& formatter) {
  std::string output = palette.cliTitleStyle("Sessions");
  if (sessions.empty()) {
    output += "\n  No sessions found.\n";
    return output;
  }
  output += "\n";
  for (const session::SessionSummary& session : sessions) {
    const session::SessionRecord& record = session.record;
    const std::string& title = session.start_message.empty() ? record.ID : session.start_message;
    output += "  ";
    output += cliSessionRef(palette, truncateListField(title, kListFieldCells), record.ID);
    output += "\n";
    writeCLIBranchField(output, palette, truncateListField(record.Branch, kListFieldCells),
                        record.Closed);
    writeCLIField(output, palette, "started", formatter.DateTime(record.Started));
    writeCLIField(output, palette, "duration", formatSessionDuration(record, session.stopped, now));
    output += "\n";
  }
  while (output.ends_with('\n')) {
    output.pop_back();
  }
  output += "\n";
  return output;
}

std::string formatSessionDuration(const session::SessionRecord& record,
                                  std::optional<base::TimePoint> stopped, base::TimePoint now) {
  if (!record.Closed) {
    return formatStatusDuration(now - record.Started);
  }
  if (!stopped || *stopped < record.Started) {
    return "-";
  }
  return formatStatusDuration(*stopped - record.Started);
}

std::string computeListDuration(std::optional<std::span<const session::SessionEvent>> events,
                                base::TimePoint now, const session::SessionRecord& record) {
  if (record.Closed && !events) {
    return "-";
  }
  return formatSessionDuration(record, events ? session::LastStopTime(*events) : std::nullopt, now);
}

std::string truncateListField(std::string_view text, int width) {
  std::string shown = base::TerminalSafe(text);
  if (base::DisplayWidth(shown) <= width) {
    return shown;
  }
  std::string cut(base::CutToWidth(shown, width - base::DisplayWidth(kEllipsis)));
  cut += kEllipsis;
  return cut;
}

base::Status RunList(const Invocation& invocation, Env& env) {
  base::Result<Repository> repo = OpenRepository(env);
  if (!repo) {
    return repo.error();
  }
  const bool active_only = invocation.Bool("active");
  const std::string branch = invocation.String("branch");
  if (invocation.Bool("json")) {
    // The document carries every event of every session listed, so their files are parsed.
    base::Result<std::vector<session::SessionRecord>> records = repo->store.ListSessions();
    if (!records) {
      return records.error();
    }
    base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
    if (!formatter) {
      return formatter.error();
    }
    return WriteOut(env, renderListJSON(readListedSessions(
                             filterListSessions(*records, active_only, branch), repo->root)));
  }
  // The table needs only each session's title and stop time: one read of each file, no events
  // parsed.
  base::Result<std::vector<session::SessionSummary>> summaries = repo->store.ListSessionSummaries();
  if (!summaries) {
    return summaries.error();
  }
  std::vector<session::SessionSummary> shown;
  for (session::SessionSummary& summary : *summaries) {
    if (listShows(summary.record, active_only, branch)) {
      shown.push_back(std::move(summary));
    }
  }
  base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
  if (!formatter) {
    return formatter.error();
  }
  return WriteOut(env, renderListTable(Palette(env.out_profile), shown, env.clock(), *formatter));
}

}  // namespace cli
