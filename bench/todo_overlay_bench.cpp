// The terminal UI's todo overlay on a list of 10,000 todos.
//
// A key in the overlay: Update followed by View, against the budget of one frame (16 ms); the run
// fails when a key misses it. Opening the overlay: "/todo", its listing command run as the loop's
// worker runs it, the listing applied by Update and the first View, against a floor measured in
// the same iteration: `tavrin todo list` printing the same file. The target for opening is 1.3x
// the floor; missing it is reported, not an error (timings on a loaded machine are advice).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame_budget.h"
#include "must_run.h"
#include "platform/dirs.h"
#include "platform/files.h"
#include "platform/process.h"
#include "session/store.h"
#include "term/msg.h"
#include "todo/todo_file.h"
#include "todo_items.h"
#include "tui/model.h"

namespace {

using Seconds = std::chrono::duration<double>;

constexpr int kTodos = 10'000;
constexpr double kOpenFloorRatio = 1.3;

// A repository holding kTodos todos and a home directory without a configuration; removed at
// exit.
class TodoRepo {
 public:
  TodoRepo() {
    base_ = platform::MakePrivateTempDir("tavrin-todo-overlay-bench-").value();
    const std::string home = base_ + "/home";
    root_ = base_ + "/repo";
    (void)platform::CreateDirectories(home);
    (void)platform::CreateDirectories(root_ + "/.tavrin");
    options_.inherit_env = false;
    options_.cwd = root_;
    options_.extra_env = {"HOME=" + home, "PATH=" + platform::GetEnv("PATH"), "LANG=C.UTF-8",
                          "GIT_CONFIG_NOSYSTEM=1", "GIT_CONFIG_GLOBAL=/dev/null"};
    bench::MustRun({"git", "init", "-q", "-b", "main"}, options_);
    (void)platform::AtomicReplace(root_ + "/.tavrin/todos.md",
                                  todo::EncodeTodoFile(bench::MakeTodoItems(kTodos)));
    store_ = session::New(root_).value();
  }
  ~TodoRepo() { (void)platform::RemoveAll(base_); }
  TodoRepo(const TodoRepo&) = delete;
  TodoRepo& operator=(const TodoRepo&) = delete;

  const std::string& root() const { return root_; }
  const session::Store& store() const { return store_; }
  const platform::ProcessOptions& options() const { return options_; }

 private:
  std::string base_;
  std::string root_;
  platform::ProcessOptions options_;
  session::Store store_;
};

const TodoRepo& TheRepo() {
  static const TodoRepo repo;
  return repo;
}

term::Msg Key(const std::string& name) {
  return term::KeyMsg{name, name.size() == 1 ? name : std::string(), false, false};
}

// Opens the overlay as "/todo" does, with the listing delivered as the worker delivers it, and
// draws the first frame with the list.
void OpenTodos(tui::Model& model) {
  const term::Cmd load = model.handleCommand("/todo");
  model.Update(std::get<term::Cmd::Func>(*load.node())().value());
  benchmark::DoNotOptimize(model.View());
}

// A 120 x 40 model with the overlay open on every todo.
tui::Model OpenModel() {
  const TodoRepo& repo = TheRepo();
  tui::Model model = tui::NewModelWithConfig(repo.store(), repo.root(), config::Default());
  model.Update(term::WindowSizeMsg{120, 40});
  OpenTodos(model);
  return model;
}

// One key in the overlay, then the View drawn after it. The selection walks down and back up
// across a screen's worth of rows in the middle of the list, so the list scrolls both ways.
void BM_TodoKey(benchmark::State& state) {
  tui::Model model = OpenModel();
  for (int i = 0; i < kTodos / 2; ++i) {
    model.Update(Key("down"));
  }
  std::vector<std::string> keys(30, "down");
  keys.insert(keys.end(), 30, "up");
  size_t next = 0;
  for (auto _ : state) {
    model.Update(Key(keys[next]));
    benchmark::DoNotOptimize(model.View());
    next = (next + 1) % keys.size();
  }
}
BENCHMARK(BM_TodoKey)->Unit(benchmark::kMillisecond);

// Each iteration runs `tavrin todo list` (the floor), then opens the overlay; both read the same
// file with the same file cache. The overlay is closed again untimed.
void BM_OpenTodos(benchmark::State& state) {
  const TodoRepo& repo = TheRepo();
  tui::Model model = OpenModel();
  model.Update(Key("q"));
  double floor_total = 0;
  double open_total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    bench::MustRun({TAVRIN_BINARY, "todo", "list"}, repo.options());
    const auto floor_done = std::chrono::steady_clock::now();
    OpenTodos(model);
    const auto open_done = std::chrono::steady_clock::now();
    model.Update(Key("q"));
    floor_total += Seconds(floor_done - start).count();
    open_total += Seconds(open_done - floor_done).count();
    state.SetIterationTime(Seconds(open_done - floor_done).count());
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_ms"] = floor_total / n * 1e3;
  state.counters["ratio"] = open_total / floor_total;
}
BENCHMARK(BM_OpenTodos)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::FrameAndFloorReporter reporter("BM_TodoKey", "BM_OpenTodos", kOpenFloorRatio);
  return bench::RunFrameAndFloor(argc, argv, reporter,
                                 "todo overlay open over " + std::to_string(kTodos) + " todos",
                                 "`tavrin todo list`");
}
