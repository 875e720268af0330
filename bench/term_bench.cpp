// The renderer's cost from a view to the bytes written: a full frame of a 200×60 screen of
// styled text (first frame, resize, clear screen) and the frame after a one-line change (typing,
// a blinking cursor, a ticking status line).
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "term/renderer.h"

namespace {

constexpr int kWidth = 200;
constexpr int kHeight = 60;

// One screen row as a styled view draws it: runs of words in 24-bit colours on a background,
// some bold, some reversed, each closed with a reset and followed by a "│" separator, filling
// the full width.
std::string StyledLine(int row, std::string_view marker) {
  std::string line;
  int cells = 0;
  for (int run = 0; cells < kWidth; ++run) {
    const std::string text =
        fmt::format("{}{:03d}.{:02d} ", run == 0 ? marker : std::string_view("word"), row, run);
    const int take = std::min(static_cast<int>(text.size()), kWidth - cells);
    const std::string_view attribute = run % 3 == 0 ? "1;" : (run % 5 == 0 ? "7;" : "");
    line += fmt::format("\x1b[{}38;2;{};{};{};48;2;30;30;46m", attribute, 100 + run * 7 % 155,
                        200 - row * 3 % 100, 120 + (row + run) % 100);
    line.append(text, 0, static_cast<size_t>(take));
    line += "\x1b[0m";
    cells += take;
    if (cells < kWidth) {
      line += "\u2502";
      ++cells;
    }
  }
  return line;
}

std::string StyledView(int changed_row, std::string_view marker) {
  std::string view;
  for (int row = 0; row < kHeight; ++row) {
    if (row > 0) {
      view += '\n';
    }
    view += StyledLine(row, row == changed_row ? marker : "word");
  }
  return view;
}

void BM_FullFrame(benchmark::State& state) {
  const std::string view = StyledView(-1, "");
  term::Renderer renderer;
  renderer.Resize(kWidth, kHeight);
  size_t bytes = 0;
  for (auto _ : state) {
    renderer.Invalidate();
    const std::string out = renderer.Render(view);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["view_bytes"] = static_cast<double>(view.size());
  state.counters["frame_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullFrame)->Unit(benchmark::kMicrosecond);

void BM_OneLineChange(benchmark::State& state) {
  const std::string views[] = {StyledView(30, "edit"), StyledView(30, "EDIT")};
  term::Renderer renderer;
  renderer.Resize(kWidth, kHeight);
  (void)renderer.Render(views[1]);
  size_t bytes = 0;
  int i = 0;
  for (auto _ : state) {
    const std::string out = renderer.Render(views[i]);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
    i = 1 - i;
  }
  state.counters["frame_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OneLineChange)->Unit(benchmark::kMicrosecond);

void BM_UnchangedFrame(benchmark::State& state) {
  const std::string view = StyledView(-1, "");
  term::Renderer renderer;
  renderer.Resize(kWidth, kHeight);
  (void)renderer.Render(view);
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.Render(view).size());
  }
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
