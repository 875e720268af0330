#include <algorithm>
#include <optional>

#include "base/text_width.h"
#include "cli/handlers.h"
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

// The time of the last Stop event in file order; nullopt without one or when it has no time.
std::optional<base::TimePoint> lastStopTime(const std::vector<session::SessionEvent>& events) {
  const auto stop = std::find_if(events.rbegin(), events.rend(),
                                 [](const auto& event) { return event.Type == "Stop"; });
  if (stop == events.rend() || stop->Time == base::TimePoint{}) {
    return std::nullopt;
  }
  return stop->Time;
}

// The session's title as sessionTitle gives it, from events already read: the first non-blank
// line of its Start event, else the ID.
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
  // One store, and one read of each session file for both its title and its stop time; without
  // the store titles fall back to the IDs and closed sessions show no duration.
  base::Result<session::Store> store = session::New(root);
  for (const session::SessionRecord& record : records) {
    std::optional<std::vector<session::SessionEvent>> events;
    if (store) {
      if (base::Result<std::string> body = store->ReadSessionBody(record.ID)) {
        events = session::ParseSessionEvents(*body);
      }
    }
    output += "  ";
    output += cliSessionRef(palette,
                            truncateListField(listSessionTitle(events, record.ID), kListFieldCells),
                            record.ID);
    output += "\n";
    writeCLIBranchField(output, palette, truncateListField(record.Branch, kListFieldCells),
                        record.Closed);
    writeCLIField(output, palette, "started", formatter.DateTime(record.Started));
    writeCLIField(output, palette, "duration", computeListDuration(events, now, record));
    output += "\n";
  }
  while (output.ends_with('\n')) {
    output.pop_back();
  }
  output += "\n";
  return output;
}

std::string computeListDuration(const std::optional<std::vector<session::SessionEvent>>& events,
                                base::TimePoint now, const session::SessionRecord& record) {
  if (!record.Closed) {
    return formatStatusDuration(now - record.Started);
  }
  if (!events) {
    return "-";
  }
  const std::optional<base::TimePoint> stopped = lastStopTime(*events);
  if (!stopped || *stopped < record.Started) {
    return "-";
  }
  return formatStatusDuration(*stopped - record.Started);
}

std::string truncateListField(std::string_view text, int width) {
  if (base::DisplayWidth(text) <= width) {
    return std::string(text);
  }
  std::string cut(base::CutToWidth(text, width - base::DisplayWidth(kEllipsis)));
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
  return WriteOut(
      env, renderListTable(Palette(env.out_profile), shown, repo->root, env.clock(), *formatter));
}

}  // namespace cli
