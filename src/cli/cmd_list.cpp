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

std::vector<session::SessionRecord> filterListSessions(
    const std::vector<session::SessionRecord>& records, bool active_only, std::string_view branch) {
  const std::string wanted = ToLowerASCII(branch);
  std::vector<session::SessionRecord> kept;
  for (const session::SessionRecord& record : records) {
    if (active_only && record.Closed) {
      continue;
    }
    if (!wanted.empty() && ToLowerASCII(record.Branch).find(wanted) == std::string::npos) {
      continue;
    }
    kept.push_back(record);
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
                            const std::vector<session::SessionRecord>& records,
                            std::string_view root, base::TimePoint now,
                            const config::DisplayTimeFormatter& formatter) {
  std::string output = palette.cliTitleStyle("Sessions");
  if (records.empty()) {
    output += "\n  No sessions found.\n";
    return output;
  }
  output += "\n";
  // Without the store titles fall back to the IDs and closed sessions show no duration.
  for (const ListedSession& session : readListedSessions(records, root)) {
    const session::SessionRecord& record = session.record;
    output += "  ";
    output += cliSessionRef(
        palette, truncateListField(listSessionTitle(session.events, record.ID), kListFieldCells),
        record.ID);
    output += "\n";
    writeCLIBranchField(output, palette, truncateListField(record.Branch, kListFieldCells),
                        record.Closed);
    writeCLIField(output, palette, "started", formatter.DateTime(record.Started));
    writeCLIField(output, palette, "duration", computeListDuration(session.events, now, record));
    output += "\n";
  }
  while (output.ends_with('\n')) {
    output.pop_back();
  }
  output += "\n";
  return output;
}

std::string computeListDuration(std::optional<std::span<const session::SessionEvent>> events,
                                base::TimePoint now, const session::SessionRecord& record) {
  if (!record.Closed) {
    return formatStatusDuration(now - record.Started);
  }
  if (!events) {
    return "-";
  }
  const std::optional<base::TimePoint> stopped = session::LastStopTime(*events);
  if (!stopped || *stopped < record.Started) {
    return "-";
  }
  return formatStatusDuration(*stopped - record.Started);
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
  base::Result<std::vector<session::SessionRecord>> records = repo->store.ListSessions();
  if (!records) {
    return records.error();
  }
  const std::vector<session::SessionRecord> shown =
      filterListSessions(*records, invocation.Bool("active"), invocation.String("branch"));
  base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
  if (!formatter) {
    return formatter.error();
  }
  if (invocation.Bool("json")) {
    return WriteOut(env, renderListJSON(readListedSessions(shown, repo->root)));
  }
  return WriteOut(
      env, renderListTable(Palette(env.out_profile), shown, repo->root, env.clock(), *formatter));
}

}  // namespace cli
