#pragma once

// Running the programs a benchmark's fixture needs.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/process.h"

namespace bench {

// Runs argv to completion; a failure ends the benchmark with the program's error output.
inline void MustRun(const std::vector<std::string>& argv, const platform::ProcessOptions& options) {
  auto run = platform::RunCaptured(argv, options);
  if (!run || run->exit_code != 0) {
    std::fprintf(stderr, "fixture: %s failed: %s\n", argv[0].c_str(),
                 run ? run->err.c_str() : run.error().message().c_str());
    std::abort();
  }
}

}  // namespace bench
