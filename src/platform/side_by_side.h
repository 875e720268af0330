#pragma once

#include <sys/types.h>

#include <functional>

namespace platform {

// A task just made, a thread or a child process, is queued on its maker's processor, where it can
// wait until the maker's time slice ends, milliseconds, while another processor idles. This moves
// the task (a thread ID or a process ID) to the other processors at once and then allows it
// anywhere again, which leaves it where it runs. Nothing is moved on one processor, or when the
// system refuses.
void MoveOffThisProcessor(pid_t task);

// Runs first here and second on a thread of its own, moved to another processor, and returns once
// both are done. Without a thread to spare, second runs here after first.
void RunSideBySide(const std::function<void()>& first, const std::function<void()>& second);

}  // namespace platform
