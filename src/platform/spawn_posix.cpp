#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/spawn.h"

namespace platform {

namespace {

// posix_spawn's attribute and file-action objects, destroyed on every path.
struct SpawnAttributes {
  posix_spawn_file_actions_t actions{};
  posix_spawnattr_t attributes{};
  SpawnAttributes() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnAttributes() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
};

#if defined(__linux__) && defined(__x86_64__)

// The kernel's struct clone_args in its first version, which every kernel with clone3 takes.
struct CloneArgs {
  uint64_t flags = 0;
  uint64_t pidfd = 0;
  uint64_t child_tid = 0;
  uint64_t parent_tid = 0;
  uint64_t exit_signal = 0;
  uint64_t stack = 0;
  uint64_t stack_size = 0;
  uint64_t tls = 0;
};
// Resets every handled signal to its default in the child (Linux 5.5).
constexpr uint64_t kCloneClearSighand = 0x100000000ULL;

// What the child reads, in memory it shares with the parent until its program runs, and the
// errno it leaves there when its program cannot run.
struct Child {
  char* const* argv;
  char* const* envp;
  const ChildSetup* setup;
  const sigset_t* mask;  // the parent's, the program's to start with
  int error;
};

// The child's side runs on a stack of its own in the parent's memory, as after vfork: system
// calls only, nothing allocated, no lock taken. Its own functions leave out the sanitizers'
// checks, which would take that stack for the parent thread's.
[[noreturn]] __attribute__((no_sanitize("address", "undefined"))) void ChildFails(Child& child,
                                                                                  int err) {
  child.error = err;
  ::_exit(127);
}

// execve of file, looked up on PATH unless it holds a "/", as posix_spawnp does: a directory
// that does not have it, or may not be searched, is passed over; the error is EACCES when some
// candidate was not executable, else ENOENT. Returns only when nothing ran, with the errno.
__attribute__((no_sanitize("address", "undefined"))) int ExecOnPath(const char* file,
                                                                    char* const argv[],
                                                                    char* const envp[]) {
  if (*file == '\0') {
    return ENOENT;
  }
  if (std::strchr(file, '/') != nullptr) {
    ::execve(file, argv, envp);
    return errno;
  }
  const char* path = std::getenv("PATH");
  if (path == nullptr) {
    path = "/bin:/usr/bin";
  }
  const size_t file_length = std::strlen(file);
  char candidate[PATH_MAX];
  bool denied = false;
  for (const char* dir = path;; ++dir) {
    const char* end = std::strchr(dir, ':');
    const size_t dir_length = end == nullptr ? std::strlen(dir) : static_cast<size_t>(end - dir);
    // An empty entry is the current directory.
    const size_t prefix = dir_length == 0 ? 0 : dir_length + 1;
    if (prefix + file_length < sizeof candidate) {
      std::copy_n(dir, dir_length, candidate);
      if (dir_length != 0) {
        candidate[dir_length] = '/';
      }
      std::memcpy(candidate + prefix, file, file_length + 1);
      ::execve(candidate, argv, envp);
      switch (errno) {
        case EACCES:
          denied = true;
          break;
        case ENOENT:
        case ENOTDIR:
        case ESTALE:
        case ENODEV:
        case ETIMEDOUT:
          break;
        default:
          return errno;
      }
    }
    if (end == nullptr) {
      return denied ? EACCES : ENOENT;
    }
    dir = end;
  }
}

__attribute__((no_sanitize("address", "undefined"))) int RunChild(void* arg) {
  Child& child = *static_cast<Child*>(arg);
  const ChildSetup& setup = *child.setup;
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  // A signal whose disposition cannot be set (SIGKILL) is passed over, as posix_spawn does.
  for (const int sig : setup.default_signals) {
    ::sigaction(sig, &default_action, nullptr);
  }
  if (!setup.cwd.empty() && ::chdir(setup.cwd.c_str()) != 0) {
    ChildFails(child, errno);
  }
  for (const ChildSetup::Stream& stream : setup.streams) {
    if (stream.from == ChildSetup::kDevNull) {
      const int fd = ::open("/dev/null", O_RDONLY);
      if (fd < 0 || (fd != stream.to && ::dup2(fd, stream.to) < 0)) {
        ChildFails(child, errno);
      }
      if (fd != stream.to) {
        ::close(fd);
      }
    } else if (stream.from == stream.to) {
      // dup2 onto itself would leave close-on-exec set.
      if (::fcntl(stream.from, F_SETFD, 0) < 0) {
        ChildFails(child, errno);
      }
    } else if (::dup2(stream.from, stream.to) < 0) {
      ChildFails(child, errno);
    }
  }
  ::sigprocmask(SIG_SETMASK, child.mask, nullptr);
  ChildFails(child, ExecOnPath(child.argv[0], child.argv, child.envp));
}

// clone3 with args, the child running child_main(arg) on the stack args names and exiting with
// what it returns: the child's pid, or minus the errno. Written out because the child must never
// return into a frame of the parent's, which the C library's syscall() would have it do.
long Clone3Running(CloneArgs* args, int (*child_main)(void*), void* arg) {
  long result = 0;
  asm volatile(
      "syscall\n\t"
      "testq %%rax, %%rax\n\t"
      "jnz 1f\n\t"
      "movq %[arg], %%rdi\n\t"
      "movq %[main], %%rsi\n\t"
      "xorl %%ebp, %%ebp\n\t"
      "callq *%%rsi\n\t"
      "movl %%eax, %%edi\n\t"
      "movl %[exit_call], %%eax\n\t"
      "syscall\n\t"
      "hlt\n\t"
      "1:\n\t"
      : "=a"(result)
      : "0"(static_cast<long>(SYS_clone3)), "D"(args),
        "S"(sizeof(CloneArgs)), [main] "r"(child_main), [arg] "r"(arg), [exit_call] "i"(SYS_exit)
      : "rcx", "r11", "memory");
  return result;
}

// StartChild through clone3; *refused when this system does not offer it, and nothing started.
int StartChildWithClone3(char* const argv[], char* const envp[], const ChildSetup& setup,
                         pid_t* pid, bool* refused) {
  // The child's frames: a path built from PATH, and room for the C library's calls.
  constexpr size_t kStackSize = size_t{64} * 1024;
  void* stack = ::mmap(nullptr, kStackSize, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) {
    return errno;
  }
  // Blocked until the child has reset its handlers and set the mask its program starts with.
  sigset_t all;
  sigset_t old;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &old);
  Child child{argv, envp, &setup, &old, 0};
  CloneArgs args;
  args.flags = CLONE_VM | CLONE_VFORK | kCloneClearSighand;
  args.exit_signal = SIGCHLD;
  args.stack = reinterpret_cast<uintptr_t>(stack);
  args.stack_size = kStackSize;
  const long made = Clone3Running(&args, RunChild, &child);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
  ::munmap(stack, kStackSize);
  if (made < 0) {
    *refused = made == -ENOSYS || made == -EINVAL || made == -EPERM;
    return static_cast<int>(-made);
  }
  if (child.error != 0) {
    int status = 0;
    while (::waitpid(static_cast<pid_t>(made), &status, 0) < 0 && errno == EINTR) {
    }
    return child.error;
  }
  *pid = static_cast<pid_t>(made);
  return 0;
}

#endif

}  // namespace

int StartChildWithPosixSpawn(char* const argv[], char* const envp[], const ChildSetup& setup,
                             pid_t* pid) {
  SpawnAttributes spawn;
  if (!setup.default_signals.empty()) {
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int sig : setup.default_signals) {
      sigaddset(&defaults, sig);
    }
    posix_spawnattr_setsigdefault(&spawn.attributes, &defaults);
    posix_spawnattr_setflags(&spawn.attributes, POSIX_SPAWN_SETSIGDEF);
  }
  if (!setup.cwd.empty()) {
    posix_spawn_file_actions_addchdir_np(&spawn.actions, setup.cwd.c_str());
  }
  for (const ChildSetup::Stream& stream : setup.streams) {
    if (stream.from == ChildSetup::kDevNull) {
      posix_spawn_file_actions_addopen(&spawn.actions, stream.to, "/dev/null", O_RDONLY, 0);
    } else {
      posix_spawn_file_actions_adddup2(&spawn.actions, stream.from, stream.to);
    }
  }
  return posix_spawnp(pid, argv[0], &spawn.actions, &spawn.attributes, argv, envp);
}

int StartChild(char* const argv[], char* const envp[], const ChildSetup& setup, pid_t* pid) {
#if defined(__linux__) && defined(__x86_64__)
  static std::atomic<bool> clone3_refused{false};
  if (!clone3_refused.load(std::memory_order_relaxed)) {
    bool refused = false;
    const int err = StartChildWithClone3(argv, envp, setup, pid, &refused);
    if (!refused) {
      return err;
    }
    clone3_refused.store(true, std::memory_order_relaxed);
  }
#endif
  return StartChildWithPosixSpawn(argv, envp, setup, pid);
}

}  // namespace platform
