// Whole tavrin commands on real repositories against the floor measured in the same run: the git
// process each of these commands must start (`git rev-parse --show-toplevel`, the repository
// root), run directly; for search, which must read every session file, git and `cat` of them
// all. Every iteration runs the floor and then the command, so both see the same machine load. The
// reported time is the command's wall time; the counters give the floor's wall time, both processor
// times (user plus system of the process and its children) and the ratios. After the runs the note
// targets are checked on processor time, which load from other work on the machine disturbs far
// less: within 1.3x the floor with no stored sessions, and each stored session adding at most 10
// µs. Search is reported against its floor (target 1.3x).
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "base/time.h"
#include "must_run.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/store.h"
#include "todo/todo_file.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr double kNoteFloorRatio = 1.3;
constexpr double kMicrosPerSession = 10.0;
constexpr double kSearchFloorRatio = 1.3;

// A repository on branch main holding `closed` closed sessions, one active session and `todos`
// todos, and a home directory without a configuration; removed at exit. The files are written
// directly, which is much faster than running the commands and gives the same bytes.
class Repo {
 public:
  Repo(int closed, int todos) {
    base_ = platform::MakePrivateTempDir("tavrin-command-bench-").value();
    const std::string home = base_ + "/home";
    root_ = base_ + "/repo";
    (void)platform::CreateDirectories(home);
    (void)platform::CreateDirectories(root_);
    options_.inherit_env = false;
    options_.cwd = root_;
    options_.extra_env = {"HOME=" + home, "PATH=" + platform::GetEnv("PATH"), "LANG=C.UTF-8",
                          "GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null"};
    bench::MustRun({"git", "init", "-q", "-b", "main"}, options_);
    bench::MustRun({"git", "config", "user.name", "Bench Author"}, options_);
    bench::MustRun({"git", "config", "user.email", "bench@example.com"}, options_);
    WriteSessions(closed);
    WriteTodos(todos);
  }
  ~Repo() { (void)platform::RemoveAll(base_); }
  Repo(const Repo&) = delete;
  Repo& operator=(const Repo&) = delete;

  const platform::ProcessOptions& options() const { return options_; }

  // Every session file of the repository.
  std::vector<std::string> SessionPaths() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::directory_iterator(root_ + "/.tavrin/sessions")) {
      paths.push_back(entry.path().string());
    }
    return paths;
  }

  // Puts the active session back as the fixture wrote it, so notes added by earlier runs do not
  // make later ones read a longer file.
  void ResetActiveSession() const {
    (void)platform::AtomicReplace(ActiveSessionPath(), active_content_);
  }

 private:
  void WriteSessions(int closed) {
    base::TimePoint now{};
    auto store = session::New(root_, [&now] { return now; }).value();
    for (int i = 0; i <= closed; ++i) {
      now = base::TimePoint(std::chrono::seconds(1'700'000'000 + i * 60));
      active_id_ = base::FormatUTC(now, "%Y-%m-%dT%H%M%SZ");
      const session::Session s{active_id_, "Bench Author", "bench@example.com",
                               now,        "main",         "active"};
      (void)store.WriteSession(s, "Benchmark session\nwith a second line");
      (void)store.AppendEvent(s.ID, "Note", "A note of ordinary length, one line.");
      (void)store.AppendEvent(s.ID, "Blocker", "Waiting on a review.");
      if (i < closed) {
        (void)store.CloseSession(s.ID);
      }
    }
    active_content_ = platform::ReadFile(ActiveSessionPath()).value();
  }

  std::string ActiveSessionPath() const {
    return root_ + "/.tavrin/sessions/" + active_id_ + ".md";
  }

  void WriteTodos(int count) {
    std::vector<todo::Item> items;
    const base::TimePoint start{std::chrono::seconds(1'700'000'000)};
    for (int i = 0; i < count; ++i) {
      todo::Item item;
      item.ID = fmt::format("{:016x}", 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(i + 1));
      item.Text = fmt::format("Follow up on review comment {} about error handling", i);
      item.Status = i % 4 == 3 ? todo::Status::Done() : todo::Status::Open();
      item.CreatedAt = start + std::chrono::seconds(i);
      item.UpdatedAt = item.CreatedAt;
      if (item.IsDone()) {
        item.Completed = item.CreatedAt + std::chrono::hours(1);
        item.UpdatedAt = *item.Completed;
      }
      // A fifth of them belong to the active session, the rest to older ones.
      item.SessionID = i % 5 == 0 ? active_id_ : fmt::format("older-{}", i / 50);
      item.Branch = "main";
      items.push_back(std::move(item));
    }
    if (count > 0) {
      (void)platform::AtomicReplace(root_ + "/.tavrin/todos.md", todo::EncodeTodoFile(items));
    }
  }

  std::string base_;
  std::string root_;
  std::string active_id_;
  std::string active_content_;
  platform::ProcessOptions options_;
};

// One repository per shape, built on first use and kept for every run of that shape.
const Repo& RepoWith(int closed, int todos) {
  static std::map<std::pair<int, int>, std::unique_ptr<Repo>> repos;
  std::unique_ptr<Repo>& repo = repos[{closed, todos}];
  if (!repo) {
    repo = std::make_unique<Repo>(closed, todos);
  }
  return *repo;
}

// What one run cost: wall time, and the processor time of the process and its children (user
// plus system), which machine load disturbs far less.
struct Cost {
  double wall = 0;
  double cpu = 0;
};

double ChildrenCPUSeconds() {
  rusage usage{};
  ::getrusage(RUSAGE_CHILDREN, &usage);
  const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The cost of one run of argv; an error for a failed run, naming a command that still only says
// it is not implemented.
base::Result<Cost> TimedRun(const std::vector<std::string>& argv,
                            const platform::ProcessOptions& options) {
  const double cpu_before = ChildrenCPUSeconds();
  const auto start = std::chrono::steady_clock::now();
  auto run = platform::RunCaptured(argv, options);
  const double wall = Seconds(std::chrono::steady_clock::now() - start).count();
  if (!run) {
    return run.error();
  }
  if (run->exit_code != 0) {
    if (run->err.find("is not implemented yet") != std::string::npos) {
      return base::Error("not implemented yet");
    }
    return base::Error(fmt::format("exit status {}: {}", run->exit_code, run->err));
  }
  return Cost{wall, ChildrenCPUSeconds() - cpu_before};
}

// The git process every command starts, the floor of all of them.
const std::vector<std::string> kGitFloor = {"git", "rev-parse", "--show-toplevel"};

// Runs the floor commands and then the command once per iteration; the floor's cost is the sum
// of its commands'.
void TimeAgainstFloor(benchmark::State& state, const Repo& repo,
                      const std::vector<std::string>& args,
                      const std::vector<std::vector<std::string>>& floor = {kGitFloor}) {
  std::vector<std::string> argv = {TAVRIN_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  Cost floor_total;
  Cost command_total;
  for (auto _ : state) {
    for (const std::vector<std::string>& step : floor) {
      base::Result<Cost> floor_cost = TimedRun(step, repo.options());
      if (!floor_cost) {
        state.SkipWithError(floor_cost.error().message().c_str());
        return;
      }
      floor_total.wall += floor_cost->wall;
      floor_total.cpu += floor_cost->cpu;
    }
    base::Result<Cost> command_cost = TimedRun(argv, repo.options());
    if (!command_cost) {
      state.SkipWithError(command_cost.error().message().c_str());
      return;
    }
    command_total.wall += command_cost->wall;
    command_total.cpu += command_cost->cpu;
    state.SetIterationTime(command_cost->wall);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_us"] = floor_total.wall / n * 1e6;
  state.counters["ratio"] = command_total.wall / floor_total.wall;
  state.counters["cpu_us"] = command_total.cpu / n * 1e6;
  state.counters["floor_cpu_us"] = floor_total.cpu / n * 1e6;
  state.counters["cpu_ratio"] = command_total.cpu / floor_total.cpu;
}

void BM_Note(benchmark::State& state) {
  const Repo& repo = RepoWith(static_cast<int>(state.range(0)), 0);
  repo.ResetActiveSession();
  TimeAgainstFloor(state, repo, {"note", "-m", "A benchmark note"});
}
BENCHMARK(BM_Note)
    ->ArgName("closed_sessions")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_Status(benchmark::State& state) {
  TimeAgainstFloor(state, RepoWith(1000, 1000), {"status"});
}
BENCHMARK(BM_Status)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_List(benchmark::State& state) {
  TimeAgainstFloor(state, RepoWith(1000, 1000), {"list"});
}
BENCHMARK(BM_List)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Search must read every session file; its floor is git and one small program reading them all.
void BM_Search(benchmark::State& state) {
  const Repo& repo = RepoWith(1000, 1000);
  std::vector<std::string> read_all = {"cat"};
  for (const std::string& path : repo.SessionPaths()) {
    read_all.push_back(path);
  }
  TimeAgainstFloor(state, repo, {"search", "rate limit"}, {kGitFloor, read_all});
}
BENCHMARK(BM_Search)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_TodoList(benchmark::State& state) {
  TimeAgainstFloor(state, RepoWith(1000, 1000), {"todo", "list"});
}
BENCHMARK(BM_TodoList)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The console report, remembering each note run's figures for the targets.
class CommandTargetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      // With repetitions the median, reported after the single runs, is the figure kept.
      const bool single_or_median =
          run.run_type == Run::RT_Iteration || run.aggregate_name == "median";
      if (run.error_occurred || !single_or_median) {
        continue;
      }
      if (name == "BM_Search/manual_time") {
        search_ = {run.counters.at("ratio"), run.counters.at("cpu_ratio")};
      }
      if (!name.starts_with("BM_Note/closed_sessions:")) {
        continue;
      }
      const int sessions = std::stoi(name.substr(name.find(':') + 1));
      notes_[sessions] = {run.GetAdjustedRealTime(), run.counters.at("floor_us"),
                          run.counters.at("cpu_us"), run.counters.at("floor_cpu_us")};
    }
  }

  // Prints the note and search figures against their targets, judged on processor time, which load
  // on the machine disturbs less than wall time; false when one is missed.
  bool PrintTargets() const {
    bool met = true;
    if (auto zero = notes_.find(0); zero != notes_.end()) {
      const NoteFigures& f = zero->second;
      met = met && f.cpu / f.floor_cpu <= kNoteFloorRatio;
      std::printf(
          "note, no stored sessions: cpu %.0f us vs floor %.0f us = %.2fx; wall %.0f us vs floor "
          "%.0f us = %.2fx (target <= %.1fx)\n",
          f.cpu, f.floor_cpu, f.cpu / f.floor_cpu, f.wall, f.floor_wall, f.wall / f.floor_wall,
          kNoteFloorRatio);
    }
    for (auto it = notes_.begin(); it != notes_.end() && std::next(it) != notes_.end(); ++it) {
      const auto next = std::next(it);
      const double sessions = next->first - it->first;
      // The floors are subtracted on both sides so that load drifting between runs cancels out.
      const double cpu_slope =
          ((next->second.cpu - next->second.floor_cpu) - (it->second.cpu - it->second.floor_cpu)) /
          sessions;
      const double wall_slope = ((next->second.wall - next->second.floor_wall) -
                                 (it->second.wall - it->second.floor_wall)) /
                                sessions;
      met = met && cpu_slope <= kMicrosPerSession;
      std::printf(
          "note, %d -> %d stored sessions: cpu %.2f us, wall %.2f us per session (target <= "
          "%.0f)\n",
          it->first, next->first, cpu_slope, wall_slope, kMicrosPerSession);
    }
    if (search_) {
      met = met && search_->cpu <= kSearchFloorRatio;
      std::printf(
          "search, 1000 stored sessions: cpu %.2fx, wall %.2fx the floor of git and reading "
          "every session file (target <= %.1fx)\n",
          search_->cpu, search_->wall, kSearchFloorRatio);
    }
    return met;
  }

 private:
  // The search run's ratios to its floor.
  struct SearchFigures {
    double wall = 0;
    double cpu = 0;
  };
  std::optional<SearchFigures> search_;
  // Microseconds per run.
  struct NoteFigures {
    double wall = 0;
    double floor_wall = 0;
    double cpu = 0;
    double floor_cpu = 0;
  };
  std::map<int, NoteFigures> notes_;  // by stored sessions
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  CommandTargetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // Missing a target is reported, not an error: timings on a loaded machine are advice.
  if (!reporter.PrintTargets()) {
    std::printf("command targets missed\n");
  }
  return 0;
}
