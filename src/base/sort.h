#pragma once

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <utility>
#include <vector>

namespace base {

// Sorts items stably by before, moving each item at most once. The positions are sorted rather
// than the items, which may be large to move, and each item is then moved into its place cycle
// by cycle within the vector: a second vector of thousands of items, or the half-size buffer of
// std::stable_sort, would cost more in fresh memory than the moves do.
template <typename T, typename Before>
void StableSortMovingOnce(std::vector<T>& items, Before before) {
  if (std::is_sorted(items.begin(), items.end(), before)) {
    return;
  }
  std::vector<std::size_t> order(items.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return before(items[a], items[b]); });
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (order[start] == start) {
      continue;
    }
    // Place `start` takes the item at order[start], whose place takes the item at its order, and
    // so on round the cycle back to `start`; each place visited is marked done.
    T first = std::move(items[start]);
    std::size_t place = start;
    while (order[place] != start) {
      const std::size_t from = order[place];
      items[place] = std::move(items[from]);
      order[place] = place;
      place = from;
    }
    items[place] = std::move(first);
    order[place] = place;
  }
}

}  // namespace base
