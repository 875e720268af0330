// The commands that read the repository while git names its root, run below a decoy: a
// directory holding an empty ".git", the nearest one to the working directory, which git passes
// over for the repository above. Nothing in the decoy is ever read or written, and errors come
// out as they do at the root.
#include <gtest/gtest.h>

#include <filesystem>

#include "harness.h"
#include "session_file_fixture.h"

namespace e2e {
namespace {

using stored::kDurationPattern;
using stored::MaskValue;
using stored::StoredSession;
using stored::WriteSession;
using testsupport::ReadFileOrFail;
using testsupport::TempDir;
using testsupport::TempRepo;

// An active session of the decoy's own, which a command must never show or write to.
const std::string kDecoySession =
    "---\nid: 2030-01-01T000000Z\nauthor: Decoy\nstarted: 2030-01-01T00:00:00Z\nbranch: decoy\n"
    "status: active\n---\n\n## Start\n\nThe decoy session\n";

// Makes dir/decoy with an empty ".git" and kDecoySession in its sessions directory; returns the
// decoy's path and the path of its session file. dir is a TempDir or a TempRepo.
template <typename Dir>
std::pair<std::string, std::string> MakeDecoy(const Dir& dir) {
  std::filesystem::create_directories(dir.Join("decoy/.git"));
  return {dir.Join("decoy"),
          dir.WriteFile("decoy/.tavrin/sessions/2030-01-01T000000Z.md", kDecoySession)};
}

// The output with the open session's duration, which follows the clock, masked.
std::string WithoutDuration(const std::string& out) {
  return MaskValue(out, "  duration: ", kDurationPattern);
}

TEST(ReadAhead, CommandsUseTheRepositoryGitNames) {
  Tavrin tavrin;
  TempRepo repo;
  StoredSession real;
  real.start_message = "The real session";
  WriteSession(repo, real);
  const auto [decoy, decoy_file] = MakeDecoy(repo);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, std::vector<std::string>{"status"}}) {
    SCOPED_TRACE(args.front());
    const RunResult below = tavrin.Run(args, decoy);
    const RunResult root = tavrin.Run(args, repo.root());
    ASSERT_EQ(below.status, 0) << below.err;
    EXPECT_NE(below.out.find("The real session"), std::string::npos) << below.out;
    EXPECT_EQ(WithoutDuration(below.out), WithoutDuration(root.out));
  }

  const RunResult note = tavrin.Run({"note", "-m", "x"}, decoy);
  EXPECT_EQ(note.status, 0) << note.err;
  EXPECT_EQ(note.out,
            "Added note → x\n  session: The real session (2025-03-14T093015Z)\n  branch: main "
            "(active)\n");
  EXPECT_TRUE(ReadFileOrFail(stored::SessionPath(repo, real.id)).ends_with("\nx\n"));
  EXPECT_EQ(ReadFileOrFail(decoy_file), kDecoySession);
}

TEST(ReadAhead, ErrorsComeOutAsAtTheRoot) {
  Tavrin tavrin;
  TempRepo repo;
  WriteSession(repo, StoredSession{});
  repo.WriteFile(".tavrin/sessions/broken.md", "---\nid: broken\n");
  const std::string decoy = MakeDecoy(repo).first;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"list"}, std::vector<std::string>{"status"},
        std::vector<std::string>{"note", "-m", "x"}}) {
    SCOPED_TRACE(args.front());
    const RunResult below = tavrin.Run(args, decoy);
    const RunResult root = tavrin.Run(args, repo.root());
    EXPECT_EQ(below.status, 1);
    EXPECT_EQ(below.out, "");
    EXPECT_NE(
        below.err.find("ListSessions: read broken: parseSessionFile: missing closing front-matter "
                       "delimiter"),
        std::string::npos)
        << below.err;
    EXPECT_EQ(below.err, root.err);
  }

  // Outside any repository the decoy's sessions are not read either: git's error comes first.
  TempDir outside;
  const std::string lone_decoy = MakeDecoy(outside).first;
  const RunResult run = tavrin.Run({"status"}, lone_decoy);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err,
            "Error\n  you are not inside a git repository. Run tavrin from the root of a git repo "
            "to use .tavrin/sessions/.\n");
}

}  // namespace
}  // namespace e2e
