// Every todo operation loads and validates the whole file, and every change rewrites it under
// the data directory's lock with a flushed temp file; these benchmarks show both costs on a
// 10,000-item list, next to the pure decode and encode they contain. BM_Decode reads 1,000 and
// 10,000 items in three layouts: as tavrin writes them, in flow style, and as edited by hand.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <libfyaml.h>
#include <yaml.h>

#include <algorithm>
#include <chrono>

#include "platform/dirs.h"
#include "platform/files.h"
#include "todo/store.h"
#include "todo/todo_file.h"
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

enum Layout { kWritten, kFlow, kHandEdited };

// The items in another valid layout: one flow mapping per line, or keys in another order with
// quoted values and comments.
std::string Relayout(const std::vector<todo::Item>& items, Layout layout) {
  if (layout == kWritten) {
    return todo::EncodeTodoFile(items);
  }
  std::string out = "# todos\n";
  for (const todo::Item& item : items) {
    const std::string text = item.Text.find('\n') == std::string::npos
                                 ? item.Text
                                 : item.Text.substr(0, item.Text.find('\n'));
    const std::string created = base::FormatRFC3339(item.CreatedAt);
    const std::string updated = base::FormatRFC3339(item.UpdatedAt);
    const std::string completed =
        item.Completed ? ", completed_at: " + base::FormatRFC3339(*item.Completed) : "";
    if (layout == kFlow) {
      out += fmt::format(
          "- {{id: {}, text: \"{}\", status: {}, created_at: {}, updated_at: {}{}, session_id: {}, "
          "branch: {}}}\n",
          item.ID, text, item.Status.text(), created, updated, completed, item.SessionID,
          item.Branch);
    } else {
      out += fmt::format(
          "-   text: '{}'  # edited\n    \"id\": \"{}\"\n    status: \"{}\"\n    created_at: {}\n"
          "    updated_at: {}\n{}    branch: {}\n",
          text, item.ID, item.Status.text(), created, updated,
          item.Completed ? "    completed_at: " + base::FormatRFC3339(*item.Completed) + "\n" : "",
          item.Branch);
    }
  }
  return out;
}

// Each layout at 1,000 and 10,000 items. With --benchmark_repetitions the fastest run is
// reported too: on a shared machine it comes closest to the parse on a quiet core.
void InEveryLayout(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"layout", "items"})
      ->ArgsProduct({{kWritten, kFlow, kHandEdited}, {1'000, kItems}})
      ->Unit(benchmark::kMillisecond)
      ->ComputeStatistics("min", [](const std::vector<double>& runs) {
        return *std::min_element(runs.begin(), runs.end());
      });
}

void BM_Decode(benchmark::State& state) {
  const std::string text = Relayout(bench::MakeTodoItems(static_cast<int>(state.range(1))),
                                    static_cast<Layout>(state.range(0)));
  for (auto _ : state) {
    auto items = todo::DecodeTodoFile(text);
    if (!items) {
      state.SkipWithError(items.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(items->size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_Decode)->Apply(InEveryLayout);

// libyaml's event parser alone on the same text, every event read and dropped: what BM_Decode
// would cost at least if every text went through libyaml rather than the common shapes' reader.
void BM_EventsOnly(benchmark::State& state) {
  const std::string text = Relayout(bench::MakeTodoItems(static_cast<int>(state.range(1))),
                                    static_cast<Layout>(state.range(0)));
  for (auto _ : state) {
    yaml_parser_t parser;
    yaml_parser_initialize(&parser);
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()),
                                 text.size());
    yaml_event_t event;
    bool more = true;
    while (more && yaml_parser_parse(&parser, &event) != 0) {
      more = event.type != YAML_STREAM_END_EVENT;
      yaml_event_delete(&event);
    }
    yaml_parser_delete(&parser);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_EventsOnly)->Apply(InEveryLayout);

// The same with libfyaml's event parser, which builds a scalar's text only when asked for
// it: every scalar's text is asked for, as a reader of the file must.
void BM_FyEventsOnly(benchmark::State& state) {
  const std::string text = Relayout(bench::MakeTodoItems(static_cast<int>(state.range(1))),
                                    static_cast<Layout>(state.range(0)));
  fy_parse_cfg config{};
  config.flags = FYPCF_QUIET;
  for (auto _ : state) {
    fy_parser* parser = fy_parser_create(&config);
    fy_parser_set_string(parser, text.data(), text.size());
    size_t bytes = 0;
    while (fy_event* event = fy_parser_parse(parser)) {
      if (event->type == FYET_SCALAR) {
        size_t length = 0;
        benchmark::DoNotOptimize(fy_token_get_text(event->scalar.value, &length));
        bytes += length;
      }
      fy_parser_event_free(parser, event);
    }
    if (fy_parser_get_stream_error(parser)) {
      state.SkipWithError("libfyaml failed to parse the text");
    }
    fy_parser_destroy(parser);
    benchmark::DoNotOptimize(bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_FyEventsOnly)->Apply(InEveryLayout);

void BM_Encode(benchmark::State& state) {
  const std::vector<todo::Item> items = bench::MakeTodoItems(kItems);
  for (auto _ : state) {
    std::string text = todo::EncodeTodoFile(items);
    benchmark::DoNotOptimize(text.data());
  }
}
BENCHMARK(BM_Encode)->Unit(benchmark::kMillisecond);

}  // namespace
