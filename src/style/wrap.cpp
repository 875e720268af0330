#include "style/wrap.h"

#include <algorithm>
#include <utility>

#include "base/text_width.h"
#include "style/ansi.h"

namespace style {

namespace {

// Greedy line filling over a stream of escapes, spaces and word pieces. Spaces and escapes seen
// between words wait in `pending_` until the next word shows whether it stays on this line.
class Wrapper {
 public:
  explicit Wrapper(int width) : width_(width) {}

  void Escape(std::string_view escape) { (in_word_ ? word_ : pending_).append(escape); }

  void Spaces(std::string_view spaces) {
    FlushWord();
    pending_.append(spaces);
    pending_width_ += static_cast<int>(spaces.size());
  }

  void WordPiece(std::string_view piece) {
    in_word_ = true;
    word_.append(piece);
    word_width_ += base::DisplayWidth(piece);
  }

  std::vector<std::string> Finish() && {
    FlushWord();
    // Trailing spaces are kept as far as they fit; a fixed-width block fills the rest anyway.
    ForEachSegment(
        pending_, [&](std::string_view escape) { Append(escape); },
        [&](std::string_view spaces) {
          Append(spaces.substr(0, static_cast<size_t>(std::max(width_ - line_width_, 0))));
        });
    lines_.push_back(std::move(line_));
    return std::move(lines_);
  }

 private:
  void FlushWord() {
    if (!in_word_) {
      return;
    }
    if (line_width_ + pending_width_ + word_width_ <= width_) {
      Append(pending_);
      Append(word_);
    } else {
      // The spaces vanish at the break, but the escapes among them still take effect.
      ForEachSegment(
          pending_, [&](std::string_view escape) { Append(escape); }, [](std::string_view) {});
      if (line_width_ > 0) {
        Break();
      }
      if (word_width_ <= width_) {
        Append(word_);
      } else {
        SplitWord();
      }
    }
    pending_.clear();
    pending_width_ = 0;
    word_.clear();
    word_width_ = 0;
    in_word_ = false;
  }

  // Spreads a word wider than a line over as many lines as it needs.
  void SplitWord() {
    ForEachSegment(
        word_, [&](std::string_view escape) { Append(escape); },
        [&](std::string_view run) {
          while (!run.empty()) {
            std::string_view piece = base::CutToWidth(run, width_ - line_width_);
            if (piece.empty()) {
              if (line_width_ > 0) {
                Break();
                continue;
              }
              // Not even one character fits an empty line: it gets the line to itself.
              piece = FirstCluster(run);
            }
            Append(piece);
            run.remove_prefix(piece.size());
            if (!run.empty()) {
              Break();
            }
          }
        });
  }

  void Append(std::string_view text) {
    line_.append(text);
    line_width_ += base::DisplayWidth(text);
    ForEachSegment(
        text, [&](std::string_view escape) { state_.Apply(escape); }, [](std::string_view) {});
  }

  // Each line carries its own style: a line drawn on its own must neither lose the style nor
  // leak it into what follows.
  void Break() {
    if (state_.active()) {
      line_.append(kReset);
    }
    lines_.push_back(std::move(line_));
    line_ = state_.open();
    line_width_ = 0;
  }

  const int width_;
  std::vector<std::string> lines_;
  std::string line_;
  int line_width_ = 0;
  SgrState state_;
  std::string pending_;
  int pending_width_ = 0;
  std::string word_;
  int word_width_ = 0;
  bool in_word_ = false;
};

}  // namespace

std::vector<std::string> WordWrap(std::string_view line, int width) {
  width = std::max(width, 1);
  if (base::DisplayWidth(line) <= width) {
    return {std::string(line)};
  }
  Wrapper wrapper(width);
  ForEachSegment(
      line, [&](std::string_view escape) { wrapper.Escape(escape); },
      [&](std::string_view run) {
        while (!run.empty()) {
          const size_t end = run[0] == ' ' ? run.find_first_not_of(' ') : run.find(' ');
          const std::string_view piece = run.substr(0, end);
          if (piece[0] == ' ') {
            wrapper.Spaces(piece);
          } else {
            wrapper.WordPiece(piece);
          }
          run.remove_prefix(piece.size());
        }
      });
  return std::move(wrapper).Finish();
}

}  // namespace style
