// The terminal UI on a session of 10,000 events: Update followed by View for one key press,
// against the budget of one frame (16 ms), and the memory the running program holds.
//
// The key presses run on a model loaded in-process, its clocks fixed. The memory is that of the
// real binary, started in a pseudo-terminal on a repository holding the session, once it shows
// the session, next to the same binary on the no-session screen.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "base/time.h"
#include "frame_budget.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/events.h"
#include "session/store.h"
#include "term/msg.h"
#include "tui/active_session_screen.h"
#include "tui/model.h"

namespace {

using namespace std::chrono_literals;

constexpr int kEvents = 10'000;
constexpr std::string_view kTitle = "Bench session";

base::TimePoint At(std::string_view rfc3339) {
  return base::ParseRFC3339(rfc3339).value();
}

// A session body after its front matter: the start and kEvents notes and blockers of one to
// three lines, each heading a minute after the one before.
std::string Journal() {
  std::string body = fmt::format("\n## Start - 2025-03-14 09:00 UTC\n\n{}\n", kTitle);
  const base::TimePoint start = At("2025-03-14T09:00:00Z");
  for (int i = 0; i < kEvents; ++i) {
    const base::TimePoint t = start + std::chrono::minutes(i + 1);
    body += fmt::format("\n## {} - {} UTC\n\n", i % 5 == 4 ? "Blocker" : "Note",
                        base::FormatUTC(t, "%Y-%m-%d %H:%M"));
    body += fmt::format("Event {} changed the form handler so that errors reach the user.", i);
    for (int line = 0; line < i % 3; ++line) {
      body += fmt::format("\nA second thought, number {}, about the validation rules.", line);
    }
    body += "\n";
  }
  return body;
}

session::SessionRecord Record() {
  session::SessionRecord record;
  record.ID = "2025-03-14T090000Z";
  record.Author = "Bench Author";
  record.Email = "bench@example.com";
  record.Started = At("2025-03-14T09:00:00Z");
  record.Branch = "main";
  record.Status = "active";
  return record;
}

term::Msg Key(const std::string& name) {
  return term::KeyMsg{name, name.size() == 1 ? name : std::string(), false, false};
}

// A 120 x 40 model showing the session, its clocks fixed; steady advances by hand.
struct LoadedModel {
  explicit LoadedModel(const std::vector<session::SessionEvent>& events) {
    model.shared().wallClock = [] { return At("2025-03-14T12:00:00Z"); };
    model.shared().steadyClock = [this] { return steady; };
    model.Update(term::WindowSizeMsg{120, 40});
    model.Update(term::App(tui::ActiveSessionLoadedMsg{
        std::make_shared<const session::SessionRecord>(Record()), events, std::string(kTitle)}));
  }
  tui::Model model;
  term::TimePoint steady = term::TimePoint(1h);
};

const std::vector<session::SessionEvent>& Events() {
  static const std::vector<session::SessionEvent> events = session::ParseSessionEvents(Journal());
  return events;
}

// One key press: Update, then the View the runtime draws after it. The steady clock moves on by
// a frame each time, so key repeat never drops a line scroll.
void BM_KeyPress(benchmark::State& state, std::string key, std::string back) {
  LoadedModel loaded(Events());
  bool forward = true;
  for (auto _ : state) {
    loaded.steady += 17ms;
    loaded.model.Update(Key(forward || back.empty() ? key : back));
    benchmark::DoNotOptimize(loaded.model.View());
    forward = !forward;
  }
  state.counters["lines"] =
      static_cast<double>(loaded.model.activeSession().timeline().lines().size());
}
BENCHMARK_CAPTURE(BM_KeyPress, down_up, std::string("down"), std::string("up"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyPress, pgdown_pgup, std::string("pgdown"), std::string("pgup"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyPress, end_home, std::string("end"), std::string("home"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyPress, tab, std::string("tab"), std::string())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyPress, shift_tab, std::string("shift+tab"), std::string())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeyPress, d_n, std::string("d"), std::string("n"))
    ->Unit(benchmark::kMillisecond);

// One key press in the composer holding a 2,000-line text (a pasted log, say): typing a
// character and taking it back, each followed by the View the runtime draws.
void BM_KeyPressInComposer(benchmark::State& state) {
  LoadedModel loaded(Events());
  tui::Model& model = loaded.model;
  model.Update(Key("/"));
  for (const char* key : {"n", "o", "t", "e", " "}) {
    model.Update(Key(key));
  }
  std::string text;
  for (int i = 0; i < 2'000; ++i) {
    text += fmt::format("line {} of the pasted build log, with the error near its end\n", i);
  }
  model.Update(term::KeyMsg{"[paste]", text, false, true});
  bool forward = true;
  for (auto _ : state) {
    model.Update(forward ? Key("x") : Key("backspace"));
    benchmark::DoNotOptimize(model.View());
    forward = !forward;
  }
}
BENCHMARK(BM_KeyPressInComposer)->Unit(benchmark::kMillisecond);

// Not key presses, for scale: what happens when the session is (re)loaded or the window is
// resized, both of which redraw every card.
void BM_LoadSession(benchmark::State& state) {
  LoadedModel loaded(Events());
  const term::Msg msg = term::App(tui::ActiveSessionLoadedMsg{
      std::make_shared<const session::SessionRecord>(Record()), Events(), std::string(kTitle)});
  for (auto _ : state) {
    loaded.model.Update(msg);
    benchmark::DoNotOptimize(loaded.model.View());
  }
}
BENCHMARK(BM_LoadSession)->Unit(benchmark::kMillisecond);

void BM_Resize(benchmark::State& state) {
  LoadedModel loaded(Events());
  int width = 120;
  for (auto _ : state) {
    width = width == 120 ? 121 : 120;
    loaded.model.Update(term::WindowSizeMsg{width, 40});
    benchmark::DoNotOptimize(loaded.model.View());
  }
}
BENCHMARK(BM_Resize)->Unit(benchmark::kMillisecond);

// The memory of the real program: a repository with or without the session, the UI running in
// a 120 x 40 pseudo-terminal until it shows what it should, then "q".
struct Memory {
  long rss_kb = 0;
  long peak_kb = 0;
};

long StatusField(pid_t pid, const std::string& field) {
  std::ifstream status(fmt::format("/proc/{}/status", pid));
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field + ":", 0) == 0) {
      return std::stol(line.substr(field.size() + 1));
    }
  }
  return -1;
}

void MustRun(const std::vector<std::string>& argv, const std::string& dir) {
  platform::ProcessOptions options;
  options.cwd = dir;
  options.extra_env = {"GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null"};
  auto run = platform::RunCaptured(argv, options);
  if (!run || run->exit_code != 0) {
    std::fprintf(stderr, "fixture: %s failed\n", argv[0].c_str());
    std::abort();
  }
}

// Runs the UI in root until its output holds wait_for; its memory then. Aborts after 30 s.
Memory RunningUIMemory(const std::string& root, const std::string& home,
                       std::string_view wait_for) {
  winsize size{};
  size.ws_row = 40;
  size.ws_col = 120;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
  if (pid < 0) {
    std::perror("forkpty");
    std::abort();
  }
  if (pid == 0) {
    if (chdir(root.c_str()) != 0) {
      _exit(127);
    }
    setenv("HOME", home.c_str(), 1);
    setenv("TERM", "xterm-256color", 1);
    setenv("GIT_CONFIG_NOSYSTEM", "1", 1);
    setenv("GIT_CONFIG_GLOBAL", "/dev/null", 1);
    execl(TAVRIN_BINARY, TAVRIN_BINARY, static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  // Two refresh checks after the session shows: the memory of a UI at rest, not of start-up.
  std::chrono::steady_clock::time_point shown{};
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd fd{master, POLLIN, 0};
    if (poll(&fd, 1, 100) > 0) {
      char buffer[65536];
      const ssize_t n = read(master, buffer, sizeof(buffer));
      if (n <= 0) {
        break;
      }
      output.append(buffer, static_cast<size_t>(n));
    }
    if (shown == std::chrono::steady_clock::time_point{} &&
        output.find(wait_for) != std::string::npos) {
      shown = std::chrono::steady_clock::now();
    }
    if (shown != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() - shown > 2500ms) {
      break;
    }
  }
  if (shown == std::chrono::steady_clock::time_point{}) {
    std::fprintf(stderr, "the UI never showed %.*s\n", static_cast<int>(wait_for.size()),
                 wait_for.data());
    kill(pid, SIGKILL);
    std::abort();
  }
  Memory memory{StatusField(pid, "VmRSS"), StatusField(pid, "VmHWM")};
  (void)write(master, "q", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return memory;
}

void ReportMemory() {
  const std::string base = platform::MakePrivateTempDir("tavrin-tui-bench-").value();
  const std::string home = base + "/home";
  const std::string empty = base + "/empty";
  const std::string full = base + "/full";
  for (const std::string& dir : {home, empty, full}) {
    (void)platform::CreateDirectories(dir);
  }
  for (const std::string& repo : {empty, full}) {
    MustRun({"git", "init", "-q", "-b", "main"}, repo);
  }
  auto store = session::New(full).value();
  session::Session record = Record();
  if (!store.WriteSession(record, kTitle)) {
    std::abort();
  }
  // The store wrote the front matter and the start; the rest of the journal is appended as the
  // commands would have, one event after another.
  const std::string journal = Journal();
  std::ofstream(store.SessionsDir().value() + "/" + record.ID + ".md", std::ios::app)
      << journal.substr(journal.find("\n## Note"));

  const Memory idle = RunningUIMemory(empty, home, "No active session");
  const Memory loaded = RunningUIMemory(full, home, kTitle);
  std::printf(
      "\nrunning UI memory (VmRSS / peak VmHWM):\n"
      "  no session:           %6ld KiB / %6ld KiB\n"
      "  %d-event session:  %6ld KiB / %6ld KiB (+%ld KiB resident for the session)\n",
      idle.rss_kb, idle.peak_kb, kEvents, loaded.rss_kb, loaded.peak_kb,
      loaded.rss_kb - idle.rss_kb);
  (void)platform::RemoveAll(base);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  bench::FrameBudgetReporter reporter("BM_KeyPress");
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  ReportMemory();
  if (reporter.missed()) {
    std::printf("frame budget missed\n");
    return 1;
  }
  return 0;
}
