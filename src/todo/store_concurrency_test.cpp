#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "testing/temp_dir.h"
#include "todo/store.h"

namespace todo {
namespace {

constexpr int kProcesses = 16;
constexpr int kAddsPerProcess = 25;

// Runs in a forked child: waits until the parent opens the gate, then adds its todos. Exits
// without returning so that the child never runs the test framework's teardown.
[[noreturn]] void AddTodosInChild(const std::string& root, int gate, int child) {
  char go = 0;
  const bool opened = ::read(gate, &go, 1) == 0;
  base::Result<Store> store = NewStore(root);
  int failures = opened && store ? 0 : 1;
  for (int i = 0; i < kAddsPerProcess && failures == 0; ++i) {
    const std::string text = "child " + std::to_string(child) + " todo " + std::to_string(i);
    if (!store->Add(text, "s" + std::to_string(child), "main")) {
      ++failures;
    }
  }
  ::_exit(failures == 0 ? 0 : 1);
}

TEST(TodoStoreConcurrency, ConcurrentAddsFromManyProcessesAreAllKept) {
  testsupport::TempDir dir;
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int child = 0; child < kProcesses; ++child) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      AddTodosInChild(dir.path(), gate[0], child);
    }
    children.push_back(pid);
  }
  // Closing the write end lets every child's read return at once.
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << pid;
  }

  base::Result<Store> store = NewStore(dir.path());
  ASSERT_TRUE(store) << store.error().message();
  base::Result<std::vector<Item>> items = store->Load();
  ASSERT_TRUE(items) << items.error().message();
  EXPECT_EQ(items->size(), static_cast<size_t>(kProcesses * kAddsPerProcess));
  std::set<std::string> ids;
  std::set<std::string> texts;
  for (const Item& item : *items) {
    ids.insert(item.ID);
    texts.insert(item.Text);
  }
  EXPECT_EQ(ids.size(), items->size());
  EXPECT_EQ(texts.size(), items->size());
}

}  // namespace
}  // namespace todo
