// What a handoff does to the repository (nothing: same index, same files, no temporary files
// left, also when a git step fails) and how its counts compare with git's own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "base/strings.h"
#include "handoff_fixture.h"
#include "platform/dirs.h"
#include "platform/process.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// Every file below the repository's top but outside .git, with its content.
std::map<std::string, std::string> WorkingTree(const std::string& root) {
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->path().filename() == ".git") {
      // The iterator would step into .git on its next increment, so recursion is turned off before
      // the continue. Directories get no entry of their own; the map holds regular files.
      it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) {
      files[fs::relative(it->path(), root).string()] =
          testsupport::ReadFileOrFail(it->path().string());
    }
  }
  return files;
}

// fs::is_empty throws for a path that does not exist, so the directory check comes first and a
// vanished directory fails the expectation instead.
bool IsEmptyDir(const std::string& dir) {
  return fs::is_directory(dir) && fs::is_empty(dir);
}

// A repository with committed, staged, unstaged and untracked changes.
void MakeChanges(const HandoffRepo& r) {
  r.Write("a.txt", "a\n");
  r.Write("b.txt", "b\n");
  r.Commit("base");
  r.Write("a.txt", "a2\n");
  r.Write("b.txt", "b2\n");
  r.Git({"add", "b.txt"});
  // b.txt now has three versions: "b" in the commit, "b2" in the index and "b3" on disk. A step
  // that restaged or reset it would therefore change either the index listing or the file.
  r.Write("b.txt", "b3\n");
  r.Write("new/untracked.txt", "u\n");
  r.Write("image.png", "png\n");
  r.WriteSession(kSessionID);
}

TEST(HandoffRepository, IndexAndWorkingTreeStayAsTheyWere) {
  HandoffRepo r;
  MakeChanges(r);
  testsupport::TempDir tmp;
  r.tavrin.SetEnv("TMPDIR=" + tmp.path());
  const std::string stage = r.Git({"ls-files", "--stage"});
  // With -uall git lists untracked files one by one instead of folding them into their directory,
  // so the new handoff gets a line of its own that can be taken out again below.
  const std::string status = r.Git({"status", "--porcelain=v1", "-uall"});
  std::map<std::string, std::string> tree = WorkingTree(r.root());

  const RunResult run = r.Run({"handoff"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(r.Handoff(kSessionID).find("- Created `new/untracked.txt` (+1 lines).\n"),
            std::string::npos);

  EXPECT_EQ(r.Git({"ls-files", "--stage"}), stage);
  const std::string handoff = std::string(".tavrin/handoffs/") + kSessionID + ".md";
  EXPECT_EQ(
      base::ReplaceAll(r.Git({"status", "--porcelain=v1", "-uall"}), "?? " + handoff + "\n", ""),
      status);
  // The handoff is the one file the run may add, so it joins the earlier snapshot before the
  // comparison.
  tree[handoff] = r.Handoff(kSessionID);
  EXPECT_EQ(WorkingTree(r.root()), tree);
  EXPECT_TRUE(IsEmptyDir(tmp.path()));
}

// A directory holding a "git" that fails when one of its arguments equals $TAVRIN_TEST_FAIL_ON
// and otherwise runs the real git.
std::string FailingGitDir(const testsupport::TempDir& dir) {
  // The real git is looked up now, while PATH does not yet hold the wrapper. Its absolute path
  // goes into the script, because a plain "git" there would find the wrapper again and loop.
  auto real = platform::RunCaptured({"sh", "-c", "command -v git"});
  EXPECT_TRUE(real && real->exit_code == 0);
  const std::string script =
      dir.WriteFile("git",
                    "#!/bin/sh\n"
                    "for arg in \"$@\"; do\n"
                    "  if [ \"$arg\" = \"$TAVRIN_TEST_FAIL_ON\" ]; then\n"
                    "    echo \"simulated failure of $arg\" >&2; exit 1\n"
                    "  fi\n"
                    "done\n"
                    "exec " +
                        std::string(base::TrimSpace(real ? real->out : "")) + " \"$@\"\n");
  ::chmod(script.c_str(), 0755);
  return dir.path();
}

TEST(HandoffRepository, FailedGitStepLeavesNothingBehind) {
  HandoffRepo r;
  MakeChanges(r);
  testsupport::TempDir tmp;
  testsupport::TempDir bin;
  r.tavrin.SetEnv("TMPDIR=" + tmp.path());
  r.tavrin.SetEnv("PATH=" + FailingGitDir(bin) + ":" + platform::GetEnv("PATH"));
  const std::string stage = r.Git({"ls-files", "--stage"});
  // Each argument is one that the named step passes to git; the wrapper compares whole arguments,
  // so "add" does not match a longer word holding it. The message shows which step failed.
  const struct {
    std::string argument;
    std::string message;
  } cases[] = {
      {"read-tree", "DiffSince: read-tree for untracked: "},
      {"add", "DiffSince: add untracked to temp index: "},
      {"--cached", "DiffSince: git diff --cached: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    r.tavrin.SetEnv("TAVRIN_TEST_FAIL_ON=" + c.argument);
    const RunResult run = r.Run({"handoff"});
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("Error\n  " + c.message)) << run.err;
    EXPECT_NE(run.err.find("simulated failure of " + c.argument), std::string::npos) << run.err;
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsEmptyDir(tmp.path()));
    EXPECT_EQ(r.Git({"ls-files", "--stage"}), stage);
    // The failed runs do not even create the output directory, so the next case starts from the
    // same state.
    EXPECT_FALSE(fs::exists(r.repo.Join(".tavrin/handoffs")));
  }
}

// A small deterministic generator, so that a failure can be reproduced.
class Lcg {
 public:
  // The multiplication wraps modulo 2^64, which is defined for unsigned types. The shift keeps the
  // upper 31 bits, as the low bits of such a generator repeat after short periods. bound must not
  // be 0. Results depend on the order of calls, so one extra call changes the edits made after it.
  unsigned Next(unsigned bound) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<unsigned>(state_ >> 33) % bound;
  }

 private:
  uint64_t state_ = 42;
};

// Lines that git's headers could be mistaken for once a diff prefixes them: SQL comments, lines
// beginning with "++", hunk-range and file-start look-alikes.
std::string BaseLine(const std::string& name, int k) {
  // The number k is part of each line, so no two lines of a file are equal. Remainders 4 to 6 give
  // plain text.
  switch (k % 7) {
    case 0:
      return "-- comment " + name + " " + std::to_string(k);
    case 1:
      return "@@ -1 +1 @@ " + std::to_string(k);
    case 2:
      return "diff --git a/fake b/fake " + std::to_string(k);
    case 3:
      return "++ counter " + name + " " + std::to_string(k);
    default:
      return name + " line " + std::to_string(k);
  }
}

std::string BaseContent(const std::string& name) {
  std::string text;
  for (int k = 0; k < 60; ++k) {
    text += BaseLine(name, k) + "\n";
  }
  return text;
}

std::string EditedContent(const std::string& name, Lcg& random, bool final_newline) {
  std::string text;
  for (int k = 0; k < 60; ++k) {
    switch (random.Next(10)) {
      case 0:  // deleted
        break;
      case 1:  // replaced
        text += "++ replaced " + name + " " + std::to_string(k) + "\n";
        break;
      case 2:  // followed by an inserted line
        text += BaseLine(name, k) + "\n-- inserted " + name + " " + std::to_string(k) + "\n";
        break;
      default:
        text += BaseLine(name, k) + "\n";
    }
  }
  if (!final_newline) {
    text.pop_back();
  }
  return text;
}

std::string NewContent(const std::string& name, int lines) {
  std::string text;
  for (int k = 0; k < lines; ++k) {
    text += (k % 2 == 0 ? "++ new " : "-- new ") + name + " " + std::to_string(k) + "\n";
  }
  return text;
}

using Counts = std::map<std::string, std::pair<int64_t, int64_t>>;

// Path and "+a/-d" of every per-file sentence of the Changes section.
Counts SentenceCounts(const std::string& document) {
  Counts counts;
  // Without raw diffs find returns npos, and substr then takes the whole document.
  std::istringstream lines(document.substr(0, document.find("\n\n#### ")));
  std::string line;
  while (std::getline(lines, line)) {
    // A "- Updated " line sums up a directory and has no counts; the indented lines below it carry
    // them.
    if ((!line.starts_with("  - ") && !line.starts_with("- ")) || line.starts_with("- Updated ")) {
      continue;
    }
    const size_t open = line.find('`');
    const size_t close = line.find('`', open + 1);
    const size_t paren = line.rfind('(');
    if (open == std::string::npos || close == std::string::npos || paren == std::string::npos) {
      ADD_FAILURE() << "no path and counts in: " << line;
      continue;
    }
    const std::string path = line.substr(open + 1, close - open - 1);
    const std::string stat = line.substr(paren + 1);
    int64_t added = 0;
    int64_t deleted = 0;
    // The words are searched in the whole line, so test paths must not contain them. From "(+9
    // lines)." stat is "+9 lines)." and gives 9 added; from "(+4/-6)." come 4 and, after "/-", 6.
    // std::stoll stops at the first character that is no digit.
    if (line.find("Created") != std::string::npos) {
      added = std::stoll(stat.substr(1));
    } else if (line.find("Deleted") != std::string::npos) {
      deleted = std::stoll(stat);
    } else {
      added = std::stoll(stat.substr(1));
      deleted = std::stoll(stat.substr(stat.find("/-") + 2));
    }
    counts[path] = {added, deleted};
  }
  return counts;
}

// A given path replaces the name git prints, since a comparison with /dev/null names both sides.
// Binary files would show "-" for the counts, which std::stoll rejects, so the input must be text
// files.
void AddNumstat(Counts& counts, const std::string& numstat, const std::string& path = "") {
  std::istringstream lines(numstat);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string added;
    std::string deleted;
    std::string name;
    std::getline(fields, added, '\t');
    std::getline(fields, deleted, '\t');
    std::getline(fields, name);
    counts[path.empty() ? name : path] = {std::stoll(added), std::stoll(deleted)};
  }
}

TEST(HandoffRepository, SentenceCountsEqualGitNumstat) {
  HandoffRepo r;
  Lcg random;
  std::vector<std::string> names;
  // 8 directories of 40 files make 320. Eight directories also stay within the ten entries after
  // which the Changes section merely counts the rest.
  for (int dir = 0; dir < 8; ++dir) {
    for (int file = 0; file < 40; ++file) {
      names.push_back("m" + std::to_string(dir) + "/f" + std::to_string(file) + ".txt");
      r.Write(names.back(), BaseContent(names.back()));
    }
  }
  r.Commit("base");
  const std::string base = std::string(base::TrimSpace(r.Git({"rev-parse", "HEAD"})));
  std::vector<std::string> untracked;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    // Of the 320 files, 128 are edited, 64 removed and 64 left alone, and 64 new ones appear, half
    // of them staged. Where i is a multiple of 10 the edited file also loses its final newline.
    switch (i % 5) {
      case 0:
      case 1:
        r.Write(name, EditedContent(name, random, i % 10 != 0));
        break;
      case 2:
        fs::remove(r.repo.Join(name));
        break;
      case 3: {
        const std::string added = name.substr(0, name.size() - 4) + "-new.txt";
        r.Write(added, NewContent(added, 5 + static_cast<int>(i % 9)));
        if (i % 2 == 0) {
          r.Git({"add", added});
        } else {
          untracked.push_back(added);
        }
        break;
      }
      default:
        break;
    }
  }
  r.WriteSession(kSessionID);
  const RunResult run = r.Run({"handoff", "--no-diff"});
  ASSERT_EQ(run.status, 0) << run.err;

  Counts expected;
  // This compares the working tree with the base commit, staged or not, but leaves out untracked
  // files, which the loop below adds.
  AddNumstat(expected, r.Git({"-c", "core.quotePath=false", "diff", "--numstat", base}));
  for (const std::string& name : untracked) {
    platform::ProcessOptions options;
    options.cwd = r.root();
    options.extra_env = testsupport::IsolatedGitEnv();
    auto numstat = platform::RunCaptured(
        {"git", "diff", "--no-index", "--numstat", "/dev/null", name}, options);
    // With --no-index git exits with 1 when the files differ, as they do here, so the exit code is
    // not checked and r.Git, which fails on it, cannot be used.
    ASSERT_TRUE(numstat);
    AddNumstat(expected, numstat->out, name);
  }
  // 128 edited, 64 removed and 64 new files should give 256 entries; the bound guards against
  // comparing two nearly empty maps.
  ASSERT_GT(expected.size(), 250u);
  EXPECT_EQ(SentenceCounts(r.Handoff(kSessionID)), expected);
}

}  // namespace
}  // namespace e2e
