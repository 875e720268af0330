#include "actions/handoff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "session/store.h"
#include "testing/temp_dir.h"
#include "testing/temp_repo.h"
#include "todo/store.h"

namespace actions {
namespace {

using testing::HasSubstr;

const base::TimePoint kStarted = base::ParseRFC3339("2025-03-14T09:30:15Z").value();

// A repository with one commit and a session started after it, on branch main; git reads
// neither the user's configuration nor their home.
class GenerateHandoffTest : public ::testing::Test {
 protected:
  GenerateHandoffTest() {
    testsupport::IsolateGitInThisProcess(home_.path());
    repo_.WriteFile("app.txt", "one\n");
    repo_.CommitAll("first");
    // A start in 2099 puts the commit made above before the session, whatever the day the test
    // runs.
    record_ = {{"2099-01-01T000000Z", "Ada Lovelace", "ada@example.com",
                base::ParseRFC3339("2099-01-01T00:00:00Z").value(), "main", "active"},
               false};
    auto store = session::New(repo_.root()).value();
    // The order matters: the event is appended to a session already written, and the content is
    // read last so that it holds the note the summary is checked for.
    EXPECT_TRUE(store.WriteSession(record_, "Fix the parser"));
    EXPECT_TRUE(store.AppendEvent(record_.ID, "Note", "Found it"));
    content_ = store.ReadSessionContent(record_.ID).value();
  }

  testsupport::TempDir home_;
  testsupport::TempRepo repo_;
  session::SessionRecord record_;
  std::string content_;
};

TEST_F(GenerateHandoffTest, CombinesTheSessionItsChangesAndItsTodos) {
  // This edit stays uncommitted, so "+two" in the document shows that changes in the working tree
  // are included.
  repo_.WriteFile("app.txt", "one\ntwo\n");
  auto todos = todo::NewStore(repo_.root()).value();
  // The open item is added before the one that gets completed, so the expected order, completed
  // first, cannot come from the order of adding.
  const std::string open = todos.Add("Write the test", record_.ID, "main").value().ID;
  const std::string done = todos.Add("Read the parser", "", "").value().ID;
  ASSERT_TRUE(todos.Complete(done));
  ASSERT_TRUE(todos.Add("Elsewhere", "other-session", "other-branch"));

  base::Result<std::string> document =
      GenerateHandoff(repo_.root(), record_, content_, config::Default());
  ASSERT_TRUE(document) << document.error().message();
  EXPECT_THAT(*document, testing::StartsWith("# Handoff: main — 2099-01-01T000000Z (Ada "
                                             "Lovelace) [active]\n\n## Summary\nProgress: "
                                             "Found it.\n\n"));
  // Done items first; the other session's item on another branch is left out.
  EXPECT_THAT(*document, HasSubstr("**Completed**\n\n- [x] Read the parser\n\n**Open**\n\n- [ ] "
                                   "Write the test\n"));
  EXPECT_THAT(*document, testing::Not(HasSubstr("Elsewhere")));
  EXPECT_THAT(*document, HasSubstr("+two"));

  // The inputs are those of the first call apart from the option, so the missing "+two" is due to
  // omit_raw_diff alone.
  base::Result<std::string> without_diffs =
      GenerateHandoff(repo_.root(), record_, content_, config::Default(),
                      {.omit_raw_diff = true, .generator_op = {}});
  ASSERT_TRUE(without_diffs) << without_diffs.error().message();
  EXPECT_THAT(*without_diffs, testing::Not(HasSubstr("+two")));
}

TEST_F(GenerateHandoffTest, FailsWithTheFirstErrorUnchanged) {
  config::Config negative = config::Default();
  // The lowest accepted value is 0, so -1 is refused. The expected message has no prefix from
  // GenerateHandoff.
  negative.Handoff.DiffContextLines = -1;
  base::Result<std::string> document = GenerateHandoff(repo_.root(), record_, content_, negative);
  ASSERT_FALSE(document);
  EXPECT_EQ(document.error().message(), "DiffSinceWithContext: context lines must be 0 or greater");

  repo_.WriteFile(".tavrin/todos.md", "- [not a todo\n");
  document = GenerateHandoff(repo_.root(), record_, content_, config::Default());
  ASSERT_FALSE(document);
  EXPECT_THAT(document.error().message(), testing::StartsWith("todo.Store.Load: parse: "));

  repo_.WriteFile(".tavrin/todos.md", "[]\n");
  document = GenerateHandoff(repo_.root(), record_, "no front matter", config::Default());
  ASSERT_FALSE(document);
  EXPECT_EQ(document.error().message(),
            "GenerateWithOptions: parse session: missing opening front-matter delimiter");
}

}  // namespace
}  // namespace actions
