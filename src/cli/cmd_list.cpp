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
  // One store for every title and stop time; without it titles fall back to the IDs and closed
  // sessions show no duration.
  base::Result<session::Store> store = session::New(root);
  const session::Store* titles = store ? &*store : nullptr;
  for (const session::SessionRecord& record : records) {
    output += "  ";
    output += cliSessionRef(
        palette, truncateListField(sessionTitle(titles, record.ID), kListFieldCells), record.ID);
    output += "\n";
    writeCLIBranchField(output, palette, truncateListField(record.Branch, kListFieldCells),
                        record.Closed);
    writeCLIField(output, palette, "started", formatter.DateTime(record.Started));
    writeCLIField(output, palette, "duration", computeListDuration(titles, now, record));
    output += "\n";
  }
  while (output.ends_with('\n')) {
    output.pop_back();
  }
  output += "\n";
  return output;
}

std::string computeListDuration(const session::Store* store, base::TimePoint now,
                                const session::SessionRecord& record) {
  if (!record.Closed) {
    return formatStatusDuration(now - record.Started);
  }
  if (store == nullptr) {
    return "-";
  }
  base::Result<std::string> body = store->ReadSessionBody(record.ID);
  if (!body) {
    return "-";
  }
  const std::optional<base::TimePoint> stopped = lastStopTime(session::ParseSessionEvents(*body));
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
