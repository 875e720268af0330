#include <algorithm>
#include <optional>

#include "base/terminal_safe.h"
#include "base/text_width.h"
#include "cli/handlers.h"
#include "cli/json_output.h"
#include "cli/list.h"
#include "cli/output.h"
#include "cli/read_ahead.h"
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

std::string listSessionTitle(std::span<const session::SessionEvent> events, std::string_view id) {
  const auto start = std::find_if(events.begin(), events.end(),
                                  [](const auto& event) { return event.Type == "Start"; });
  if (start != events.end()) {
    if (std::string title = session::firstNonEmptyLine(start->Body); !title.empty()) {
      return title;
    }
  }
  return std::string(id);
}

std::vector<ListedSession> listedSessions(std::vector<session::SessionFile> files) {
  std::vector<ListedSession> listed;
  listed.reserve(files.size());
  for (session::SessionFile& file : files) {
    listed.push_back({std::move(file.record), session::ParseSessionEvents(file.body)});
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
  // Room for what a session takes in plain text, about 140 bytes, so the text is not copied
  // again and again as it grows: a thousand sessions make a text of thirty-odd pages.
  output.reserve(output.size() + sessions.size() * 160);
  for (const session::SessionSummary& session : sessions) {
    const session::SessionRecord& record = session.record;
    const std::string& title = session.start_message.empty() ? record.ID : session.start_message;
    output += "  ";
    appendCLISessionRef(output, palette, truncateListField(title, kListFieldCells), record.ID);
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

namespace {

// What the invocation asks the list to show.
struct ListOptions {
  bool active_only = false;
  std::string branch;
  bool json = false;
};

// The output of list in the repository at root at the time now; the first error unchanged, in
// the order the listing meets them.
base::Result<std::string> listOutput(const Env& env, const std::string& root,
                                     const ListOptions& options, base::TimePoint now) {
  base::Result<Repository> repo = OpenRepositoryAt(env, root);
  if (!repo) {
    return repo.error();
  }
  if (options.json) {
    // The document carries every event of every session listed: each file is read once, for its
    // record and its body.
    base::Result<std::vector<session::SessionFile>> files = repo->store.ListSessionFiles();
    if (!files) {
      return files.error();
    }
    base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
    if (!formatter) {
      return formatter.error();
    }
    return renderListJSON(
        listedSessions(filterListSessions(*std::move(files), options.active_only, options.branch)));
  }
  // The table needs only each session's title and stop time: one read of each file, no events
  // parsed.
  base::Result<std::vector<session::SessionSummary>> summaries = repo->store.ListSessionSummaries();
  if (!summaries) {
    return summaries.error();
  }
  const std::vector<session::SessionSummary> shown =
      filterListSessions(*std::move(summaries), options.active_only, options.branch);
  base::Result<config::DisplayTimeFormatter> formatter = loadDisplayTimeFormatter(env);
  if (!formatter) {
    return formatter.error();
  }
  return renderListTable(Palette(env.out_profile), shown, now, *formatter);
}

}  // namespace

base::Status RunList(const Invocation& invocation, Env& env) {
  const ListOptions options{invocation.Bool("active"), invocation.String("branch"),
                            invocation.Bool("json")};
  // Read while git names the root, the clock read once before.
  const base::TimePoint now = env.clock();
  base::Result<std::string> output =
      AtRepoRoot<std::string>(env, [&env, &options, now](const std::string& root) {
        return listOutput(env, root, options, now);
      });
  if (!output) {
    return output.error();
  }
  return WriteOut(env, *output);
}

}  // namespace cli
