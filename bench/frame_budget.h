#pragma once

// The console report of a UI benchmark, checking that every run whose name starts with a prefix
// (a key press: Update followed by View) stays within the budget of one frame.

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

}  // namespace bench
