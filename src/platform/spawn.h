#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// What a child is given before its program runs, in this order: the signals reset to their
// default dispositions, its working directory, and its standard streams.
struct ChildSetup {
  // A descriptor of this process made descriptor `to` of the child; from == kDevNull opens
  // /dev/null for reading instead.
  struct Stream {
    int from = -1;
    int to = -1;
  };
  static constexpr int kDevNull = -1;

  std::vector<int> default_signals;
  std::string cwd;  // empty: this process's
  std::vector<Stream> streams;
};

// Starts argv[0] (looked up on this process's PATH unless it holds a "/") with argv and envp
// (both ending in a null pointer) and the setup; 0 with *pid set, or the errno of the failure,
// whether the child could not be made or its program could not be run.
//
// On Linux on x86-64 the child is made with clone3 sharing this process's memory until it runs
// its program (as vfork does) and with every signal handler reset by the kernel, so it costs a
// few system calls; posix_spawn resets each of the 64 signals itself. Where clone3 is missing or
// refused (older kernels, some sandboxes), and on other systems, it is StartChildWithPosixSpawn.
int StartChild(char* const argv[], char* const envp[], const ChildSetup& setup, pid_t* pid);

// A child LaunchChild started, until it is reaped. The child may still be reading what it was
// given when LaunchChild returns, so its record stays here, and the argv, envp and setup it was
// given must stay unchanged, until Reap; an unreaped child is waited for when this is destroyed.
class LaunchedChild {
 public:
  LaunchedChild() = default;
  LaunchedChild(pid_t pid, void* mapping) : pid_(pid), mapping_(mapping) {}
  LaunchedChild(LaunchedChild&& other) noexcept;
  LaunchedChild& operator=(LaunchedChild&& other) noexcept;
  LaunchedChild(const LaunchedChild&) = delete;
  LaunchedChild& operator=(const LaunchedChild&) = delete;
  ~LaunchedChild();

  pid_t pid() const { return pid_; }
  // Waits for the child: its status as waitpid gives it, with *exec_error (unless null) set to the
  // errno its program could not be run with, or 0 when it ran. Nothing is left to wait for after.
  int Reap(int* exec_error);

 private:
  pid_t pid_ = 0;
  void* mapping_ = nullptr;  // the child's record and stack, when made by clone3
};

// StartChild without waiting for the child's program to replace it, so this process goes on while
// the program is loaded: 0 with *child set, or the errno of a child that could not be made. That
// the program could not run is known once the child is reaped. Where clone3 is missing or refused,
// and on other systems, it is StartChild, whose errno then also covers the program.
int LaunchChild(char* const argv[], char* const envp[], const ChildSetup& setup,
                LaunchedChild* child);

// StartChild through posix_spawnp.
int StartChildWithPosixSpawn(char* const argv[], char* const envp[], const ChildSetup& setup,
                             pid_t* pid);

}  // namespace platform
