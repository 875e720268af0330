/*
 * Wires a store to clock and ID lambdas that read the fixture's own now_ and ids_, so a test
 * queues IDs before it adds and can predict the timestamps it gets. The helpers turn a failed
 * result into a recorded test failure and an empty value, which lets the test body work with plain
 * items and lists.
 */
#pragma once

// Test-only: a todo store in a fresh directory with a stepping clock and scripted IDs.

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <string>

#include "testing/temp_dir.h"
#include "todo/store.h"

namespace todo {

// 2025-03-14T09:30:15Z.
inline const base::TimePoint kStoreT0{std::chrono::seconds(1'741'944'615)};

class TodoStoreTest : public ::testing::Test {
 protected:
  TodoStoreTest() {
    auto store = NewStore(
        dir_.path(),
        [this] {
          // The reading is taken before the step: the first is kStoreT0, the second 500 ms later,
          // so two changes in a row get different times.
          const base::TimePoint reading = now_;
          now_ += std::chrono::milliseconds(500);
          return reading;
        },
        [this]() -> base::Result<std::string> {
          if (ids_.empty()) {
            return base::Error("no scripted id left");
          }
          std::string id = ids_.front();
          ids_.pop_front();
          return id;
        });
    if (!store) {
      ADD_FAILURE() << store.error().message();
      return;
    }
    store_ = *store;
  }

  std::string DataDir() const { return dir_.Join(".tavrin"); }
  std::string TodoPath() const { return dir_.Join(".tavrin/todos.md"); }
  std::string ReadTodoFile() const { return testsupport::ReadFileOrFail(TodoPath()); }
  void WriteTodoFile(const std::string& content) const {
    dir_.WriteFile(".tavrin/todos.md", content);
  }

  // Adds an open item with the next scripted ID, failing the test when the store refuses.
  Item AddItem(const std::string& id, const std::string& text, const std::string& session = "",
               const std::string& branch = "") {
    // Goes to the back of the queue, so IDs a test left over from earlier steps are handed out
    // first.
    ids_.push_back(id);
    base::Result<Item> item = store_.Add(text, session, branch);
    if (!item) {
      ADD_FAILURE() << item.error().message();
      return {};
    }
    return *item;
  }

  std::vector<Item> LoadOrFail() const {
    base::Result<std::vector<Item>> items = store_.Load();
    if (!items) {
      ADD_FAILURE() << items.error().message();
      return {};
    }
    return *items;
  }

  // Declared before store_, so the directory is destroyed after the store.
  testsupport::TempDir dir_;
  base::TimePoint now_ = kStoreT0;
  std::deque<std::string> ids_;
  Store store_;
};

}  // namespace todo
