/*
 * Opens sessions in temporary repositories with a fixed clock and a fixed environment, then checks
 * the returned session, the stored one and the errors. The tests cover where the author comes
 * from, the refusal of a second active session, and the order in which the branch and the
 * configuration are asked for. Open supplies the fixed inputs, and a test passes its own loader
 * when the configuration matters.
 */
#include "actions/open_session.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "base/error.h"
#include "session/front_matter.h"
#include "session/store.h"
#include "testing/temp_dir.h"
#include "testing/temp_repo.h"

namespace actions {
namespace {

// The half second tells the two uses of the clock apart: the ID is cut to whole seconds, while
// Started must equal this value in full.
const base::TimePoint kNow = base::ParseRFC3339("2025-03-14T09:30:15.5Z").value();

// Opens with a fixed clock and an environment holding only TAVRIN_AUTHOR_NAME.
base::Result<session::Session> Open(const std::string& root,
                                    const ConfigLoader& load_config = config::Default) {
  return OpenSession(
      root, "Fix the parser", load_config, [] { return kNow; },
      [](const char* name) { return std::string(name) == "TAVRIN_AUTHOR_NAME" ? "Env Name" : ""; });
}

// git reads neither the user's configuration nor their home while these tests run.
class OpenSessionTest : public ::testing::Test {
 protected:
  // Runs before the test body, so the repositories the tests create come after the isolation.
  void SetUp() override { testsupport::IsolateGitInThisProcess(home_.path()); }

  testsupport::TempDir home_;
};

TEST_F(OpenSessionTest, WritesTheSessionItReturns) {
  testsupport::TempRepo repo;
  base::Result<session::Session> opened = Open(repo.root());
  ASSERT_TRUE(opened) << opened.error().message();
  EXPECT_EQ(opened->ID, "2025-03-14T093015Z");
  EXPECT_EQ(opened->Started, kNow);
  EXPECT_EQ(opened->Branch, "main");

  // A second store reads the session back from the repository, so the checks below concern what
  // was written and not the value OpenSession returned.
  base::Result<session::Store> store = session::New(repo.root());
  ASSERT_TRUE(store);
  base::Result<session::SessionRecord> written = store->GetSession(opened->ID);
  ASSERT_TRUE(written) << written.error().message();
  // Comparing the encoded form checks all the encoded fields at once.
  EXPECT_EQ(session::EncodeFrontMatter(*written), session::EncodeFrontMatter(*opened));
  EXPECT_FALSE(written->Closed);
  EXPECT_EQ(*store->ReadSessionBody(opened->ID), "\n## Start\n\nFix the parser\n");
}

TEST_F(OpenSessionTest, AuthorComesFromTheProfileOrGitWithItsEnvironmentFallback) {
  config::Config profile = config::Default();
  profile.Author.DefaultProfile = "work";
  // The spaces around the name are deliberate input: the expected author has none.
  profile.Author.Profiles["work"] = {" Ada Lovelace ", "ada@example.com"};
  const struct {
    config::Config config;
    bool unset_git_name;
    std::string author;
    std::string email;
  } cases[] = {
      {config::Default(), false, "Test Author", "test@example.com"},
      {config::Default(), true, "Env Name", "test@example.com"},
      {profile, true, "Ada Lovelace", "ada@example.com"},
  };
  // Each case needs a repository of its own, since a session left active would make the next
  // opening fail and an unset name would carry over.
  for (const auto& c : cases) {
    testsupport::TempRepo repo;
    if (c.unset_git_name) {
      // With the name gone from the repository and the user's configuration out of reach, git's
      // name has to come from the environment. The email is still set, so it stays the
      // repository's. The profile case unsets the name too, to show that the profile wins over the
      // environment.
      repo.Git({"config", "--unset", "user.name"});
    }
    base::Result<session::Session> opened = Open(repo.root(), [&c] { return c.config; });
    ASSERT_TRUE(opened) << opened.error().message();
    EXPECT_EQ(opened->Author, c.author);
    EXPECT_EQ(opened->Email, c.email);
  }
}

TEST_F(OpenSessionTest, RefusesASecondActiveSession) {
  testsupport::TempRepo repo;
  ASSERT_TRUE(Open(repo.root()));
  // The clock is fixed, so the ID in the message is the first session's and also the one this call
  // would have formed.
  base::Result<session::Session> second = Open(repo.root());
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error().message(),
            "a session is already active (2025-03-14T093015Z). Run \"tavrin close\" to end it "
            "first.");
}

TEST_F(OpenSessionTest, ReportsTheBranchBeforeAskingForTheConfiguration) {
  // Kept in a variable because base::Is compares identity: the test below needs this very error
  // back, not one with equal text.
  const base::Error config_error("config: parse config.yml: bad");
  bool asked = false;
  const ConfigLoader failing = [&] {
    asked = true;
    return base::Result<config::Config>(config_error);
  };

  testsupport::TempRepo detached;
  detached.WriteFile("a.txt", "a\n");
  // Git can detach HEAD only once there is a commit to point it at.
  detached.CommitAll("first");
  detached.Git({"checkout", "-q", "--detach"});
  base::Result<session::Session> no_branch = Open(detached.root(), failing);
  ASSERT_FALSE(no_branch);
  EXPECT_EQ(no_branch.error().message(),
            "no git branch found. tavrin requires a named git branch (detached HEAD is not "
            "supported). Run \"git checkout -b <branch>\" to create one.");
  EXPECT_FALSE(asked);

  // A new repository is on a named branch, so this call gets past the branch check and reaches the
  // failing loader.
  testsupport::TempRepo repo;
  base::Result<session::Session> bad_config = Open(repo.root(), failing);
  ASSERT_FALSE(bad_config);
  EXPECT_TRUE(base::Is(bad_config.error(), config_error));
  EXPECT_EQ(bad_config.error().message(), config_error.message());
  // The failure must come before anything is created in the repository.
  EXPECT_FALSE(std::filesystem::exists(repo.Join(".tavrin")));
}

}  // namespace
}  // namespace actions
