#pragma once

#include <string>
#include <vector>

#include "testing/temp_dir.h"

namespace testsupport {

// A real git repository in a fresh temp directory, on branch "main", with a local identity and
// no commits yet. The global and system git configuration are ignored for every git it runs.
class TempRepo {
 public:
  TempRepo();

  const std::string& root() const { return dir_.path(); }
  std::string Join(const std::string& relative) const { return dir_.Join(relative); }
  std::string WriteFile(const std::string& relative, const std::string& content) const {
    return dir_.WriteFile(relative, content);
  }

  // Runs git with args in the repository, with extra "NAME=value" environment entries; fails the
  // current test on a non-zero exit, and returns standard output.
  std::string Git(const std::vector<std::string>& args,
                  const std::vector<std::string>& extra_env = {}) const;
  // Adds everything and commits with the message.
  void CommitAll(const std::string& message) const;

 private:
  TempDir dir_;
};

// Environment entries that keep git away from the user's own configuration.
std::vector<std::string> IsolatedGitEnv();

// Puts IsolatedGitEnv into this process's environment, with HOME at home, so that every git the
// process starts from now on is isolated too.
void IsolateGitInThisProcess(const std::string& home);

}  // namespace testsupport
