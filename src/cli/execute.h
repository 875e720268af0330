#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "cli/env.h"

namespace cli {

// Builds the command tree and runs the one command args names (the process arguments without
// the program name): its error, the parser's, or an error writing its output.
base::Status Execute(const std::vector<std::string>& args, Env& env);

// The program entry: runs Execute in the process Env and returns the exit status, 0 on success;
// on failure writes the error block to standard error and returns 1. An exception escaping a
// command is reported as an internal error.
int Main(int argc, char** argv);

}  // namespace cli
