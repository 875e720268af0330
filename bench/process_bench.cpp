// Whole-process timings of tavrin commands against a floor measured in the same run: the cost of
// starting a trivial program, which no command can beat.
#include <benchmark/benchmark.h>

#include "platform/process.h"

namespace {

void RunOrFail(benchmark::State& state, const std::vector<std::string>& argv) {
  for (auto _ : state) {
    auto run = platform::RunCaptured(argv);
    if (!run || run->exit_code != 0) {
      state.SkipWithError("the process failed");
      return;
    }
    benchmark::DoNotOptimize(run->out);
  }
}

void BM_FloorTrueProcess(benchmark::State& state) {
  RunOrFail(state, {"/bin/true"});
}
BENCHMARK(BM_FloorTrueProcess)->Unit(benchmark::kMicrosecond);

void BM_TavrinVersion(benchmark::State& state) {
  RunOrFail(state, {TAVRIN_BINARY, "--version"});
}
BENCHMARK(BM_TavrinVersion)->Unit(benchmark::kMicrosecond);

}  // namespace
