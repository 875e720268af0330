#pragma once

// The scroll position of a body of content lines shown a few rows at a time.

namespace widgets {

// The lines from start to end (excluded).
struct LineRange {
  int start = 0;
  int end = 0;

  bool operator==(const LineRange&) const = default;
};

// Which of N content lines an area of H rows shows, as the offset of its first line. Setting
// the content or the height leaves the offset alone, so the owner decides when to Clamp (a body
// that shrinks for a moment while it reloads keeps its place); every other change clamps.
class Viewport {
 public:
  void SetContentLines(int lines) { content_lines_ = lines; }
  void SetHeight(int height) { height_ = height; }
  // The number of content lines.
  int ContentLines() const { return content_lines_; }
  // The rows shown.
  int Height() const { return height_; }
  // The first line shown.
  int Offset() const { return offset_; }

  // Sets the first line shown, clamped.
  void SetOffset(int offset);
  // The largest offset: the one that shows the last page, 0 when everything fits.
  int MaxOffset() const;
  // Brings the offset into 0..MaxOffset().
  void Clamp();
  // Scrolls by lines (negative is up), clamped.
  void ScrollBy(int lines);
  // The lines a page moves by: the height, at least 1.
  int PageSize() const;
  void PageUp() { ScrollBy(-PageSize()); }
  void PageDown() { ScrollBy(PageSize()); }
  void Top() { offset_ = 0; }
  void Bottom() { offset_ = MaxOffset(); }
  // Scrolls as little as needed for line to be shown, clamped.
  void EnsureVisible(int line);
  // The lines shown: from the offset (limited to the content) for the height, at most to the
  // last line; every line from the offset on when the height is below 1; {0, 0} with no content.
  LineRange VisibleRange() const;

 private:
  int content_lines_ = 0;
  int height_ = 0;
  int offset_ = 0;
};

}  // namespace widgets
