#pragma once

// Running a model full-screen on the process's terminal.

#include <chrono>

#include "base/result.h"
#include "term/program.h"
#include "term/terminal.h"

namespace term {

struct RunOptions {
  ScreenModes modes;
  int in_fd = 0;   // standard input: keys, mouse reports, pastes
  int out_fd = 1;  // standard output: frames
  // The shortest time between two frames (about 60 per second); messages arriving faster are
  // all applied, and the next frame shows their combined result.
  Duration frame_interval = std::chrono::microseconds(16667);
};

// Takes over the terminal (Terminal::Open, SignalHandlers), sends the model its window size,
// runs its Init command and then delivers messages and draws frames until a Quit command,
// restoring the terminal on the way out, on every path: an exception from the model is
// propagated after the restore, and signals and std::terminate restore through
// EmergencyRestore. Fails when the terminal cannot be set up, written or read (end of input
// included).
base::Status Run(Model& model, const RunOptions& options = {});

}  // namespace term
