#pragma once

// The console report of a UI benchmark, checking that every run whose name starts with a prefix
// (a key press: Update followed by View) stays within the budget of one frame, and comparing a
// load with the floor it measured beside it.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace bench {

inline constexpr double kFrameMs = 16.0;

class FrameBudgetReporter : public benchmark::ConsoleReporter {
 public:
  explicit FrameBudgetReporter(std::string prefix) : prefix_(std::move(prefix)) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string name = run.benchmark_name();
      if (name.rfind(prefix_, 0) != 0 || run.run_type != Run::RT_Iteration) {
        continue;
      }
      const double ms = run.GetAdjustedRealTime();
      if (ms >= kFrameMs) {
        missed_ = true;
        std::printf("  over budget: %s %.3f ms >= %.0f ms\n", name.c_str(), ms, kFrameMs);
      }
    }
  }
  bool missed() const { return missed_; }

 private:
  std::string prefix_;
  bool missed_ = false;
};

// Also keeps the time of the run named floor_run and its "floor_ms" counter, the floor measured
// in the same iterations, to compare them against a target ratio.
class FrameAndFloorReporter : public FrameBudgetReporter {
 public:
  FrameAndFloorReporter(std::string frame_prefix, std::string floor_run, double target)
      : FrameBudgetReporter(std::move(frame_prefix)),
        floor_run_(std::move(floor_run)),
        target_(target) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    FrameBudgetReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.benchmark_name().starts_with(floor_run_) && !run.error_occurred &&
          run.run_type == Run::RT_Iteration) {
        load_ms_ = run.GetAdjustedRealTime();
        floor_ms_ = run.counters.at("floor_ms");
      }
    }
  }

  // Prints what was loaded against its floor and the target; false when the target is missed.
  bool PrintFloorTarget(const std::string& what, const std::string& floor) const {
    if (floor_ms_ <= 0) {
      return true;
    }
    const double ratio = load_ms_ / floor_ms_;
    std::printf("%s: %.1f ms vs %s %.1f ms = %.2fx (target <= %.1fx)\n", what.c_str(), load_ms_,
                floor.c_str(), floor_ms_, ratio, target_);
    return ratio <= target_;
  }

 private:
  std::string floor_run_;
  double target_;
  double load_ms_ = 0;
  double floor_ms_ = 0;
};

// Runs the benchmarks with reporter: a missed floor target is reported, not an error (timings on
// a loaded machine are advice); a missed frame budget fails the run.
inline int RunFrameAndFloor(int argc, char** argv, FrameAndFloorReporter& reporter,
                            const std::string& what, const std::string& floor) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (!reporter.PrintFloorTarget(what, floor)) {
    std::printf("%s target missed\n", what.c_str());
  }
  if (reporter.missed()) {
    std::printf("frame budget missed\n");
    return 1;
  }
  return 0;
}

}  // namespace bench
