// FindActiveSession reads and parses every session file on each call; these benchmarks show how
// that cost grows with the number of closed sessions in a repository.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "platform/dirs.h"
#include "session/active.h"
#include "session/front_matter.h"
#include "session/store.h"

namespace {

// A repository root holding `closed` closed sessions and one active session, built once per size.
class SessionFixture {
 public:
  explicit SessionFixture(int closed) {
    root_ = platform::MakePrivateTempDir("tavrin-bench-").value();
    base::TimePoint now{};
    auto store = session::New(root_, [&now] { return now; }).value();
    for (int i = 0; i <= closed; ++i) {
      now = base::TimePoint(std::chrono::seconds(1'700'000'000 + i * 60));
      session::Session s{
          fmt::format("s{:06d}", i), "Bench Author", "bench@example.com", now, "main", "active"};
      (void)store.WriteSession(s, "Benchmark session\nwith a second line");
      (void)store.AppendEvent(s.ID, "Note", "A note of ordinary length, one line.");
      if (i < closed) {
        (void)store.CloseSession(s.ID);
      }
    }
    store_ = store;
  }
  ~SessionFixture() { (void)platform::RemoveAll(root_); }
  SessionFixture(const SessionFixture&) = delete;
  SessionFixture& operator=(const SessionFixture&) = delete;

  const session::Store& store() const { return store_; }

 private:
  std::string root_;
  session::Store store_;
};

void BM_FindActiveSession(benchmark::State& state) {
  const SessionFixture fixture(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto active = session::FindActiveSession(&fixture.store());
    if (!active) {
      state.SkipWithError(active.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(active->ID);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindActiveSession)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

// The front matter of one session file as tavrin writes it, decoded through the YAML reader:
// the part of FindActiveSession's cost per file that is not reading it.
void BM_DecodeFrontMatter(benchmark::State& state) {
  const std::string text = session::EncodeFrontMatter(
      session::Session{"2025-03-14T093015Z", "Bench Author", "bench@example.com",
                       base::TimePoint(std::chrono::seconds(1'700'000'000)), "main", "active"});
  for (auto _ : state) {
    auto decoded = session::DecodeFrontMatter(text);
    benchmark::DoNotOptimize(decoded.has_value());
  }
}
BENCHMARK(BM_DecodeFrontMatter);

}  // namespace
