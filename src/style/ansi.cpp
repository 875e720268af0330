#include "style/ansi.h"

#include <algorithm>

#include "base/strings.h"
#include "base/text_width.h"

namespace style {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';

bool IsSgr(std::string_view escape) {
  return escape.size() >= 3 && escape[1] == '[' && escape.back() == 'm' &&
         escape.substr(2, escape.size() - 3).find_first_not_of("0123456789;:") ==
             std::string_view::npos;
}

// The SGR parameters of an SGR sequence: what sits between "\33[" and "m".
std::string_view SgrParams(std::string_view escape) {
  return escape.substr(2, escape.size() - 3);
}

// An empty first parameter means 0 as well, so "\33[;1m" resets before it sets bold.
bool StartsWithReset(std::string_view params) {
  const std::string_view first = params.substr(0, params.find(';'));
  return first.find_first_not_of('0') == std::string_view::npos;
}

}  // namespace

bool IsSgrReset(std::string_view escape) {
  if (!IsSgr(escape)) {
    return false;
  }
  const std::string_view params = SgrParams(escape);
  return params.find(';') == std::string_view::npos && StartsWithReset(params);
}

void SgrState::Apply(std::string_view escape) {
  if (!IsSgr(escape)) {
    return;
  }
  const std::string_view params = SgrParams(escape);
  if (StartsWithReset(params)) {
    open_.clear();
    if (params.find(';') == std::string_view::npos) {
      return;
    }
  }
  // Replaying every sequence since the reset in order rebuilds exactly the same attributes,
  // without having to understand what each parameter means.
  open_.append(escape);
}

std::string_view FirstCluster(std::string_view plain) {
  const int total = base::DisplayWidth(plain);
  for (int cells = 0; cells <= total; ++cells) {
    const std::string_view head = base::CutToWidth(plain, cells);
    if (!head.empty()) {
      return head;
    }
  }
  return plain;
}

int BlockWidth(std::string_view block) {
  int widest = 0;
  for (const std::string_view line : base::Split(block, "\n")) {
    widest = std::max(widest, base::DisplayWidth(line));
  }
  return widest;
}

int BlockHeight(std::string_view block) {
  return static_cast<int>(std::count(block.begin(), block.end(), '\n')) + 1;
}

std::string Strip(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  ForEachSegment(
      text, [](std::string_view) {}, [&](std::string_view run) { out.append(run); });
  return out;
}

std::string Truncate(std::string_view text, int width) {
  width = std::max(width, 0);
  if (base::DisplayWidth(text) <= width) {
    return std::string(text);
  }
  std::string out;
  SgrState state;
  // Escapes wait here until a character after them is kept, so none is left dangling at the
  // cut with nothing to style.
  std::string pending;
  int used = 0;
  bool cut = false;
  ForEachSegment(
      text,
      [&](std::string_view escape) {
        if (!cut) {
          pending.append(escape);
        }
      },
      [&](std::string_view run) {
        if (cut) {
          return;
        }
        const std::string_view kept = base::CutToWidth(run, width - used);
        if (!kept.empty()) {
          ForEachSegment(
              pending, [&](std::string_view escape) { state.Apply(escape); },
              [](std::string_view) {});
          out.append(pending);
          pending.clear();
          out.append(kept);
          used += base::DisplayWidth(kept);
        }
        cut = kept.size() < run.size();
      });
  // Escapes after the cut are dropped with the text they styled, so a style still open at the
  // cut would otherwise run on into whatever is written next to the result.
  if (state.active()) {
    out.append(kReset);
  }
  return out;
}

std::string Cut(std::string_view line, int from, int to) {
  from = std::max(from, 0);
  std::string out;
  if (to <= from) {
    return out;
  }
  SgrState state;
  int pos = 0;
  bool started = false;
  // Output begins with whatever style the skipped part left on, so the cells look as they did.
  const auto start = [&] {
    if (!started) {
      out.append(state.open());
      started = true;
    }
  };
  ForEachSegment(
      line,
      [&](std::string_view escape) {
        if (pos >= to) {
          return;
        }
        // Before the first kept cell, SGR sequences only change the state that start() writes
        // out, so a style switched on and off again before any text costs nothing.
        if (started) {
          out.append(escape);
        }
        state.Apply(escape);
      },
      [&](std::string_view run) {
        if (pos >= to) {
          return;
        }
        if (pos < from) {
          const std::string_view skipped = base::CutToWidth(run, from - pos);
          pos += base::DisplayWidth(skipped);
          run.remove_prefix(skipped.size());
          if (pos < from && !run.empty()) {
            // A wide character straddles `from`: its half inside the range becomes a space.
            const std::string_view straddler = FirstCluster(run);
            const int end = pos + base::DisplayWidth(straddler);
            run.remove_prefix(straddler.size());
            start();
            out.append(static_cast<size_t>(std::max(std::min(end, to) - from, 0)), ' ');
            pos = end;
          }
        }
        if (pos < from || pos >= to || run.empty()) {
          return;
        }
        start();
        const std::string_view kept = base::CutToWidth(run, to - pos);
        out.append(kept);
        pos += base::DisplayWidth(kept);
        if (kept.size() < run.size()) {
          // The next character does not fit; a wide one split by `to` leaves a space behind.
          out.append(static_cast<size_t>(to - pos), ' ');
          pos = to;
        }
      });
  if (started && state.active()) {
    out.append(kReset);
  }
  return out;
}

}  // namespace style
