#pragma once

// The selected and the hovered row of a list; the owner draws the rows.

namespace widgets {

// What stepping past either end of the list does.
enum class Wrap { kWrap, kStop };

// The index of the selected row among count rows, and of the row under the mouse; -1 for none.
class SelectableList {
 public:
  // Changes the number of rows. The selection stays as it is (ClampSelection brings it back
  // into range when the owner wants); a hover past the new end is dropped, since it only lasts
  // until the mouse moves.
  void SetCount(int count);
  // The number of rows.
  int Count() const { return count_; }

  // The selected row, -1 for none.
  int Selected() const { return selected_; }
  // Selects row index; an index outside the rows selects none.
  void Select(int index);
  void ClearSelection() { selected_ = -1; }
  // Selects the next row: the first when none is selected; past the last, the first with kWrap
  // and the last again with kStop. None when there are no rows.
  void Next(Wrap wrap);
  // Selects the previous row: the last when none is selected; before the first, the last with
  // kWrap and the first again with kStop. None when there are no rows.
  void Prev(Wrap wrap);
  // Moves a selection past the end onto the last row; none when there are no rows.
  void ClampSelection();

  // The row under the mouse, -1 for none.
  int Hover() const { return hover_; }
  // Sets the row under the mouse; an index outside the rows sets none.
  void SetHover(int index);

 private:
  // index when it is one of the rows, else -1.
  int InRange(int index) const;

  int count_ = 0;
  int selected_ = -1;
  int hover_ = -1;
};

}  // namespace widgets
