// The terminal UI's session list on a repository of 10,000 sessions.
//
// A filter key: Update followed by View, against the budget of one frame (16 ms); the run fails
// when a key misses it. Loading the list: the listing command run as the loop's worker runs it,
// then its message applied by Update, against a floor measured in the same iteration: listing
// the sessions directory and reading every session file once. The target for loading is 1.3x
// the floor; missing it is reported, not an error (timings on a loaded machine are advice).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/time.h"
#include "frame_budget.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "session/store.h"
#include "term/msg.h"
#include "tui/model.h"
#include "tui/session_commands.h"
#include "tui/session_list_screen.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int kSessions = 10'000;
constexpr double kLoadFloorRatio = 1.3;

// A repository root holding kSessions session files, the newest open and the others closed,
// each with a two-line start message and a note; removed at exit. The files are written directly,
// which is much faster than running the commands and gives the same bytes.
class Sessions {
 public:
  Sessions() {
    root_ = platform::MakePrivateTempDir("tavrin-list-bench-").value();
    dir_ = root_ + "/.tavrin/sessions";
    (void)platform::CreateDirectories(dir_);
    const base::TimePoint first{std::chrono::seconds(1'700'000'000)};
    for (int i = 0; i < kSessions; ++i) {
      const base::TimePoint started = first + std::chrono::minutes(90 * i);
      const std::string id = base::FormatUTC(started, "%Y-%m-%dT%H%M%SZ");
      const auto heading = [&](std::string_view type, int minutes) {
        return fmt::format(
            "\n## {} - {} UTC\n\n", type,
            base::FormatUTC(started + std::chrono::minutes(minutes), "%Y-%m-%d %H:%M"));
      };
      std::string file = fmt::format(
          "---\nid: {}\nauthor: Bench Author\nemail: bench@example.com\nstarted: {}\nbranch: "
          "feature/{}\nstatus: active\n---\n\n## Start\n\nSession {}: fix the form handler\n"
          "so that errors reach the user\n",
          id, base::FormatRFC3339(started), i % 40, i);
      file += heading("Note", 10) + "A note of ordinary length, one line.\n";
      if (i + 1 < kSessions) {
        file += heading("Stop", 60) + "Session closed.\n";
      }
      (void)platform::AtomicReplace(dir_ + "/" + id + ".md", file);
    }
    store_ = std::make_shared<const session::Store>(session::New(root_).value());
  }
  ~Sessions() { (void)platform::RemoveAll(root_); }
  Sessions(const Sessions&) = delete;
  Sessions& operator=(const Sessions&) = delete;

  const tui::StorePtr& store() const { return store_; }

  // The floor: every session file found and read once; the bytes read.
  size_t ReadEveryFile() const {
    size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      bytes += platform::ReadFile(entry.path().string()).value().size();
    }
    return bytes;
  }

 private:
  std::string root_;
  std::string dir_;
  tui::StorePtr store_;
};

const Sessions& TheSessions() {
  static const Sessions sessions;
  return sessions;
}

// The listing as the worker delivers it.
term::Msg ListingMsg(const tui::StorePtr& store) {
  const term::Cmd list = tui::loadSessionsCmd(store);
  return std::get<term::Cmd::Func>(*list.node())().value();
}

// A 120 x 40 model on the session list with every session listed.
tui::Model ListedModel() {
  const Sessions& sessions = TheSessions();
  tui::Model model = tui::NewModelWithConfig(*sessions.store(), "", config::Default());
  model.Update(term::WindowSizeMsg{120, 40});
  model.Update(ListingMsg(sessions.store()));
  return model;
}

term::Msg Key(const std::string& name) {
  return term::KeyMsg{name, name.size() == 1 ? name : std::string(), false, false};
}

// One key press in filter mode, then the View drawn after it. The keys cycle through typing and
// erasing a filter, so every step filters all sessions: "s" keeps every row, "se" and "ses" too,
// "1" a tenth of them.
void BM_FilterKey(benchmark::State& state) {
  tui::Model model = ListedModel();
  model.Update(Key("/"));
  const std::vector<std::string> keys = {"s",         "e",         "s", "backspace",
                                         "backspace", "backspace", "1", "backspace"};
  size_t next = 0;
  for (auto _ : state) {
    model.Update(Key(keys[next]));
    benchmark::DoNotOptimize(model.View());
    next = (next + 1) % keys.size();
  }
  state.counters["rows"] = static_cast<double>(model.sessionList().sessions().size());
}
BENCHMARK(BM_FilterKey)->Unit(benchmark::kMillisecond);

// Each iteration reads every file (the floor), then lists the sessions as the worker does and
// applies the listing; both see the same machine load and the same file cache.
void BM_LoadList(benchmark::State& state) {
  const Sessions& sessions = TheSessions();
  tui::Model model = ListedModel();
  double floor_total = 0;
  double load_total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(sessions.ReadEveryFile());
    const auto floor_done = std::chrono::steady_clock::now();
    model.Update(ListingMsg(sessions.store()));
    const auto load_done = std::chrono::steady_clock::now();
    floor_total += Seconds(floor_done - start).count();
    load_total += Seconds(load_done - floor_done).count();
    state.SetIterationTime(Seconds(load_done - floor_done).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor_total / n * 1e3;
  state.counters["ratio"] = load_total / floor_total;
}
BENCHMARK(BM_LoadList)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::FrameAndFloorReporter reporter("BM_FilterKey", "BM_LoadList", kLoadFloorRatio);
  return bench::RunFrameAndFloor(
      argc, argv, reporter, "list load of " + std::to_string(kSessions) + " sessions", "floor");
}
