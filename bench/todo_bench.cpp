// Every todo operation loads and validates the whole file, and every change rewrites it under
// the data directory's lock with a flushed temp file; these benchmarks show both costs on a
// 10,000-item list, next to the pure decode and encode they contain.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

#include "platform/dirs.h"
#include "platform/files.h"
#include "todo/store.h"
#include "todo/todo_file.h"
#include "todo/todo_file_yaml.h"
#include "todo_items.h"

namespace {

constexpr int kItems = 10'000;

// A repository root whose todo file holds kItems items.
class TodoFixture {
 public:
  TodoFixture() : items_(bench::MakeTodoItems(kItems)) {
    root_ = platform::MakePrivateTempDir("tavrin-bench-").value();
    (void)platform::CreateDirectories(root_ + "/.tavrin");
    (void)platform::AtomicReplace(root_ + "/.tavrin/todos.md", todo::EncodeTodoFile(items_));
    store_ = todo::NewStore(root_).value();
  }
  ~TodoFixture() { (void)platform::RemoveAll(root_); }
  TodoFixture(const TodoFixture&) = delete;
  TodoFixture& operator=(const TodoFixture&) = delete;

  const todo::Store& store() const { return store_; }
  const std::vector<todo::Item>& items() const { return items_; }

 private:
  std::vector<todo::Item> items_;
  std::string root_;
  todo::Store store_;
};

void BM_Load(benchmark::State& state) {
  const TodoFixture fixture;
  for (auto _ : state) {
    auto items = fixture.store().Load();
    if (!items) {
      state.SkipWithError(items.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(items->size());
  }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

// One change: lock, load, edit one item, encode and atomically replace the file.
void BM_UpdateText(benchmark::State& state) {
  const TodoFixture fixture;
  const std::string id = fixture.items().front().ID;
  int round = 0;
  for (auto _ : state) {
    base::Status status = fixture.store().UpdateText(id, fmt::format("Edited text {}", ++round));
    if (!status) {
      state.SkipWithError(status.error().message().c_str());
      return;
    }
  }
}
BENCHMARK(BM_UpdateText)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state) {
  const std::string text = todo::EncodeTodoFile(bench::MakeTodoItems(kItems));
  for (auto _ : state) {
    auto items = todo::DecodeTodoFile(text);
    benchmark::DoNotOptimize(items.has_value());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode)->Unit(benchmark::kMillisecond);

// The yaml-cpp reader that hand-edited files still take, on the same text: the floor BM_Decode
// is compared with.
void BM_DecodeYamlCpp(benchmark::State& state) {
  const std::string text = todo::EncodeTodoFile(bench::MakeTodoItems(kItems));
  for (auto _ : state) {
    auto items = todo::DecodeTodoFileYaml(text);
    benchmark::DoNotOptimize(items.has_value());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeYamlCpp)->Unit(benchmark::kMillisecond);

void BM_Encode(benchmark::State& state) {
  const std::vector<todo::Item> items = bench::MakeTodoItems(kItems);
  for (auto _ : state) {
    std::string text = todo::EncodeTodoFile(items);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

}  // namespace
