// `tavrin handoff` on a large change set against a floor measured in the same run: the git
// commands it runs, replayed one after another with their output captured the same way. The
// repository holds 2,000 changed tracked files, 500 untracked files and 200,000 changed lines.
// Reported per iteration: both times and their ratio, both CPU times (git's included) and their
// ratio, tavrin's peak resident memory (from wait4) and the size of the diff text git writes,
// and their ratio, and the load average the figures were taken under.
//
// The terminal UI's handoff preview of the same repository: from the key to the first frame
// (generation, update and drawing, in a child process whose peak memory, after the rest of the
// document is rendered, is read from wait4) against `tavrin handoff` in the same iteration, and
// one key press of the shown preview (Update followed by View) for scrolling, moving the diff
// cursor, folding and searching.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "config/config.h"
#include "platform/dirs.h"
#include "platform/process.h"
#include "session/store.h"
#include "term/msg.h"
#include "tui/handoff_preview_screen.h"
#include "tui/model.h"
#include "tui/session_commands.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kTrackedFiles = 2000;
constexpr int kUntrackedFiles = 500;
constexpr int kLinesPerFile = 100;
constexpr char kSessionID[] = "2025-03-14T093015Z";

void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

platform::ProcessOutput MustRun(const std::vector<std::string>& argv, const std::string& cwd,
                                std::vector<std::string> env = {}) {
  platform::ProcessOptions options;
  options.cwd = cwd;
  options.extra_env = std::move(env);
  auto run = platform::RunCaptured(argv, options);
  if (!run || run->exit_code != 0) {
    std::fprintf(stderr, "%s failed: %s\n", argv[0].c_str(),
                 run ? run->err.c_str() : run.error().message().c_str());
    std::exit(1);
  }
  return *std::move(run);
}

std::string TrackedLine(int file, int line, bool changed) {
  return (changed ? "changed " : "line ") + std::to_string(file) + "-" + std::to_string(line) +
         " lorem ipsum dolor sit amet, consectetur\n";
}

double Seconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// One git command as tavrin ran it: its arguments and whether it used the temporary index.
struct GitCommand {
  std::vector<std::string> args;
  bool temp_index = false;
  std::string input;
};

// The large repository, the git commands a handoff of it runs, and the tavrin binary's
// environment. Built once per process.
class Scenario {
 public:
  Scenario() {
    // Neither the user's git configuration nor their tavrin configuration takes part.
    ::setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    ::setenv("GIT_CONFIG_GLOBAL", "/dev/null", 1);
    ::setenv("HOME", home_.c_str(), 1);
    MustRun({"git", "init", "-q", "-b", "main", root_}, "");
    MustRun({"git", "config", "user.name", "Bench"}, root_);
    MustRun({"git", "config", "user.email", "bench@example.com"}, root_);
    for (int file = 0; file < kTrackedFiles; ++file) {
      std::string text;
      for (int line = 0; line < kLinesPerFile; ++line) {
        text += TrackedLine(file, line, false);
      }
      WriteText(TrackedPath(file), text);
    }
    const std::vector<std::string> dated = {"GIT_AUTHOR_DATE=2024-01-01T00:00:00Z",
                                            "GIT_COMMITTER_DATE=2024-01-01T00:00:00Z"};
    MustRun({"git", "add", "-A"}, root_);
    MustRun({"git", "commit", "-q", "-m", "base"}, root_, dated);
    // 40 of every 100 lines replaced: 80 changed lines per tracked file, 160,000 in all; the
    // untracked files add 40,000 more.
    for (int file = 0; file < kTrackedFiles; ++file) {
      std::string text;
      for (int line = 0; line < kLinesPerFile; ++line) {
        text += TrackedLine(file, line, line % 5 == 0 || line % 5 == 2);
      }
      WriteText(TrackedPath(file), text);
    }
    for (int file = 0; file < kUntrackedFiles; ++file) {
      std::string text;
      for (int line = 0; line < 80; ++line) {
        text += "new " + std::to_string(file) + "-" + std::to_string(line) +
                " sed do eiusmod tempor incididunt ut labore\n";
      }
      WriteText(fs::path(root_) / ("new" + std::to_string(file % 10)) /
                    ("u" + std::to_string(file) + ".txt"),
                text);
    }
    WriteText(fs::path(root_) / ".tavrin" / "sessions" / (std::string(kSessionID) + ".md"),
              std::string("---\nid: ") + kSessionID +
                  "\nauthor: Bench\nstarted: 2025-03-14T09:30:15Z\nbranch: main\n"
                  "status: active\n---\n\n## Start\n\nBench the handoff\n");
    RecordGitCommands();
  }

  ~Scenario() {
    (void)platform::RemoveAll(root_);
    (void)platform::RemoveAll(home_);
    (void)platform::RemoveAll(log_dir_);
  }

  // Runs the recorded git commands once, as tavrin does: one after another, output captured, a
  // fresh private directory for the temporary index. Returns the bytes of diff text written.
  size_t RunFloor() const {
    const std::string index_dir = *platform::MakePrivateTempDir("bench-index-");
    size_t diff_bytes = 0;
    for (const GitCommand& command : commands_) {
      std::vector<std::string> argv = {"git"};
      argv.insert(argv.end(), command.args.begin(), command.args.end());
      platform::ProcessOptions options;
      options.cwd = root_;
      if (command.temp_index) {
        options.extra_env.push_back("GIT_INDEX_FILE=" + index_dir + "/index");
      }
      if (!command.input.empty()) {
        options.input = command.input;
      }
      auto run = platform::RunCaptured(argv, options);
      if (!run || run->exit_code != 0) {
        std::fprintf(stderr, "replayed git %s failed\n", command.args.front().c_str());
        std::exit(1);
      }
      if (IsDiff(command)) {
        diff_bytes += run->out.size();
      }
    }
    (void)platform::RemoveAll(index_dir);
    return diff_bytes;
  }

  const std::string& root() const { return root_; }

  // Runs tavrin handoff once and returns its peak resident set in bytes; the handoff file it
  // writes is removed again. cpu_seconds, when given, receives its CPU time, its git's included.
  long RunTavrin(benchmark::State& state, double* cpu_seconds = nullptr) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, STDOUT_FILENO);
      ::dup2(null, STDERR_FILENO);
      if (::chdir(root_.c_str()) != 0) {
        ::_exit(127);
      }
      ::execl(TAVRIN_BINARY, TAVRIN_BINARY, "handoff", "-o", "bench", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("tavrin handoff failed");
    }
    std::error_code code;
    fs::remove(fs::path(root_) / ".tavrin" / "handoffs" / "bench.md", code);
    if (cpu_seconds != nullptr) {
      *cpu_seconds = Seconds(usage);
    }
    return usage.ru_maxrss * 1024L;
  }

 private:
  static bool IsDiff(const GitCommand& command) {
    for (const std::string& arg : command.args) {
      if (arg == "diff") {
        return true;
      }
    }
    return false;
  }

  fs::path TrackedPath(int file) const {
    return fs::path(root_) / ("d" + std::to_string(file % 40)) /
           ("f" + std::to_string(file) + ".txt");
  }

  // Runs tavrin once with a git on PATH that writes down each of its invocations (arguments,
  // whether the temporary index was in use, standard input), so the floor replays exactly what
  // tavrin runs. tavrin runs some of them at once, so each invocation writes files named by its
  // pid and then appends that pid to the log in one short write.
  void RecordGitCommands() {
    const std::string real_git = MustRun({"sh", "-c", "command -v git"}, "").out;
    const std::string log = log_dir_ + "/log";
    const std::string wrapper = log_dir_ + "/git";
    WriteText(wrapper,
              fmt::format("#!/bin/sh\n"
                          "cat > {0}/in$$ 2>/dev/null\n"
                          "printf '%s\\0' \"${{GIT_INDEX_FILE:+temp}}\" \"$@\" > {0}/args$$\n"
                          "echo $$ >> {0}/log\n"
                          "exec {1} \"$@\" < {0}/in$$\n",
                          log_dir_, real_git.substr(0, real_git.find('\n'))));
    ::chmod(wrapper.c_str(), 0755);
    MustRun({TAVRIN_BINARY, "handoff", "-o", "record"}, root_,
            {"PATH=" + log_dir_ + ":" + platform::GetEnv("PATH")});
    fs::remove(fs::path(root_) / ".tavrin" / "handoffs" / "record.md");
    std::ifstream in(log, std::ios::binary);
    std::string pid;
    while (std::getline(in, pid)) {
      std::ifstream args(log_dir_ + "/args" + pid, std::ios::binary);
      GitCommand command;
      std::string field;
      for (bool first = true; std::getline(args, field, '\0'); first = false) {
        if (first) {
          command.temp_index = !field.empty();
        } else {
          command.args.push_back(field);
        }
      }
      std::ifstream input(log_dir_ + "/in" + pid, std::ios::binary);
      command.input.assign(std::istreambuf_iterator<char>(input), {});
      commands_.push_back(std::move(command));
    }
  }

  std::string root_ = *platform::MakePrivateTempDir("handoff-bench-repo-");
  std::string home_ = *platform::MakePrivateTempDir("handoff-bench-home-");
  std::string log_dir_ = *platform::MakePrivateTempDir("handoff-bench-git-");
  std::vector<GitCommand> commands_;
};

// The one repository every benchmark here works on, built on first use.
const Scenario& BigRepository() {
  static const Scenario scenario;
  return scenario;
}

// The CPU time this process and its waited-for children have used so far.
double CpuSecondsSoFar() {
  rusage self{};
  rusage children{};
  ::getrusage(RUSAGE_SELF, &self);
  ::getrusage(RUSAGE_CHILDREN, &children);
  return Seconds(self) + Seconds(children);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Each iteration runs the floor and then tavrin, so both see the same machine load; the medians
// of the times and of the per-iteration ratios are reported.
void BM_HandoffAgainstGitFloor(benchmark::State& state) {
  const Scenario& scenario = BigRepository();
  std::vector<double> floor_ms;
  std::vector<double> tavrin_ms;
  std::vector<double> ratios;
  std::vector<double> cpu_ratios;
  long peak = 0;
  size_t diff_bytes = 0;
  for (auto _ : state) {
    const double floor_cpu_start = CpuSecondsSoFar();
    const auto floor_start = Clock::now();
    diff_bytes = scenario.RunFloor();
    const auto tavrin_start = Clock::now();
    const double floor_cpu = CpuSecondsSoFar() - floor_cpu_start;
    double tavrin_cpu = 0;
    peak = std::max(peak, scenario.RunTavrin(state, &tavrin_cpu));
    const auto end = Clock::now();
    const double floor = std::chrono::duration<double>(tavrin_start - floor_start).count();
    const double tavrin = std::chrono::duration<double>(end - tavrin_start).count();
    floor_ms.push_back(floor * 1e3);
    tavrin_ms.push_back(tavrin * 1e3);
    ratios.push_back(tavrin / floor);
    cpu_ratios.push_back(tavrin_cpu / floor_cpu);
    state.SetIterationTime(tavrin);
  }
  double load[1] = {0};
  ::getloadavg(load, 1);
  state.counters["floor_ms"] = Median(floor_ms);
  state.counters["tavrin_ms"] = Median(tavrin_ms);
  state.counters["time_ratio"] = Median(ratios);
  state.counters["cpu_ratio"] = Median(cpu_ratios);
  state.counters["load_1min"] = load[0];
  state.counters["diff_MB"] = static_cast<double>(diff_bytes) / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_diff"] = static_cast<double>(peak) / static_cast<double>(diff_bytes);
}
BENCHMARK(BM_HandoffAgainstGitFloor)
    ->UseManualTime()
    ->Iterations(11)
    ->Unit(benchmark::kMillisecond);

double ProcessCpuSeconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

term::Msg Key(const std::string& name) {
  return term::KeyMsg{name, name.size() == 1 ? name : std::string(), false, false};
}

// A 100 x 40 model on the scenario's repository, drawing in 256 colours, its steady clock moving
// a second per reading so that no line scroll counts as key repeat.
class PreviewModel {
 public:
  explicit PreviewModel(const std::string& root) : store_(session::New(root).value()), root_(root) {
    tui::ModelOptions options;
    options.profile = style::ColorProfile::kANSI256;
    options.steady = [this] { return now_ += std::chrono::seconds(1); };
    model_ = std::make_unique<tui::Model>(
        tui::NewModelWithConfig(store_, root_, config::Default(), std::move(options)));
    model_->Update(term::WindowSizeMsg{100, 40});
  }

  // What "h" on the session list sets off: the open session's handoff generated (git, the
  // generator), shown and drawn. Returns the document's size in bytes; the seconds the
  // generation took go to generation_seconds, the processor seconds of showing and drawing it
  // (the Update and the View after the generation) to show_cpu_seconds.
  size_t Open(double* generation_seconds = nullptr, double* show_cpu_seconds = nullptr) {
    const auto start = Clock::now();
    const term::Cmd generate = tui::generateHandoffCmd(
        std::make_shared<const session::Store>(store_), root_, config::Default());
    const auto* work = std::get_if<term::Cmd::Func>(generate.node());
    std::optional<term::Msg> generated = (*work)();
    if (generation_seconds != nullptr) {
      *generation_seconds = std::chrono::duration<double>(Clock::now() - start).count();
    }
    const double cpu_start = ProcessCpuSeconds();
    model_->Update(*generated);
    benchmark::DoNotOptimize(model_->View());
    if (show_cpu_seconds != nullptr) {
      *show_cpu_seconds = ProcessCpuSeconds() - cpu_start;
    }
    return model_->handoffPreview().Content().size();
  }

  // What the runtime does between messages once the first frame is drawn: the rest of the
  // document rendered, a slice per message. Returns the seconds it took.
  double Settle() {
    const auto start = Clock::now();
    while (model_->handoffPreview().HasIdleWork()) {
      model_->Update(term::App(tui::IdleWorkMsg{}));
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
  }

  // One key press: Update, then the frame drawn.
  void Press(const std::string& key) {
    model_->Update(Key(key));
    benchmark::DoNotOptimize(model_->View());
  }

 private:
  session::Store store_;
  std::string root_;
  term::TimePoint now_{};
  std::unique_ptr<tui::Model> model_;
};

// Each iteration: a child process opens the preview (timed inside it) and reports the time and
// the document's size through a pipe, then renders the rest of the document as the loop would
// between messages (timed too), so its peak memory, read from wait4, is that of the whole
// rendered preview. Then tavrin handoff.
void BM_PreviewFirstFrameAgainstHandoff(benchmark::State& state) {
  const Scenario& scenario = BigRepository();
  std::vector<double> preview_ms;
  std::vector<double> generation_ms;
  std::vector<double> rest_ms;
  std::vector<double> show_cpu_ms;
  std::vector<double> tavrin_ms;
  std::vector<double> ratios;
  long peak = 0;
  double document = 0;
  for (auto _ : state) {
    int fds[2];
    if (::pipe(fds) != 0) {
      state.SkipWithError("pipe failed");
      return;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      const auto start = Clock::now();
      PreviewModel preview(scenario.root());
      double generation = 0;
      double show_cpu = 0;
      const auto size = static_cast<double>(preview.Open(&generation, &show_cpu));
      const double first_frame = std::chrono::duration<double>(Clock::now() - start).count();
      const double rest = preview.Settle();
      const double report[5] = {first_frame, size, generation, rest, show_cpu};
      const bool written = ::write(fds[1], report, sizeof report) == sizeof report;
      ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    double report[5] = {0, 0, 0, 0, 0};
    const bool read_all = ::read(fds[0], report, sizeof report) == sizeof report;
    ::close(fds[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!read_all || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the preview child failed");
      return;
    }
    peak = std::max(peak, usage.ru_maxrss * 1024L);
    document = report[1];
    const auto tavrin_start = Clock::now();
    (void)scenario.RunTavrin(state);
    const double tavrin = std::chrono::duration<double>(Clock::now() - tavrin_start).count();
    preview_ms.push_back(report[0] * 1e3);
    generation_ms.push_back(report[2] * 1e3);
    rest_ms.push_back(report[3] * 1e3);
    show_cpu_ms.push_back(report[4] * 1e3);
    tavrin_ms.push_back(tavrin * 1e3);
    ratios.push_back(report[0] / tavrin);
    state.SetIterationTime(report[0]);
  }
  state.counters["preview_ms"] = Median(preview_ms);
  state.counters["generation_ms"] = Median(generation_ms);
  state.counters["rest_rendered_ms"] = Median(rest_ms);
  state.counters["show_cpu_ms"] = Median(show_cpu_ms);
  state.counters["tavrin_ms"] = Median(tavrin_ms);
  state.counters["time_ratio"] = Median(ratios);
  state.counters["document_MB"] = document / 1e6;
  state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["peak_per_document"] = static_cast<double>(peak) / document;
}
BENCHMARK(BM_PreviewFirstFrameAgainstHandoff)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The preview shown once and its document rendered whole, shared by the key benchmarks (they
// run after the child-process one, so its memory is not inherited there).
PreviewModel& ShownPreview() {
  static PreviewModel preview(BigRepository().root());
  static const size_t shown = preview.Open();
  static const double settled = preview.Settle();
  benchmark::DoNotOptimize(shown);
  benchmark::DoNotOptimize(settled);
  return preview;
}

// One key press per iteration, the diff cursor on a diff first: "down" scrolls a line, "]"
// moves the cursor to the next diff, "enter" folds and unfolds the diff under it in turn.
void BM_PreviewKey(benchmark::State& state, const char* key) {
  PreviewModel& preview = ShownPreview();
  preview.Press("]");
  for (auto _ : state) {
    preview.Press(key);
  }
}
BENCHMARK_CAPTURE(BM_PreviewKey, scroll_line, "down")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewKey, diff_cursor, "]")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PreviewKey, fold, "enter")->Unit(benchmark::kMillisecond);

// One character typed into the search prompt (its removal untimed): every body line searched.
void BM_PreviewSearchKeystroke(benchmark::State& state) {
  PreviewModel& preview = ShownPreview();
  preview.Press("/");
  preview.Press("l");
  preview.Press("o");
  preview.Press("r");
  for (auto _ : state) {
    preview.Press("e");
    state.PauseTiming();
    preview.Press("backspace");
    state.ResumeTiming();
  }
  preview.Press("esc");
}
BENCHMARK(BM_PreviewSearchKeystroke)->Unit(benchmark::kMillisecond);

}  // namespace
