#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testing/temp_dir.h"
#include "testing/temp_repo.h"

namespace e2e {

// What one run of the tavrin binary produced.
struct RunResult {
  std::string out;
  std::string err;
  int status = -1;
};

// Runs the built tavrin binary in a controlled environment: a temp HOME, the isolated git
// configuration, no colour variables, and PATH as given (the test process's PATH by default).
class Tavrin {
 public:
  Tavrin();

  // Runs tavrin with args in dir (a repository root or any directory).
  RunResult Run(const std::vector<std::string>& args, const std::string& dir) const;
  RunResult RunWithInput(const std::vector<std::string>& args, const std::string& dir,
                         const std::string& input) const;

  // Runs a shell command line in dir with `tavrin` on PATH naming the built binary, for pipes.
  RunResult RunShell(const std::string& command_line, const std::string& dir) const;

  // Sets (or replaces) one environment entry, "NAME=value", for the following runs.
  void SetEnv(const std::string& entry);
  const std::string& home() const { return home_.path(); }

 private:
  RunResult RunProcess(const std::vector<std::string>& args, const std::string& dir,
                       std::optional<std::string> input) const;

  testsupport::TempDir home_;
  std::vector<std::string> env_;
};

}  // namespace e2e
