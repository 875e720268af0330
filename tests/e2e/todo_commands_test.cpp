// The todo commands through the real binary on real repositories: listings line for line, refs by
// list number and by ID, filters, attribution to the open session, the prune confirmation, and
// every error in the order the commands check them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "harness.h"

namespace e2e {
namespace {

using testsupport::ReadFileOrFail;
using testsupport::TempDir;
using testsupport::TempRepo;

// The bare message, without the "Error" line and the indent that Fails puts before it; the table
// of early errors uses it for the rows that get as far as looking for a repository.
constexpr char kNotRepository[] =
    "you are not inside a git repository. Run tavrin from the root of a git repo to use "
    ".tavrin/sessions/.";

// Each test gets a fresh HOME and repository, because googletest builds a new fixture object for
// every test. Ok and Fails carry the checks on exit status and both streams, so a setup step may
// drop the string Ok returns and still be checked.
class TodoCommands : public testing::Test {
 protected:
  // Runs tavrin in the repository and expects success with nothing on standard error.
  std::string Ok(const std::vector<std::string>& args) {
    const RunResult run = tavrin_.Run(args, repo_.root());
    // These expectations do not stop the test: the output is returned even after a failure, so the
    // caller's own comparison is reported as well.
    EXPECT_EQ(run.status, 0) << testing::PrintToString(args) << "\n" << run.err;
    EXPECT_EQ(run.err, "") << testing::PrintToString(args);
    return run.out;
  }

  // Runs tavrin in the repository and expects the error block with message and no output.
  void Fails(const std::vector<std::string>& args, const std::string& message,
             const std::string& dir = {}) {
    // An empty dir stands for the repository root; the test that runs outside a repository passes
    // its own directory.
    const RunResult run = tavrin_.Run(args, dir.empty() ? repo_.root() : dir);
    // The trace must precede the expectations: it adds the arguments to each failure reported
    // until the function returns, which tells apart the rows of a table.
    SCOPED_TRACE(testing::PrintToString(args));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    // The whole of standard error is compared, so a second line or a missing indent fails too.
    EXPECT_EQ(run.err, "Error\n  " + message + "\n");
  }

  // The IDs of `todo list --ids` in listing order.
  std::vector<std::string> ListedIDs() {
    std::vector<std::string> ids;
    std::istringstream lines(Ok({"todo", "list", "--ids"}));
    for (std::string line; std::getline(lines, line);) {
      // The prefix is six characters long, the count substr drops: "  id: c0ffee00c0ffee01" gives
      // "c0ffee00c0ffee01". Item lines start with their number, as in "  1. [ ] beta", and do not
      // match.
      if (line.starts_with("  id: ")) {
        ids.push_back(line.substr(6));
      }
    }
    return ids;
  }

  // A session file as the store writes it, open unless closed is set.
  void WriteSession(const std::string& id, const std::string& branch, bool closed) {
    // The front matter says "active" for a closed session too, and both kinds have the same start
    // time. What tells them apart is the Stop event appended below.
    std::string text = "---\nid: " + id +
                       "\nauthor: Test Author\nstarted: 2025-03-14T09:30:15Z\nbranch: " + branch +
                       "\nstatus: active\n---\n\n## Start\n\nWork on " + branch + "\n";
    if (closed) {
      text += "\n## Stop - 2025-03-14 10:00 UTC\n\nSession closed.\n";
    }
    // Writing the same id a second time replaces the file, which is how the filter test closes a
    // session it had open.
    repo_.WriteFile(".tavrin/sessions/" + id + ".md", text);
  }

  std::string TodoFile() { return ReadFileOrFail(repo_.Join(".tavrin/todos.md")); }

  Tavrin tavrin_;
  TempRepo repo_;
};

TEST_F(TodoCommands, ListWithoutTodosPrintsNone) {
  EXPECT_EQ(Ok({"todo", "list"}), "Todo List\n  None\n");
  // Reading an absent list must not create the directory.
  EXPECT_FALSE(std::filesystem::exists(repo_.Join(".tavrin")));
}

TEST_F(TodoCommands, AddOutsideASessionShowsNoAttribution) {
  // The words arrive as separate arguments and are joined with single spaces.
  EXPECT_EQ(Ok({"todo", "add", "Write", "the", "tests"}), "Added todo\n  [ ] Write the tests\n");
  // A non-blank --message wins over the words; a multi-line text shows on one line.
  EXPECT_EQ(Ok({"todo", "add", "-m", "  First line\n\tsecond  line\n", "ignored", "words"}),
            "Added todo\n  [ ] First line second line\n");
  EXPECT_EQ(Ok({"todo", "list"}),
            "Todo List\n\nOpen\n  1. [ ] Write the tests\n  2. [ ] First line second line\n");
  // Only the display is folded to one line. The file keeps the inner line break, the tab and the
  // double space, and loses just the blanks around the text.
  EXPECT_THAT(TodoFile(), testing::HasSubstr("  text: |-\n    First line\n    \tsecond  line\n"));
  // Without an open session the key is left out altogether, not written with an empty value.
  EXPECT_THAT(TodoFile(), testing::Not(testing::HasSubstr("session_id")));
}

TEST_F(TodoCommands, AddAttributesTheItemToTheOpenSession) {
  Ok({"open", "Work on login"});
  std::string session_id;
  // The loop keeps the last name it sees, which is enough because a single session was opened;
  // stem() drops the ".md".
  for (const auto& entry : std::filesystem::directory_iterator(repo_.Join(".tavrin/sessions"))) {
    session_id = entry.path().stem().string();
  }
  // Stops here when no session file was found, since the expected strings below are built from the
  // ID.
  ASSERT_FALSE(session_id.empty());
  EXPECT_EQ(Ok({"todo", "add", "Check", "the", "login"}),
            "Added todo\n  [ ] Check the login\n  session: " + session_id + "\n  branch: main\n");
  EXPECT_THAT(TodoFile(), testing::HasSubstr("  session_id: " + session_id + "\n  branch: main\n"));
}

TEST_F(TodoCommands, AddRefusesWhileSeveralSessionsAreOpen) {
  // Two session files without a Stop event, with IDs one second apart, leave no single session to
  // attribute the item to.
  WriteSession("2025-03-14T093015Z", "one", false);
  WriteSession("2025-03-14T093016Z", "two", false);
  Fails({"todo", "add", "x"},
        "more than one active session exists; check .tavrin/sessions/ for open sessions");
  // The refusal comes before the list is written, so no file appears.
  EXPECT_FALSE(std::filesystem::exists(repo_.Join(".tavrin/todos.md")));
}

TEST_F(TodoCommands, ListNumbersOpenItemsFirstThenDoneOnes) {
  Ok({"todo", "add", "alpha"});
  Ok({"todo", "add", "beta"});
  Ok({"todo", "add", "gamma"});
  // Completing alpha moves it behind the open items, and numbering runs on across the two groups:
  // beta is 1, gamma 2 and alpha 3.
  EXPECT_EQ(Ok({"todo", "done", "1"}), "Completed todo\n  [x] alpha\n");
  // The IDs follow the listing, not the order of adding, so ids[2] belongs to alpha, the item
  // added first.
  const std::vector<std::string> ids = ListedIDs();
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(Ok({"todo", "list"}),
            "Todo List\n\nOpen\n  1. [ ] beta\n  2. [ ] gamma\n\nCompleted\n  3. [x] alpha\n");
  EXPECT_EQ(Ok({"todo", "list", "--ids"}),
            "Todo List\n\nOpen\n  1. [ ] beta\n  id: " + ids[0] + "\n  2. [ ] gamma\n  id: " +
                ids[1] + "\n\nCompleted\n  3. [x] alpha\n  id: " + ids[2] + "\n");
  // A filter numbers what it shows from 1, so alpha is 3 in the full list and 1 here.
  EXPECT_EQ(Ok({"todo", "list", "--done"}), "Todo List\n\nCompleted\n  1. [x] alpha\n");
  EXPECT_EQ(Ok({"todo", "list", "--open"}), "Todo List\n\nOpen\n  1. [ ] beta\n  2. [ ] gamma\n");
  // Number 1 under --done is the done item, not the first open one.
  EXPECT_EQ(Ok({"todo", "reopen", "1", "--done"}), "Reopened todo\n  [ ] alpha\n");
  // A reopened item returns to its old place ahead of beta instead of joining the end of the open
  // group.
  EXPECT_EQ(Ok({"todo", "list"}),
            "Todo List\n\nOpen\n  1. [ ] alpha\n  2. [ ] beta\n  3. [ ] gamma\n");
}

// The list is read, and locked for a change, while git looks for the root, in the nearest
// directory holding ".git"; a guess git does not confirm is dropped.
TEST_F(TodoCommands, ListAndAddUseTheListOfTheRootGitNames) {
  Ok({"todo", "add", "alpha"});
  std::filesystem::create_directories(repo_.Join("sub/deeper"));
  // Called directly because Ok runs at the repository root, and the working directory is the point
  // here.
  RunResult run = tavrin_.Run({"todo", "add", "beta"}, repo_.Join("sub/deeper"));
  EXPECT_EQ(run.out, "Added todo\n  [ ] beta\n") << run.err;
  const std::string expected = "Todo List\n\nOpen\n  1. [ ] alpha\n  2. [ ] beta\n";
  run = tavrin_.Run({"todo", "list"}, repo_.Join("sub/deeper"));
  EXPECT_EQ(run.out, expected) << run.err;

  // An empty ".git" is no repository to git, which goes on to the root above it.
  std::filesystem::create_directories(repo_.Join("decoy/.git"));
  // The decoy holds a valid item of its own, so a command that used this list would show "decoy"
  // in its output.
  const std::string decoy =
      "- {id: d, text: decoy, status: open, created_at: 2025-03-14T09:30:15Z}\n";
  repo_.WriteFile("decoy/.tavrin/todos.md", decoy);
  run = tavrin_.Run({"todo", "list"}, repo_.Join("decoy"));
  EXPECT_EQ(run.out, expected) << run.err;
  run = tavrin_.Run({"todo", "add", "gamma"}, repo_.Join("decoy"));
  EXPECT_EQ(run.out, "Added todo\n  [ ] gamma\n") << run.err;
  EXPECT_EQ(Ok({"todo", "list"}), expected + "  3. [ ] gamma\n");
  // Neither the list nor the add run from inside the decoy may change its file, not even its
  // layout.
  EXPECT_EQ(ReadFileOrFail(repo_.Join("decoy/.tavrin/todos.md")), decoy);
}

TEST_F(TodoCommands, RefsByIDAndSignedNumbers) {
  Ok({"todo", "add", "alpha"});
  Ok({"todo", "add", "beta"});
  // A fresh ID, or the prefix of one taken below, can be all digits, which reads as a list
  // number: the items get IDs whose every prefix has a letter.
  std::string file = TodoFile();
  // The generated IDs are needed to find the text to replace in the file.
  const std::vector<std::string> fresh = ListedIDs();
  ASSERT_EQ(fresh.size(), 2u);
  const std::vector<std::string> ids = {"c0ffee00c0ffee01", "c0ffee00c0ffee02"};
  for (std::size_t i = 0; i < ids.size(); ++i) {
    // If the file did not contain a listed ID, find would return npos and replace would throw,
    // ending the test.
    file.replace(file.find(fresh[i]), fresh[i].size(), ids[i]);
  }
  repo_.WriteFile(".tavrin/todos.md", file);
  // Confirms that the rewritten file still loads and that ids[0] is alpha and ids[1] beta, which
  // the steps below rely on.
  ASSERT_EQ(ListedIDs(), ids);
  EXPECT_EQ(Ok({"todo", "done", ids[1]}), "Completed todo\n  [x] beta\n");
  // Blanks around the ref and a plus sign are accepted, and words after the ref are ignored. Beta
  // is done by now, so number 1 is alpha, the one open item.
  EXPECT_EQ(Ok({"todo", "done", " +1 ", "extra", "words"}), "Completed todo\n  [x] alpha\n");
  EXPECT_EQ(Ok({"todo", "reopen", ids[0]}), "Reopened todo\n  [ ] alpha\n");
  // Zero and negative numbers are IDs, and no ID matches them.
  Fails({"todo", "done", "0"}, "todo \"0\" not found");
  // The "--" ends the flags; without it "-1" would be open to being read as one.
  Fails({"todo", "done", "--", "-1"}, "todo \"-1\" not found");
  // The range counts done items as well: alpha is open and beta done, which makes two.
  Fails({"todo", "done", "3"}, "todo number 3 out of range (list has 2 items)");
  // Twenty nines exceed a 64-bit integer. The ref is then looked up as an ID, hence "not found"
  // and not "out of range".
  Fails({"todo", "delete", "99999999999999999999"}, "todo \"99999999999999999999\" not found");
  // An ID is matched exactly, never by prefix or case.
  Fails({"todo", "delete", ids[0].substr(0, 8)}, "todo \"" + ids[0].substr(0, 8) + "\" not found");
}

TEST_F(TodoCommands, EditChangesTheTextOfAnOpenItem) {
  Ok({"todo", "add", "alpha"});
  Ok({"todo", "add", "beta"});
  // The words are joined first and the blanks at both ends trimmed, leaving "better beta".
  EXPECT_EQ(Ok({"todo", "edit", "2", "  better", "beta  "}), "Edited todo\n  [ ] better beta\n");
  EXPECT_EQ(Ok({"todo", "edit", "1", "-m", "from\nthe flag", "ignored"}),
            "Edited todo\n  [ ] from the flag\n");
  const std::vector<std::string> ids = ListedIDs();
  EXPECT_EQ(Ok({"todo", "edit", ids[1], "by", "id"}), "Edited todo\n  [ ] by id\n");
  // This moves "from the flag" behind "by id". Number 2 in the full list and number 1 under --done
  // are now the same item, ids[0], and both edits below must be refused.
  Ok({"todo", "done", "1"});
  Fails({"todo", "edit", "2", "again"}, "todo.Store.UpdateText: todo \"" + ids[0] + "\" is done");
  Fails({"todo", "edit", "1", "--done", "x"},
        "todo.Store.UpdateText: todo \"" + ids[0] + "\" is done");
  // The refused edits left the done item's text as it was.
  EXPECT_EQ(Ok({"todo", "list"}),
            "Todo List\n\nOpen\n  1. [ ] by id\n\nCompleted\n  2. [x] from the flag\n");
}

TEST_F(TodoCommands, DeleteShowsTheItemAsItWas) {
  Ok({"todo", "add", "alpha"});
  Ok({"todo", "add", "beta"});
  Ok({"todo", "done", "2"});
  // The mark shows the state at the time of deletion: [x] for the done item here, [ ] for the open
  // one next.
  EXPECT_EQ(Ok({"todo", "delete", "2"}), "Deleted todo\n  [x] beta\n");
  EXPECT_EQ(Ok({"todo", "delete", "1"}), "Deleted todo\n  [ ] alpha\n");
  // Deleting the last item leaves a file with an empty YAML list; the file itself is not removed.
  EXPECT_EQ(TodoFile(), "[]\n");
  EXPECT_EQ(Ok({"todo", "list"}), "Todo List\n  None\n");
}

TEST_F(TodoCommands, SessionAndBranchFiltersKeepUnattributedItems) {
  // Items take their session and branch from the session open when they are added, and keep them
  // after it closes. Each session is therefore closed before the next one opens, as two open ones
  // would make add refuse.
  WriteSession("2025-03-14T093015Z", "feat-a", false);
  Ok({"todo", "add", "for a"});
  WriteSession("2025-03-14T093015Z", "feat-a", true);
  WriteSession("2025-03-14T093016Z", "feat-b", false);
  Ok({"todo", "add", "for b"});
  Ok({"todo", "add", "second for b"});
  // With both sessions closed the next item gets no attribution, and such an item passes each
  // filter below.
  WriteSession("2025-03-14T093016Z", "feat-b", true);
  Ok({"todo", "add", "for anyone"});

  EXPECT_EQ(Ok({"todo", "list", "--session", " 2025-03-14T093015Z "}),
            "Todo List\n\nOpen\n  1. [ ] for a\n  2. [ ] for anyone\n");
  EXPECT_EQ(Ok({"todo", "list", "--branch", "feat-b"}),
            "Todo List\n\nOpen\n  1. [ ] for b\n  2. [ ] second for b\n  3. [ ] for anyone\n");
  // Both filters must hold. "for a" fails the branch and the two items for b fail the session,
  // which leaves the unattributed one.
  EXPECT_EQ(Ok({"todo", "list", "--branch", "feat-b", "--session", "2025-03-14T093015Z"}),
            "Todo List\n\nOpen\n  1. [ ] for anyone\n");
  // A number counts within the filtered listing.
  EXPECT_EQ(Ok({"todo", "done", "2", "--branch", "feat-b"}),
            "Completed todo\n  [x] second for b\n");
  // Under this session the listing is "for a" and "for anyone", so number 2 is the unattributed
  // item.
  EXPECT_EQ(Ok({"todo", "delete", "2", "--session", "2025-03-14T093015Z"}),
            "Deleted todo\n  [ ] for anyone\n");
  EXPECT_EQ(Ok({"todo", "list"}),
            "Todo List\n\nOpen\n  1. [ ] for a\n  2. [ ] for b\n\nCompleted\n  3. [x] second for "
            "b\n");
}

TEST_F(TodoCommands, FlagAndArgumentErrorsComeBeforeTheRepository) {
  // A plain directory with no repository: any error other than the repository one shows that its
  // check ran earlier.
  TempDir outside;
  // The rows follow the order of the checks. Most flag conflicts are given without a ref, so the
  // conflict has to win over the missing ref; blank refs and blank texts count as missing, and a
  // blank -m does not rescue blank words. The well-formed commands at the end reach the repository
  // check, prune before it prints its question, since Fails expects no output.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"todo", "list", "--open", "--done"},
       "todo list: --open and --done cannot be used together"},
      {{"todo", "edit", "--open", "--done"},
       "todo edit: --open and --done cannot be used together"},
      {{"todo", "done", "--done", "--open"},
       "todo done: --open and --done cannot be used together"},
      {{"todo", "reopen", "--open", "--done", "1"},
       "todo reopen: --open and --done cannot be used together"},
      {{"todo", "delete", "--open", "--done"},
       "todo delete: --open and --done cannot be used together"},
      {{"todo", "edit"}, "todo ref is required"},
      {{"todo", "edit", " ", "text"}, "todo ref is required"},
      {{"todo", "done"}, "todo ref is required"},
      {{"todo", "reopen", ""}, "todo ref is required"},
      {{"todo", "delete"}, "todo ref is required"},
      {{"todo", "edit", "1"}, "todo text is required"},
      {{"todo", "edit", "1", " ", "-m", "\t"}, "todo text is required"},
      {{"todo", "add"}, "todo text is required"},
      {{"todo", "add", "-m", " ", "  "}, "todo text is required"},
      {{"todo", "list"}, kNotRepository},
      {{"todo", "add", "x"}, kNotRepository},
      {{"todo", "edit", "1", "x"}, kNotRepository},
      {{"todo", "done", "1"}, kNotRepository},
      {{"todo", "reopen", "1"}, kNotRepository},
      {{"todo", "delete", "1"}, kNotRepository},
      {{"todo", "prune"}, kNotRepository},
  };
  for (const auto& c : cases) {
    Fails(c.args, c.message, outside.path());
  }
}

TEST_F(TodoCommands, StoreRefusalsReachTheUserUnchanged) {
  Ok({"todo", "add", "alpha"});
  // The ID is kept because the store's messages name the item by ID even when the ref was a
  // number.
  const std::string id = ListedIDs().at(0);
  Fails({"todo", "reopen", "1"}, "todo.Store.Reopen: todo \"" + id + "\" is already open");
  Ok({"todo", "done", "1"});
  Fails({"todo", "done", id}, "todo.Store.Complete: todo \"" + id + "\" is already done");
  // The only item is done, so the listing under --open is empty and number 1 is already past its
  // end.
  Fails({"todo", "done", "1", "--open"}, "todo number 1 out of range (list has 0 items)");
}

TEST_F(TodoCommands, DamagedFileFailsEveryCommandAndStaysUntouched) {
  // The first item is sound and the second has an unknown status. The message calls the second
  // "item 1", as it counts from zero.
  const std::string damaged =
      "- id: a\n  text: fine\n  status: open\n  created_at: 2025-03-14T09:30:15Z\n"
      "- id: b\n  text: odd\n  status: closed\n  created_at: 2025-03-14T09:30:15Z\n";
  repo_.WriteFile(".tavrin/todos.md", damaged);
  const std::string message =
      "todo.Store.Load: item 1: todo \"b\": status \"closed\" is not recognized";
  Fails({"todo", "list"}, message);
  Fails({"todo", "add", "x"}, message);
  Fails({"todo", "done", "1"}, message);
  // Naming the sound item does not help: the whole file must load before a ref is looked up.
  Fails({"todo", "done", "a"}, message);
  Fails({"todo", "prune", "--yes"}, message);
  EXPECT_EQ(TodoFile(), damaged);
}

class TodoPrune : public TodoCommands {
 protected:
  // Two done items and one open one.
  void SetUp() override {
    Ok({"todo", "add", "keep me"});
    Ok({"todo", "add", "done one"});
    Ok({"todo", "add", "done two"});
    Ok({"todo", "done", "2"});
    // The same number again is intended: once "done one" has left the open group, "done two" moves
    // up from 3 to 2.
    Ok({"todo", "done", "2"});
  }

  // Returns the raw result, since these tests check the question and the reply together in the
  // output.
  RunResult Prune(const std::string& input) {
    return tavrin_.RunWithInput({"todo", "prune"}, repo_.root(), input);
  }

  // The count matches the two items SetUp completes. The prompt ends in a space without a line
  // feed, so the reply follows it directly in the captured output.
  static constexpr char kPrompt[] = "Prune 2 completed todos? Open todos will be kept. [y/N] ";
  static constexpr char kRemaining[] = "Todo List\n\nOpen\n  1. [ ] keep me\n";
};

TEST_F(TodoPrune, ConfirmedAnswersPrune) {
  const std::string before = TodoFile();
  // The last answer ends the input without a line feed.
  for (const char* answer : {"y\n", "Y\n", "  yes \n", "YES"}) {
    // Each confirmed answer empties the done group, so the list is restored before the next one.
    repo_.WriteFile(".tavrin/todos.md", before);
    SCOPED_TRACE(testing::PrintToString(answer));
    const RunResult run = Prune(answer);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(kPrompt) + "Pruned 2 completed todos.\n");
    EXPECT_EQ(Ok({"todo", "list"}), kRemaining);
  }
}

TEST_F(TodoPrune, AnyOtherAnswerCancels) {
  const std::string before = TodoFile();
  // An empty line and input that ends at once both mean no. "yess" shows that a leading "yes" is
  // not enough, and "no\ny\n" that only the first line is the answer.
  for (const char* answer : {"n\n", "\n", "", "yess\n", "no\ny\n"}) {
    SCOPED_TRACE(testing::PrintToString(answer));
    const RunResult run = Prune(answer);
    // Cancelling is not an error.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, std::string(kPrompt) + "Prune cancelled.\n");
    // The file stays the same after each answer, so the next round starts from the same two done
    // items without a restore.
    EXPECT_EQ(TodoFile(), before);
  }
}

TEST_F(TodoPrune, YesFlagPrunesWithoutAsking) {
  // The exact match also proves that no question was printed.
  EXPECT_EQ(Ok({"todo", "prune", "--yes"}), "Pruned 2 completed todos.\n");
  EXPECT_EQ(Ok({"todo", "list"}), kRemaining);
  Ok({"todo", "done", "1"});
  EXPECT_EQ(Ok({"todo", "prune", "-y"}), "Pruned 1 completed todo.\n");
  EXPECT_EQ(TodoFile(), "[]\n");
}

TEST_F(TodoPrune, NothingDoneNeedsNoQuestion) {
  Ok({"todo", "prune", "--yes"});
  // A "y" is on offer, yet the output holds no question because there is nothing to confirm.
  const RunResult run = Prune("y\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "No completed todos to prune.\n");
  // A repository that never had a list gives the same reply, and pruning does not create one.
  TempRepo fresh;
  const RunResult empty = tavrin_.Run({"todo", "prune"}, fresh.root());
  EXPECT_EQ(empty.out, "No completed todos to prune.\n");
  EXPECT_FALSE(std::filesystem::exists(fresh.Join(".tavrin")));
}

}  // namespace
}  // namespace e2e
