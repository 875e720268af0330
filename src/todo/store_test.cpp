#include "todo/store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "todo/store_fixture.h"

namespace todo {
namespace {

namespace fs = std::filesystem;

TEST_F(TodoStoreTest, LoadWithoutAFileIsEmptyAndCreatesNothing) {
  EXPECT_TRUE(LoadOrFail().empty());
  base::Result<std::vector<Item>> listed = store_.List(AllFilter());
  ASSERT_TRUE(listed) << listed.error().message();
  EXPECT_TRUE(listed->empty());
  EXPECT_FALSE(fs::exists(DataDir()));
}

TEST_F(TodoStoreTest, WritesTheKnownFileByteForByte) {
  // The blanks around the text, session and branch are there to be trimmed before the item is
  // stored.
  const Item first = AddItem("0123456789abcdef", "  Write the tests \n", " s-42 ", " main ");
  EXPECT_EQ(first.Text, "Write the tests");
  EXPECT_EQ(first.CreatedAt, first.UpdatedAt);
  EXPECT_EQ(first.SessionID, "s-42");
  // A text with line breaks takes the literal block form. Only the outer ends of a text are
  // trimmed, so the blank line and the inner indent have to survive.
  AddItem("c0ffee", "Line one\n\n  indented\nlast");
  ASSERT_TRUE(store_.Complete("c0ffee"));

  // The clock steps half a second per reading: the adds get :15 and :15.5, and completing gets
  // :16. The line "  indented" shows six spaces, four from the block and two of its own, while the
  // blank line gets none. The second item has no session or branch, so those keys are left out.
  EXPECT_EQ(ReadTodoFile(),
            "- id: 0123456789abcdef\n"
            "  text: Write the tests\n"
            "  status: open\n"
            "  created_at: 2025-03-14T09:30:15Z\n"
            "  updated_at: 2025-03-14T09:30:15Z\n"
            "  session_id: s-42\n"
            "  branch: main\n"
            "- id: c0ffee\n"
            "  text: |-\n"
            "    Line one\n"
            "\n"
            "      indented\n"
            "    last\n"
            "  status: done\n"
            "  created_at: 2025-03-14T09:30:15.5Z\n"
            "  updated_at: 2025-03-14T09:30:16Z\n"
            "  completed_at: 2025-03-14T09:30:16Z\n");
}

TEST_F(TodoStoreTest, LoadOrdersByCreationTimeThenID) {
  // Item z was created at 10:30 in a +01:00 zone, which is 09:30 UTC and ties with a, so the ID
  // decides and a comes first. Comparing the times as text would wrongly put z after b.
  WriteTodoFile(
      "- {id: b, text: later, status: open, created_at: 2025-03-14T09:31:00Z}\n"
      "- {id: z, text: same, status: open, created_at: 2025-03-14T10:30:00+01:00}\n"
      "- {id: a, text: same, status: open, created_at: 2025-03-14T09:30:00Z}\n");
  std::vector<std::string> ids;
  for (const Item& item : LoadOrFail()) {
    ids.push_back(item.ID);
  }
  EXPECT_EQ(ids, (std::vector<std::string>{"a", "z", "b"}));
}

TEST_F(TodoStoreTest, LoadSortsEveryOrderOfAFile) {
  // Every order of five items: fixed points and cycles of every length the sort moves round.
  std::vector<int> minutes = {0, 1, 2, 3, 4};
  // The minutes start in ascending order and next_permutation returns false once it wraps round to
  // that order, so the body runs for 5! = 120 files.
  do {
    std::string file;
    for (const int minute : minutes) {
      // Doubled braces are fmt's escape for literal ones. The minute is used twice, so 3 gives ID
      // i3 created at 09:33, and the expected order can be read off the IDs.
      file += fmt::format(
          "- {{id: i{0}, text: t, status: open, created_at: 2025-03-14T09:3{0}:00Z}}\n", minute);
    }
    WriteTodoFile(file);
    std::vector<std::string> ids;
    for (const Item& item : LoadOrFail()) {
      ids.push_back(item.ID);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"i0", "i1", "i2", "i3", "i4"})) << file;
  } while (std::next_permutation(minutes.begin(), minutes.end()));
}

TEST_F(TodoStoreTest, ADamagedFileFailsEveryOperationAndIsLeftAlone) {
  // Only the second item is bad. Messages count items from zero, so it is reported as item 1.
  const std::string damaged =
      "- {id: a, text: fine, status: open, created_at: 2025-03-14T09:30:00Z}\n"
      "- {id: b, text: odd, status: closed, created_at: 2025-03-14T09:30:00Z}\n";
  WriteTodoFile(damaged);
  const std::string message =
      "todo.Store.Load: item 1: todo \"b\": status \"closed\" is not recognized";
  base::Result<std::vector<Item>> loaded = store_.Load();
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().message(), message);
  // With an ID queued, a failing Add can only be blamed on the damaged file, not on an exhausted
  // script.
  ids_.push_back("c");
  EXPECT_EQ(store_.Add("new", "", "").error().message(), message);
  // Item a is itself valid, yet changing it is refused: a rewrite has to encode the whole list,
  // and item b could not be carried over.
  EXPECT_EQ(store_.Complete("a").error().message(), message);
  EXPECT_EQ(store_.Delete("a").error().message(), message);
  EXPECT_EQ(store_.PruneCompleted().error().message(), message);
  EXPECT_EQ(ReadTodoFile(), damaged);

  // Well-formed YAML is not enough, because the top level has to be a list and this is a mapping.
  WriteTodoFile("id: a\n");
  EXPECT_EQ(store_.Load().error().message(),
            "todo.Store.Load: parse: expected a list of todo items");

  // A directory in the file's place makes the read itself fail. The system's error code must still
  // be found behind the added message prefix.
  ASSERT_TRUE(fs::remove(TodoPath()));
  ASSERT_TRUE(fs::create_directory(TodoPath()));
  loaded = store_.Load();
  ASSERT_FALSE(loaded);
  EXPECT_TRUE(loaded.error().message().starts_with("todo.Store.Load: read file: "))
      << loaded.error().message();
  EXPECT_TRUE(base::HasCode(loaded.error(), std::errc::is_a_directory));
}

// A prepared add changes nothing until committed: dropped, it leaves the file as it was, no temp
// file beside it and the lock free; committed, the item is stored with the time it was given.
TEST_F(TodoStoreTest, APreparedAddTakesEffectOnlyWhenCommitted) {
  AddItem("a", "first");
  const std::string before = ReadTodoFile();
  // An hour past the start is far from what the stepping clock would give, so a stored time equal
  // to it can only come from the argument.
  const base::TimePoint given = kStoreT0 + std::chrono::hours(1);
  const auto prepare = [&](const std::string& id) {
    ids_.push_back(id);
    return store_.PrepareAdd("  second ", "s-1", "main", given);
  };
  {
    // The inner block ends the pending add's life without a Commit, which is what drops it.
    base::Result<PendingAdd> dropped = prepare("b");
    ASSERT_TRUE(dropped) << dropped.error().message();
    // This is checked while the add is still pending, and again after the block, so neither
    // preparing nor dropping may touch the file.
    EXPECT_EQ(ReadTodoFile(), before);
  }
  EXPECT_EQ(ReadTodoFile(), before);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(DataDir())) {
    names.push_back(entry.path().filename().string());
  }
  // A temp file left behind by the dropped add would show up here as a second name.
  EXPECT_EQ(names, std::vector<std::string>{"todos.md"});

  // Preparing again also shows that the dropped add gave up its lock.
  base::Result<PendingAdd> kept = prepare("c");
  ASSERT_TRUE(kept) << kept.error().message();
  base::Result<Item> added = kept->Commit();
  ASSERT_TRUE(added) << added.error().message();
  EXPECT_EQ(added->Text, "second");
  EXPECT_EQ(added->CreatedAt, given);
  EXPECT_EQ(added->SessionID, "s-1");
  const std::vector<Item> items = LoadOrFail();
  ASSERT_EQ(items.size(), 2u);
  // The whole item is compared, so what Commit returned must equal what a fresh load reads, times
  // included.
  EXPECT_EQ(items[1], *added);
  // The lock went with the prepared change.
  AddItem("d", "third");
}

// However the file is laid out, a prepared add writes what an add would: the list as the store
// writes it with the new item last, under the first scripted ID no item has; nothing but the
// todo file is left beside it, and a file that does not load is left as it was.
TEST_F(TodoStoreTest, APreparedAddWritesTheListAsAnAddWould) {
  // Created and updated are both the start time, 09:30:15Z, to agree with the layout written by
  // hand below.
  const Item first{"a", "first", Status::Open(), kStoreT0, kStoreT0, {}, "", ""};
  const std::string canonical = EncodeTodoFile({first});
  // Long lists are read in halves side by side.
  std::vector<Item> many;
  // IDs run from m0000 to m0999, one second apart. The zero padding keeps the ID order and the
  // time order the same.
  for (int i = 0; i < 1000; ++i) {
    const base::TimePoint at = kStoreT0 + std::chrono::seconds(i);
    many.push_back(Item{fmt::format("m{:04}", i),
                        "an item of a long list",
                        Status::Open(),
                        at,
                        at,
                        {},
                        "s-0",
                        "main"});
  }
  // Writing the list backwards makes the loaded order differ from the file's order, so the bytes
  // on disk cannot simply be kept as the start of the new file.
  const std::vector<Item> many_reversed(many.rbegin(), many.rend());
  // The kept items are those expected ahead of the new one, and an empty error means the add must
  // succeed. In the case with a taken ID, " a " trims to the ID in use and "  " is blank, so the
  // third try, "b", is used.
  const struct {
    const char* name;
    std::string file;
    std::vector<Item> kept;
    std::deque<std::string> ids;
    std::string error;
  } cases[] = {
      {"as the store writes it", canonical, {first}, {"b"}, ""},
      {"written by hand",
       "# mine\n- {id: a, text: \"first\", status: open, created_at: 2025-03-14T09:30:15Z,\n"
       "   updated_at: 2025-03-14T09:30:15+00:00}\n",
       {first},
       {"b"},
       ""},
      {"with text after the last item", canonical + "# the end\n", {first}, {"b"}, ""},
      {"an empty list", "[]\n", {}, {"b"}, ""},
      {"an empty file", "", {}, {"b"}, ""},
      {"whose first fresh ID is taken", canonical, {first}, {" a ", "  ", "b"}, ""},
      {"long, as the store writes it", EncodeTodoFile(many), many, {"b"}, ""},
      {"long, not in the store's order", EncodeTodoFile(many_reversed), many, {"b"}, ""},
      {"that does not load",
       "- id: a\n  text: [first]\n",
       {},
       {"b"},
       "todo.Store.Load: parse: item 0: text: expected a text, found a mapping or sequence"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTodoFile(c.file);
    // Assigning replaces the whole script, so an ID left over from a failed case cannot reach the
    // next one.
    ids_ = c.ids;
    // One hour is 3600 seconds, later than the last long-list item at 999 seconds, so the new item
    // sorts last in each case that loads.
    const base::TimePoint given = kStoreT0 + std::chrono::hours(1);
    base::Result<PendingAdd> pending = store_.PrepareAdd(" second ", "s-1", "main", given);
    if (!c.error.empty()) {
      ASSERT_FALSE(pending);
      EXPECT_EQ(pending.error().message(), c.error);
      EXPECT_EQ(ReadTodoFile(), c.file);
    } else {
      ASSERT_TRUE(pending) << pending.error().message();
      base::Result<Item> added = pending->Commit();
      ASSERT_TRUE(added) << added.error().message();
      EXPECT_EQ(added->ID, "b");
      std::vector<Item> expected = c.kept;
      expected.push_back(Item{"b", "second", Status::Open(), given, given, {}, "s-1", "main"});
      // The expected bytes are a plain encoding of the list, so comments and hand-made layout are
      // gone after a commit.
      EXPECT_EQ(ReadTodoFile(), EncodeTodoFile(expected));
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(DataDir())) {
      names.push_back(entry.path().filename().string());
    }
    // This holds for refused and committed adds alike.
    EXPECT_EQ(names, std::vector<std::string>{"todos.md"});
  }
}

// A list locked and loaded ahead stands in for the change's own locking and loading; one locked
// by a store on another root is dropped.
TEST_F(TodoStoreTest, AddTakesAListLockedAhead) {
  // Locking ahead does not create the data directory. The add below does, and after it the lock
  // can be taken.
  EXPECT_FALSE(store_.LockForChange()) << "no data directory yet";
  AddItem("a", "first");
  base::Result<LockedList> locked = store_.LockForChange();
  ASSERT_TRUE(locked) << locked.error().message();
  ids_.push_back("b");
  // The locked list is moved into Add. The count below then shows that the earlier item was kept
  // and the new one stored.
  ASSERT_TRUE(store_.Add("second", "", "", std::move(*locked)));
  EXPECT_EQ(LoadOrFail().size(), 2u);

  // Loaded before the file was damaged, the list would hide the damage; loaded under the lock,
  // it carries the load's error to the change.
  WriteTodoFile("- {id: c, text: odd, status: closed, created_at: 2025-03-14T09:30:00Z}\n");
  // Locking succeeds even though the file is damaged. The load error travels inside the list and
  // comes out of the change that uses it.
  locked = store_.LockForChange();
  ASSERT_TRUE(locked);
  ids_.push_back("d");
  EXPECT_EQ(store_.Add("new", "", "", std::move(*locked)).error().message(),
            "todo.Store.Load: item 0: todo \"c\": status \"closed\" is not recognized");

  testsupport::TempDir other_dir;
  other_dir.WriteFile(".tavrin/todos.md", "[]\n");
  base::Result<Store> other = NewStore(other_dir.path());
  ASSERT_TRUE(other);
  // This list belongs to another root. Used for the add below, it would bring the wrong items or
  // change the wrong file.
  locked = other->LockForChange();
  ASSERT_TRUE(locked);
  // The damaged file would make any add fail, so this store's own file is reset to an empty list
  // first.
  WriteTodoFile("[]\n");
  ids_.push_back("e");
  ASSERT_TRUE(store_.Add("mine", "", "", std::move(*locked)));
  EXPECT_EQ(LoadOrFail().size(), 1u);
  // The other store's file keeps its bytes, which shows that the add went to this store's root
  // only.
  EXPECT_EQ(testsupport::ReadFileOrFail(other_dir.Join(".tavrin/todos.md")), "[]\n");
}

// Files that would read wrongly or without bound: each is refused with where it went wrong, and
// no operation rewrites it.
TEST_F(TodoStoreTest, RefusesFilesThatWouldLoseOrMultiplyItems) {
  const std::string item = "- {id: a, text: one, status: open, created_at: 2025-03-14T09:30:00Z}\n";
  // One item with a text of 2,000 characters is repeated by 200 aliases. The file stays under
  // 3,500 bytes but stands for more than 400,000, so a size check on the file alone would not
  // catch it.
  std::string aliases = "- &big {id: big, text: " + std::string(2'000, 'x') +
                        ", status: open, created_at: 2025-03-14T09:30:00Z}\n";
  for (int i = 0; i < 200; ++i) {
    aliases += "- *big\n";
  }
  // Messages count lines from one and items from zero. In the last case the IDs run z, a, a, z, a:
  // item 2 repeats item 1 before item 3 repeats item 0, so item 2 is the one reported, although z
  // was seen first.
  const struct {
    const char* name;
    std::string file;
    std::string message;
  } cases[] = {
      {"aliases expanding far beyond the file", aliases,
       "todo.Store.Load: parse: line 18, column 3: aliases expand to more than 10 times the size "
       "of the text"},
      {"a second document",
       item + "---\n" + "- {id: b, text: two, status: open, created_at: 2025-03-14T09:30:00Z}\n",
       "todo.Store.Load: parse: line 2: a second YAML document is not supported in the todo file"},
      {"an explicit document end before more items", item + "...\n--- \n- x\n",
       "todo.Store.Load: parse: line 3: a second YAML document is not supported in the todo file"},
      {"two items with one ID",
       item + "- {id: b, text: two, status: open, created_at: 2025-03-14T09:30:00Z}\n" +
           "- {id: a, text: three, status: done, created_at: 2025-03-14T09:30:00Z,\n"
           "   completed_at: 2025-03-14T09:31:00Z}\n",
       "todo.Store.Load: item 2: id \"a\" is already used by item 0"},
      {"IDs used three times and twice: the first reuse in list order",
       "- {id: z, text: one, status: open, created_at: 2025-03-14T09:30:00Z}\n"
       "- {id: a, text: two, status: open, created_at: 2025-03-14T09:30:00Z}\n"
       "- {id: a, text: three, status: open, created_at: 2025-03-14T09:30:00Z}\n"
       "- {id: z, text: four, status: open, created_at: 2025-03-14T09:30:00Z}\n"
       "- {id: a, text: five, status: open, created_at: 2025-03-14T09:30:00Z}\n",
       "todo.Store.Load: item 2: id \"a\" is already used by item 1"},
  };
  // One ID serves all the cases because Add has to fail at the load before it draws one. Otherwise
  // a later case would report an exhausted script instead.
  ids_.push_back("c");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteTodoFile(c.file);
    base::Result<std::vector<Item>> loaded = store_.Load();
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().message(), c.message);
    EXPECT_EQ(store_.Add("new", "", "").error().message(), c.message);
    EXPECT_EQ(store_.Complete("a").error().message(), c.message);
    // The comparison comes after both the add and the completion, so a rewrite by either would
    // show.
    EXPECT_EQ(ReadTodoFile(), c.file);
  }
}

TEST_F(TodoStoreTest, CompleteAndReopenToggleTheCompletionTime) {
  AddItem("a", "task");
  ASSERT_TRUE(store_.Complete("a"));
  Item done = LoadOrFail().at(0);
  EXPECT_EQ(done.Status, Status::Done());
  ASSERT_TRUE(done.Completed.has_value());
  // Completion and update share one clock reading. Two readings would differ by the clock's step.
  EXPECT_EQ(*done.Completed, done.UpdatedAt);
  EXPECT_GT(done.UpdatedAt, done.CreatedAt);

  const std::string before = ReadTodoFile();
  // Completing twice is an error rather than a silent success, and the first completion time stays
  // in the file.
  EXPECT_EQ(store_.Complete("a").error().message(),
            "todo.Store.Complete: todo \"a\" is already done");
  EXPECT_EQ(ReadTodoFile(), before);

  ASSERT_TRUE(store_.Reopen("a"));
  const Item reopened = LoadOrFail().at(0);
  EXPECT_EQ(reopened.Status, Status::Open());
  EXPECT_FALSE(reopened.Completed.has_value());
  // The key has to vanish altogether, since an open item with a completion time does not pass
  // validation.
  EXPECT_EQ(ReadTodoFile().find("completed_at"), std::string::npos);
  EXPECT_EQ(store_.Reopen("a").error().message(), "todo.Store.Reopen: todo \"a\" is already open");
}

TEST_F(TodoStoreTest, UpdateTextTrimsAndRefusesDoneOrBlank) {
  AddItem("a", "draft");
  AddItem("b", "finished");
  ASSERT_TRUE(store_.Complete("b"));
  ASSERT_TRUE(store_.UpdateText("a", "  final text \n"));
  EXPECT_EQ(LoadOrFail().at(0).Text, "final text");

  // The cases fix the order of the checks: a blank ID is reported first, then an unknown ID, and
  // blank text only after the item was found, as "zz" with blank text shows. IDs are matched
  // without trimming, so " a" does not find a.
  const struct {
    const char* id;
    const char* text;
    const char* message;
  } cases[] = {
      {"b", "new", "todo.Store.UpdateText: todo \"b\" is done"},
      {"a", " \n", "todo.Store.UpdateText: text is empty"},
      {"zz", " ", "todo.Store.UpdateText: todo \"zz\" not found"},
      {" a", "new", "todo.Store.UpdateText: todo \" a\" not found"},
      {" \t", "new", "todo.Store.UpdateText: id is empty"},
  };
  for (const auto& c : cases) {
    base::Status status = store_.UpdateText(c.id, c.text);
    ASSERT_FALSE(status) << c.message;
    EXPECT_EQ(status.error().message(), c.message);
  }
}

TEST_F(TodoStoreTest, DeleteKeepsTheOrderAndLeavesAnEmptyList) {
  AddItem("a", "one");
  AddItem("b", "two");
  AddItem("c", "three");
  ASSERT_TRUE(store_.Delete("b"));
  const std::vector<Item> left = LoadOrFail();
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0].ID, "a");
  EXPECT_EQ(left[1].ID, "c");
  // Deleting an ID that is already gone is an error, not a success without effect.
  EXPECT_EQ(store_.Delete("b").error().message(), "todo.Store.Delete: todo \"b\" not found");
  EXPECT_EQ(store_.Delete("").error().message(), "todo.Store.Delete: id is empty");
  ASSERT_TRUE(store_.Delete("a"));
  ASSERT_TRUE(store_.Delete("c"));
  // The last delete keeps the file and writes an explicit empty list, not a file of zero bytes.
  EXPECT_EQ(ReadTodoFile(), "[]\n");
}

TEST_F(TodoStoreTest, ListAppliesTheFilter) {
  AddItem("a", "mine", "S", "B");
  AddItem("b", "loose");
  AddItem("c", "theirs", "T", "B");
  AddItem("d", "done", "S", "B");
  ASSERT_TRUE(store_.Complete("d"));
  // Item b passes because it has no session or branch to compare. Item c fails on its session T,
  // and d fails because it is done although its session and branch match.
  base::Result<std::vector<Item>> listed =
      store_.List(Filter{.Open = true, .Done = false, .SessionID = "S", .Branch = "B"});
  ASSERT_TRUE(listed) << listed.error().message();
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ((*listed)[0].ID, "a");
  EXPECT_EQ((*listed)[1].ID, "b");
}

// Sets the file's modification time far in the past, so that any rewrite shows.
fs::file_time_type AgeFile(const std::string& path) {
  // A year is far more than the granularity of file times, so even a rewrite right after this call
  // gives a different time.
  const fs::file_time_type old = fs::file_time_type::clock::now() - std::chrono::hours(24 * 365);
  fs::last_write_time(path, old);
  // The time is read back because the file system may store it with less precision than it was
  // given.
  return fs::last_write_time(path);
}

TEST_F(TodoStoreTest, PruneRemovesDoneItemsAndWritesNothingWhenThereIsNone) {
  AddItem("a", "keep");
  AddItem("b", "drop");
  AddItem("c", "drop too");
  // The three items are still open, so pruning finds nothing. Comparing contents would miss a
  // rewrite with the same bytes, but the modification time shows it.
  const fs::file_time_type aged = AgeFile(TodoPath());
  base::Result<int> none = store_.PruneCompleted();
  ASSERT_TRUE(none) << none.error().message();
  EXPECT_EQ(*none, 0);
  EXPECT_EQ(fs::last_write_time(TodoPath()), aged);

  ASSERT_TRUE(store_.Complete("b"));
  ASSERT_TRUE(store_.Complete("c"));
  base::Result<int> pruned = store_.PruneCompleted();
  ASSERT_TRUE(pruned) << pruned.error().message();
  EXPECT_EQ(*pruned, 2);
  const std::vector<Item> left = LoadOrFail();
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left[0].ID, "a");
}

TEST_F(TodoStoreTest, ClearSessionAttributionDetachesOnlyOpenItemsOfTheSession) {
  AddItem("a", "open of S", "S", "B");
  AddItem("b", "done of S", "S", "B");
  AddItem("c", "open of T", "T", "B");
  ASSERT_TRUE(store_.Complete("b"));
  // The clock's value before the call is the lower bound for the update time that clearing gives
  // the item.
  const base::TimePoint before = now_;
  base::Result<int> cleared = store_.ClearSessionAttribution("S");
  ASSERT_TRUE(cleared) << cleared.error().message();
  // Two items belong to S, but b is done and keeps its attribution as a record, so the count is
  // one.
  EXPECT_EQ(*cleared, 1);
  const std::vector<Item> items = LoadOrFail();
  EXPECT_EQ(items[0].SessionID, "");
  EXPECT_EQ(items[0].Branch, "");
  EXPECT_GE(items[0].UpdatedAt, before);
  EXPECT_EQ(items[1].SessionID, "S");
  EXPECT_EQ(items[1].Branch, "B");
  EXPECT_EQ(items[2].SessionID, "T");

  const fs::file_time_type aged = AgeFile(TodoPath());
  // The first call left no open item with session S, so this one must report zero and not write.
  base::Result<int> again = store_.ClearSessionAttribution("S");
  ASSERT_TRUE(again) << again.error().message();
  EXPECT_EQ(*again, 0);
  EXPECT_EQ(fs::last_write_time(TodoPath()), aged);
  EXPECT_EQ(store_.ClearSessionAttribution(" ").error().message(),
            "todo.Store.ClearSessionAttribution: sessionID is empty");
}

TEST_F(TodoStoreTest, TriesTheGeneratorUpToOneHundredTimesForAFreshID) {
  AddItem("taken", "first");
  // Ninety-nine taken IDs and one usable one make exactly one hundred attempts, so the last
  // permitted attempt succeeds. The ID is trimmed before it is stored.
  ids_.assign(99, "taken");
  ids_.push_back(" fresh ");
  base::Result<Item> added = store_.Add("second", "", "");
  ASSERT_TRUE(added) << added.error().message();
  EXPECT_EQ(added->ID, "fresh");

  // A blank ID counts as an attempt too.
  ids_.assign(99, "taken");
  // The blank is attempt one hundred. If it did not count, the next ID, "unused", would be drawn
  // and the add would succeed.
  ids_.push_back(" ");
  ids_.push_back("unused");
  base::Result<Item> refused = store_.Add("third", "", "");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "todo.Store.nextID: could not generate a unique todo id");
  EXPECT_EQ(LoadOrFail().size(), 2u);

  // An empty script makes the generator itself fail. Its error comes through without a prefix and
  // is not retried as a used ID would be.
  ids_.clear();
  base::Result<Item> failing = store_.Add("fourth", "", "");
  ASSERT_FALSE(failing);
  EXPECT_EQ(failing.error().message(), "no scripted id left");
}

TEST(TodoStore, RandomIDsAreSixteenLowerCaseHexDigits) {
  base::Result<std::string> first = randomID();
  base::Result<std::string> second = randomID();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->size(), 16u);
  EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos) << *first;
  // Sixteen hex digits hold 64 bits, so two uniform draws being equal by chance can be ruled out
  // in practice.
  EXPECT_NE(*first, *second);
}

TEST(TodoStore, RefusesMissingRootsAndGenerators) {
  testsupport::TempDir dir;
  const std::string file = dir.WriteFile("plain", "x");
  EXPECT_EQ(NewStore(" ").error().message(), "todo.NewStore: root is empty");
  EXPECT_EQ(NewStore(file).error().message(), "todo.NewStore: root is not a directory: " + file);
  // The rest of this message comes from the system, so only the prefix and the error code are
  // compared.
  base::Result<Store> missing = NewStore(dir.Join("missing"));
  ASSERT_FALSE(missing);
  EXPECT_TRUE(missing.error().message().starts_with("todo.NewStore: inspect root: "));
  EXPECT_TRUE(base::HasCode(missing.error(), std::errc::no_such_file_or_directory));

  // The root is normalized, so the trailing "/./" disappears. A null generator is accepted here
  // and reported only when an add needs an ID.
  base::Result<Store> store = NewStore(dir.path() + "/./", base::SystemNow, nullptr);
  ASSERT_TRUE(store) << store.error().message();
  EXPECT_EQ(store->Root(), dir.path());
  EXPECT_EQ(store->Add("x", "", "").error().message(), "todo.Store.nextID: id generator is nil");

  // A default-constructed store has no root, and each operation has to report that. Blank text is
  // checked earlier still, as the last line shows.
  const Store rootless;
  EXPECT_EQ(rootless.Load().error().message(), "todo.Store: root is empty");
  EXPECT_EQ(rootless.Add("x", "", "").error().message(), "todo.Store: root is empty");
  EXPECT_EQ(rootless.Add(" ", "", "").error().message(), "todo.Store.Add: text is empty");
}

TEST_F(TodoStoreTest, ReportsADataDirectoryThatIsAFile) {
  // A plain file takes the name of the data directory, so the directory can be neither used nor
  // created.
  dir_.WriteFile(".tavrin", "not a directory");
  ids_.push_back("a");
  EXPECT_EQ(store_.Add("x", "", "").error().message(),
            "todo.Store: " + DataDir() + " exists and is not a directory");
}

TEST_F(TodoStoreTest, AFailedWriteLeavesThePreviousFile) {
  if (::geteuid() == 0) {
    GTEST_SKIP() << "directory permissions do not stop root";
  }
  AddItem("a", "kept");
  const std::string before = ReadTodoFile();
  // Without write permission the list can still be read, so the add gets past loading and fails
  // only when it creates its temp file.
  fs::permissions(DataDir(), fs::perms::owner_read | fs::perms::owner_exec);
  ids_.push_back("b");
  base::Result<Item> refused = store_.Add("y", "", "");
  // Permissions come back before the assertions, because a failing ASSERT returns at once and
  // would leave a directory that the cleanup cannot empty.
  fs::permissions(DataDir(), fs::perms::owner_all);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().message().starts_with("todo.Store.writeFile: write temp: "))
      << refused.error().message();
  EXPECT_TRUE(base::HasCode(refused.error(), std::errc::permission_denied));
  EXPECT_EQ(ReadTodoFile(), before);
}

}  // namespace
}  // namespace todo
