#pragma once

// The todo list the benchmarks run on.

#include <fmt/format.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "todo/todo.h"

namespace bench {

// Items of ordinary length, a tenth done and a tenth with a second line, spread over sessions.
inline std::vector<todo::Item> MakeTodoItems(int count) {
  std::vector<todo::Item> items;
  const base::TimePoint start{std::chrono::seconds(1'700'000'000)};
  for (int i = 0; i < count; ++i) {
    todo::Item item;
    item.ID = fmt::format("{:016x}", 0x9e3779b97f4a7c15ULL * static_cast<uint64_t>(i + 1));
    item.Text = fmt::format("Follow up on the review comment number {} about error handling", i);
    if (i % 10 == 3) {
      item.Text += "\nwith a second line of detail";
    }
    item.Status = i % 10 == 7 ? todo::Status::Done() : todo::Status::Open();
    item.CreatedAt = start + std::chrono::milliseconds(1'234'567LL * i);
    item.UpdatedAt = item.CreatedAt;
    if (item.IsDone()) {
      item.Completed = item.CreatedAt + std::chrono::hours(1);
      item.UpdatedAt = *item.Completed;
    }
    item.SessionID = fmt::format("session-{}", i / 50);
    item.Branch = "main";
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace bench
