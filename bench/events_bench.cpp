// Every reader of a session parses its whole body and re-applies every correction, each of which
// looks back for the event it names. These benchmarks parse a body of 10,000 events, 1,000 of
// them corrections, against a floor of 10,000 events without corrections.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "session/corrections.h"
#include "session/events.h"
#include "session/heading.h"

namespace {

constexpr int kEvents = 10'000;
constexpr int kCorrections = 1'000;

enum class Targets {
  kNone,    // no corrections: every event is a note or a blocker
  kSpread,  // each correction targets a note chosen across everything before it
  kOldest,  // every correction targets one of the ten oldest notes: the longest way back, and
            // quoted texts that grow with each update
};

// A session body as the store writes it: one event a minute, so target headers repeat every
// day and corrections must tell same-minute notes apart by their text.
std::string MakeBody(Targets targets) {
  const base::TimePoint start = base::TimePoint(std::chrono::seconds(1'741'939'200));
  std::string body = "\n## Start\n\nBenchmark session\n";
  std::vector<session::SessionEvent> notes;
  const int corrections = targets == Targets::kNone ? 0 : kCorrections;
  const int every = kEvents / (corrections + 1);
  uint32_t random = 12345;
  int corrected = 0;
  for (int i = 1; i < kEvents; ++i) {
    const base::TimePoint at = start + std::chrono::minutes(i);
    const auto append = [&](std::string_view type, const std::string& text) {
      body += session::FormatEventHeading(type, at);
      body += '\n';
      body += session::EscapeEventHeadings(text);
      body += '\n';
    };
    if (corrections > 0 && i % every == 0 && corrected < corrections && !notes.empty()) {
      random = random * 1'103'515'245 + 12'345;
      const size_t pick = targets == Targets::kOldest ? random % 10 : random % notes.size();
      session::SessionEvent& target = notes[std::min(pick, notes.size() - 1)];
      const std::string text = fmt::format("{}\ncorrected at {}", target.Body, i);
      append("Edit", session::FormatEditBody("update", text, target));
      target.Body = text;
      ++corrected;
      continue;
    }
    const std::string_view type = i % 7 == 0 ? "Blocker" : "Note";
    const std::string text =
        fmt::format("Note {} of ordinary length, about a change in the parser.\nSecond line.", i);
    append(type, text);
    notes.push_back(session::SessionEvent{std::string(type), at, text});
  }
  return body;
}

void BM_ParseSessionEvents(benchmark::State& state) {
  const auto targets = static_cast<Targets>(state.range(0));
  const std::string body = MakeBody(targets);
  // Each correction appends one "corrected at" line to its note's current text, so the count
  // of those lines shows that every correction found its note.
  int applied = 0;
  for (const session::SessionEvent& event : session::ParseSessionEvents(body)) {
    for (size_t at = event.Body.find("corrected at"); at != std::string::npos;
         at = event.Body.find("corrected at", at + 1)) {
      ++applied;
    }
  }
  if (applied != (targets == Targets::kNone ? 0 : kCorrections)) {
    state.SkipWithError(fmt::format("{} corrections applied", applied).c_str());
    return;
  }
  for (auto _ : state) {
    std::vector<session::SessionEvent> events = session::ParseSessionEvents(body);
    benchmark::DoNotOptimize(events.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(body.size()));
}
BENCHMARK(BM_ParseSessionEvents)
    ->ArgName("targets")
    ->Arg(static_cast<int>(Targets::kNone))
    ->Arg(static_cast<int>(Targets::kSpread))
    ->Arg(static_cast<int>(Targets::kOldest))
    ->Unit(benchmark::kMillisecond);

}  // namespace
