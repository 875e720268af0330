/*
 * Drives a Program by hand, with no terminal and mostly on a clock the tests set, and checks which
 * messages reach its model and in what order. A typical test stores a command in the
 * RecordingModel, sends the key that returns it and steps the program, so that the command's
 * result comes back as a later message and lands in `seen`. Step() takes only what is ready, while
 * Step(kWait) gives a worker time to finish. The last tests cover ending a program while a command
 * runs, and the command and message helpers.
 */
#include "term/program.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>

namespace term {
namespace {

using std::chrono::seconds;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

constexpr Duration kWait = seconds(10);  // for worker results; a pass never waits this long

struct Note {
  std::string text;
};

// Records what it receives; a key whose name is in `commands` returns that command.
class RecordingModel : public Model {
 public:
  Cmd Init() override { return init; }
  Cmd Update(const Msg& msg) override {
    // Note is the tests' own type, so its text is recorded here rather than through Describe.
    if (const Note* note = MsgAs<Note>(msg)) {
      seen.push_back("note " + note->text);
    } else {
      seen.push_back(Describe(msg));
    }
    if (const KeyMsg* key = MsgAs<KeyMsg>(msg)) {
      if (auto it = commands.find(key->key); it != commands.end()) {
        return it->second;
      }
    }
    return {};
  }
  std::string View() const override { return seen.empty() ? "" : seen.back(); }

  Cmd init;
  std::map<std::string, Cmd> commands;
  std::vector<std::string> seen;
};

Msg Key(const std::string& name) {
  // The second field stays empty, so Describe yields key "a" with no runes part.
  return KeyMsg{name, "", false, false};
}

Cmd NoteCmd(const std::string& text) {
  return [text] { return App(Note{text}); };
}

class ProgramTest : public ::testing::Test {
 protected:
  // An hour past the clock's epoch, so a default TimePoint cannot pass for a time the clock gave.
  TimePoint now = TimePoint() + std::chrono::hours(1);
  RecordingModel model;
  // Declared last, so it is destroyed first, while the model and the clock value it refers to
  // still exist.
  Program program{model, [this] { return now; }};
};

TEST_F(ProgramTest, StepDeliversOneMessageAtATimeInOrder) {
  program.Send(Key("a"));
  program.Send(Key("b"));
  EXPECT_TRUE(program.Step());
  EXPECT_THAT(model.seen, ElementsAre("key \"a\""));
  EXPECT_EQ(model.View(), "key \"a\"");
  EXPECT_TRUE(program.Step());
  EXPECT_FALSE(program.Step());
  EXPECT_THAT(model.seen, ElementsAre("key \"a\"", "key \"b\""));
}

TEST_F(ProgramTest, InitCommandAndWorkerResultsReachTheModel) {
  model.init = NoteCmd("from init");
  model.commands["w"] = NoteCmd("from worker");
  program.Start();
  ASSERT_TRUE(program.Step(kWait));
  program.Send(Key("w"));
  // No wait is needed: Send has already queued the key. Only the command it returns needs one, in
  // the next step.
  ASSERT_TRUE(program.Step());
  ASSERT_TRUE(program.Step(kWait));
  EXPECT_THAT(model.seen, ElementsAre("note from init", "key \"w\"", "note from worker"));
}

TEST_F(ProgramTest, BatchDeliversEveryResult) {
  // Four entries but three results, since the empty command adds none. Their order is not fixed,
  // hence the unordered match below.
  model.commands["b"] = Batch({NoteCmd("one"), Cmd(), NoteCmd("two"), Deliver(Key("three"))});
  program.Send(Key("b"));
  ASSERT_TRUE(program.Step());
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(program.Step(kWait));
  }
  EXPECT_THAT(model.seen,
              UnorderedElementsAre("key \"b\"", "note one", "note two", "key \"three\""));
}

TEST_F(ProgramTest, SequenceStartsEachCommandAfterThePreviousMessage) {
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  const Cmd slow = [released] {
    released.wait();
    return App(Note{"slow"});
  };
  // A command without a message still lets the sequence go on; a batch inside counts as done
  // once all of its messages are in.
  const Cmd silent = []() -> std::optional<Msg> { return std::nullopt; };
  model.commands["s"] =
      Sequence({slow, silent, Batch({NoteCmd("b1"), NoteCmd("b2")}), Deliver(Key("last"))});
  program.Send(Key("s"));
  ASSERT_TRUE(program.Step());
  // Nothing can be queued yet: the later commands have not started.
  EXPECT_FALSE(program.Step());
  release.set_value();
  // Four messages are due: slow, b1, b2 and last; `silent` adds none. With the key itself that
  // makes five entries in `seen`.
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(program.Step(kWait)) << i;
  }
  ASSERT_EQ(model.seen.size(), 5u);
  EXPECT_EQ(model.seen[1], "note slow");
  // Entries 2 and 3 are the inner batch, whose two results may come in either order.
  EXPECT_THAT(std::vector<std::string>(model.seen.begin() + 2, model.seen.begin() + 4),
              UnorderedElementsAre("note b1", "note b2"));
  EXPECT_EQ(model.seen[4], "key \"last\"");
}

TEST_F(ProgramTest, TickFiresOnceWhenTheClockReachesItsDelay) {
  const TimePoint start = now;
  TimePoint fired_at;
  model.commands["t"] = Tick(seconds(3), [&fired_at](TimePoint at) {
    fired_at = at;
    return App(Note{"tick"});
  });
  program.Send(Key("t"));
  ASSERT_TRUE(program.Step());
  ASSERT_TRUE(program.NextTimer().has_value());
  EXPECT_EQ(*program.NextTimer(), start + seconds(3));
  // At two of three seconds nothing is due; one more second lands exactly on the deadline, which
  // counts as reached.
  now += seconds(2);
  EXPECT_FALSE(program.Step());
  now += seconds(1);
  EXPECT_TRUE(program.Step());
  EXPECT_EQ(fired_at, start + seconds(3));
  EXPECT_FALSE(program.NextTimer().has_value());
  now += seconds(10);
  EXPECT_FALSE(program.Step());
  EXPECT_THAT(model.seen, ElementsAre("key \"t\"", "note tick"));
}

TEST_F(ProgramTest, TimersFallDueInDeadlineOrder) {
  model.commands["t"] = Batch({Tick(seconds(2), [](TimePoint) { return App(Note{"late"}); }),
                               Tick(seconds(1), [](TimePoint) { return App(Note{"early"}); })});
  program.Send(Key("t"));
  ASSERT_TRUE(program.Step());
  // Both timers are overdue by now, so the order seen comes from their deadlines (1 s before 2 s),
  // not from their places in the batch.
  now += seconds(5);
  EXPECT_EQ(program.DeliverReady(), 2);
  EXPECT_THAT(model.seen, ElementsAre("key \"t\"", "note early", "note late"));
}

TEST_F(ProgramTest, QuitStopsDeliveryAndNeverReachesTheModel) {
  // "before" is queued behind "queued", which was already waiting, and the quit comes next. The
  // count of four includes the quit, though the model sees three messages; "after" is never
  // delivered.
  model.commands["q"] = Sequence({Deliver(Key("before")), Quit(), Deliver(Key("after"))});
  program.Send(Key("q"));
  program.Send(Key("queued"));
  EXPECT_EQ(program.DeliverReady(), 4);  // q, queued, before, quit
  EXPECT_TRUE(program.quitting());
  EXPECT_FALSE(program.Step());
  EXPECT_THAT(model.seen, ElementsAre("key \"q\"", "key \"queued\"", "key \"before\""));
}

TEST_F(ProgramTest, ClearScreenIsForTheRendererNotTheModel) {
  model.commands["c"] = ClearScreen();
  program.Send(Key("c"));
  EXPECT_EQ(program.DeliverReady(), 2);
  EXPECT_TRUE(program.TakeClearScreen());
  // Taking the request also clears it, so one command causes one repaint.
  EXPECT_FALSE(program.TakeClearScreen());
  EXPECT_THAT(model.seen, ElementsAre("key \"c\""));
}

TEST_F(ProgramTest, PassthroughBytesAreForTheTerminalInOrder) {
  model.commands["p"] = Batch({Passthrough("\x1b]52;c;YQ==\a"), Passthrough("+")});
  program.Send(Key("p"));
  program.DeliverReady();
  // Both pieces come back joined in batch order, and taking them leaves nothing for the next call.
  EXPECT_EQ(program.TakePassthrough(), "\x1b]52;c;YQ==\a+");
  EXPECT_EQ(program.TakePassthrough(), "");
  EXPECT_THAT(model.seen, ElementsAre("key \"p\""));
}

TEST_F(ProgramTest, SendFromAnotherThreadWakesTheLoop) {
  int wakes = 0;
  program.SetWakeHook([&wakes] { ++wakes; });
  std::thread sender([this] { program.Send(Key("far")); });
  ASSERT_TRUE(program.Step(kWait));
  // Joined before `wakes` is read: the count is a plain int that the hook may change on the
  // sender's thread.
  sender.join();
  EXPECT_EQ(wakes, 1);
  EXPECT_THAT(model.seen, ElementsAre("key \"far\""));
}

TEST(ProgramEnd, WaitsForTheCommandsStillRunning) {
  // The command is let go only as the ending program removes its wake hook, so it is surely
  // still running when the destructor gets there.
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> finished{false};
  RecordingModel model;
  model.init = [released, &finished] {
    released.wait();
    finished = true;
    return App(Note{"too late"});
  };
  {
    Program program(model);
    // A shared_ptr runs its deleter even for a null pointer. Moved into the hook, it has no other
    // owner, so dropping the hook is what releases the command.
    std::shared_ptr<void> on_removal(nullptr, [&release](void*) { release.set_value(); });
    program.SetWakeHook([on_removal = std::move(on_removal)] {});
    program.Start();
  }
  // Set before the block ended, so the destructor waited for the command; its message is still not
  // delivered.
  EXPECT_TRUE(finished);
  EXPECT_THAT(model.seen, ElementsAre());
}

TEST(Cmd, GroupsDropEmptyCommands) {
  EXPECT_FALSE(Batch({}));
  EXPECT_FALSE(Sequence({Cmd(), Cmd()}));
  const Cmd one = Quit();
  // A single remaining command is returned as it is, not wrapped in a group, so both share one
  // node.
  EXPECT_EQ(Batch({Cmd(), one}).node(), one.node());
}

TEST(MsgAs, FindsRuntimeAndApplicationTypes) {
  const Msg note = App(Note{"x"});
  ASSERT_NE(MsgAs<Note>(note), nullptr);
  EXPECT_EQ(MsgAs<Note>(note)->text, "x");
  EXPECT_EQ(MsgAs<KeyMsg>(note), nullptr);
  EXPECT_EQ(MsgAs<Note>(Key("a")), nullptr);
  // The message is a temporary, so the pointer is only compared within this statement and not
  // kept.
  EXPECT_NE(MsgAs<KeyMsg>(Key("a")), nullptr);
  EXPECT_EQ(Describe(MouseMsg{3, 4, true, false, true, MouseAction::kRelease, MouseButton::kLeft}),
            "mouse 3,4 left release shift ctrl");
}

}  // namespace
}  // namespace term
