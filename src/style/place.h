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

}  // namespace style
