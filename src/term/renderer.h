#pragma once

// Turns successive views into the bytes that bring the screen from one to the next.

#include <string>
#include <string_view>
#include <vector>

namespace term {

// Keeps the last frame drawn and writes only the lines that changed. Pure: it returns bytes and
// never touches a terminal, so it can be tested and measured on its own.
//
// It assumes the screen modes Terminal sets: the alternate screen, a hidden cursor and autowrap
// off, so that a line wider than the screen is clipped by the terminal instead of wrapping.
class Renderer {
 public:
  // The size of the screen; a change makes the next frame a full repaint.
  void Resize(int width, int height);

  // Makes the next frame a full repaint (clear screen, or a terminal that was written over).
  void Invalidate() { full_repaint_ = true; }

  // The bytes that turn the screen showing the last frame into one showing view: view's lines
  // ("\n"-separated, a trailing "\r" ignored) from the top row down, lines past the screen's
  // height dropped. Empty when nothing changed.
  std::string Render(std::string_view view);

 private:
  int width_ = 0;
  int height_ = 0;
  bool full_repaint_ = true;
  std::string last_view_;
  std::vector<std::string> lines_;  // what each screen row shows
};

}  // namespace term
