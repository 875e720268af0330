#pragma once

#include <string>
#include <string_view>

namespace style {

// Where a block sits along one axis of a larger area.
enum class Align { kStart, kCenter, kEnd };

// block placed in a width x height area: every line filled with spaces to the width, and blank
// lines of that width added to reach the height; centring puts the odd cell or line after the
// block. Along an axis where the block is already as large as the area or larger, it is left as
// it is (nothing is cut).
std::string Place(int width, int height, Align horizontal, Align vertical, std::string_view block);

// background with foreground laid over it, the foreground's top-left cell at column x and row y
// (either may be negative). The foreground covers a rectangle of its block width; it is clipped
// to the background's rows and block width. Background lines are filled with spaces up to the
// foreground where they are shorter. Cells are exact: a wide character cut by an edge of the
// foreground shows as a space, and styles around the edges are re-opened and reset.
std::string PlaceOver(std::string_view background, std::string_view foreground, int x, int y);

}  // namespace style
