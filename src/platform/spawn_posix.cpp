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
#include <new>
#include <utility>

#include "platform/side_by_side.h"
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

// A system call made directly, without the C library's wrapper, which would set errno: a child
// that runs beside its parent in the parent's memory must not write the parent thread's errno.
// Returns the result, or minus the errno.
long DirectCall(long number, long a = 0, long b = 0, long c = 0, long d = 0) {
  long result = 0;
  register long r10 asm("r10") = d;
  asm volatile("syscall"
               : "=a"(result)
               : "0"(number), "D"(a), "S"(b), "d"(c), "r"(r10)
               : "rcx", "r11", "memory");
  return result;
}

// The kernel's struct sigaction, which rt_sigaction takes.
struct KernelSigaction {
  void (*handler)(int) = SIG_DFL;
  unsigned long flags = 0;
  void (*restorer)() = nullptr;
  uint64_t mask = 0;
};
constexpr long kKernelSigsetSize = 8;

// What the child reads while it sets itself up, kept at the low end of its stack's mapping with
// the errno it leaves there when its program cannot run.
struct Child {
  char* const* argv;
  char* const* envp;
  const ChildSetup* setup;
  const char* path;  // the parent's PATH, where a name without "/" is looked for
  sigset_t mask;     // the parent's, the program's to start with
  std::atomic<int> error;
};

// The child's side runs on a stack of its own in the parent's memory: direct system calls only,
// nothing allocated, no lock taken, nothing of the parent's written but its own record. It may
// run beside the parent (LaunchChild) or with the parent waiting (StartChild, as after vfork).
// Its own functions leave out the sanitizers' checks, which would take that stack for the parent
// thread's.
[[noreturn]] __attribute__((no_sanitize("address", "undefined"))) void ChildFails(Child& child,
                                                                                  long err) {
  child.error.store(static_cast<int>(err), std::memory_order_relaxed);
  DirectCall(SYS_exit, 127);
  __builtin_unreachable();
}

// execve of file, looked up on path unless it holds a "/", as posix_spawnp does: a directory
// that does not have it, or may not be searched, is passed over; the error is EACCES when some
// candidate was not executable, else ENOENT. Returns only when nothing ran, with the errno.
__attribute__((no_sanitize("address", "undefined"))) long ExecOnPath(const char* file,
                                                                     const char* path,
                                                                     char* const argv[],
                                                                     char* const envp[]) {
  const auto exec = [argv, envp](const char* name) {
    return -DirectCall(SYS_execve, reinterpret_cast<long>(name), reinterpret_cast<long>(argv),
                       reinterpret_cast<long>(envp));
  };
  if (*file == '\0') {
    return ENOENT;
  }
  if (std::strchr(file, '/') != nullptr) {
    return exec(file);
  }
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
      switch (const long err = exec(candidate)) {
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
          return err;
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
  const KernelSigaction default_action;
  // A signal whose disposition cannot be set (SIGKILL) is passed over, as posix_spawn does.
  for (const int sig : setup.default_signals) {
    DirectCall(SYS_rt_sigaction, sig, reinterpret_cast<long>(&default_action), 0,
               kKernelSigsetSize);
  }
  if (!setup.cwd.empty()) {
    if (const long err = DirectCall(SYS_chdir, reinterpret_cast<long>(setup.cwd.c_str()));
        err < 0) {
      ChildFails(child, -err);
    }
  }
  for (const ChildSetup::Stream& stream : setup.streams) {
    long from = stream.from;
    if (from == ChildSetup::kDevNull) {
      from = DirectCall(SYS_openat, AT_FDCWD, reinterpret_cast<long>("/dev/null"), O_RDONLY);
      if (from < 0) {
        ChildFails(child, -from);
      }
    }
    // dup2 onto itself would leave close-on-exec set.
    const long done = from == stream.to ? DirectCall(SYS_fcntl, from, F_SETFD, 0)
                                        : DirectCall(SYS_dup2, from, stream.to);
    if (done < 0) {
      ChildFails(child, -done);
    }
    if (stream.from == ChildSetup::kDevNull && from != stream.to) {
      DirectCall(SYS_close, from);
    }
  }
  DirectCall(SYS_rt_sigprocmask, SIG_SETMASK, reinterpret_cast<long>(&child.mask), 0,
             kKernelSigsetSize);
  ChildFails(child, ExecOnPath(child.argv[0], child.path, child.argv, child.envp));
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

// The child's mapping: its record at the low end, its stack above, growing down.
constexpr size_t kChildMappingSize = size_t{64} * 1024;

// One child's mapping kept for the next child: unmapping one a child ran on interrupts every
// processor that ran it, and a fresh one is faulted in again.
std::atomic<void*> spare_child_mapping{nullptr};

// A mapping for a child, the spare one when free; nullptr with errno set when none can be made.
void* TakeChildMapping() {
  if (void* spare = spare_child_mapping.exchange(nullptr)) {
    return spare;
  }
  void* made = ::mmap(nullptr, kChildMappingSize, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  return made == MAP_FAILED ? nullptr : made;
}

// Keeps a mapping no child runs on any more as the spare, or unmaps it when there is one.
void GiveBackChildMapping(void* mapping) {
  void* none = nullptr;
  if (!spare_child_mapping.compare_exchange_strong(none, mapping)) {
    ::munmap(mapping, kChildMappingSize);
  }
}

// Makes a child with clone3 running RunChild on a mapping of its own, which *mapping is set to;
// with wait_for_exec the parent sleeps, as after vfork, until the child's program runs or the
// child ends. The child's pid, or minus the errno; *refused when this system does not offer
// clone3 and nothing was started.
long Clone3Child(char* const argv[], char* const envp[], const ChildSetup& setup,
                 bool wait_for_exec, void** mapping, bool* refused) {
  void* stack = TakeChildMapping();
  if (stack == nullptr) {
    return -errno;
  }
  // Blocked until the child has reset its handlers and set the mask its program starts with.
  sigset_t all;
  sigfillset(&all);
  Child* child = new (stack) Child{argv, envp, &setup, std::getenv("PATH"), {}, {0}};
  pthread_sigmask(SIG_SETMASK, &all, &child->mask);
  CloneArgs args;
  args.flags = CLONE_VM | (wait_for_exec ? CLONE_VFORK : 0) | kCloneClearSighand;
  args.exit_signal = SIGCHLD;
  args.stack = reinterpret_cast<uintptr_t>(stack) + sizeof(Child);
  args.stack_size = kChildMappingSize - sizeof(Child);
  const long made = Clone3Running(&args, RunChild, child);
  pthread_sigmask(SIG_SETMASK, &child->mask, nullptr);
  // Not waited for, the child would be queued behind this thread.
  if (made > 0 && !wait_for_exec) {
    MoveOffThisProcessor(static_cast<pid_t>(made));
  }
  if (made < 0) {
    GiveBackChildMapping(stack);
    *refused = made == -ENOSYS || made == -EINVAL || made == -EPERM;
    return made;
  }
  *mapping = stack;
  return made;
}

// The errno a child made by Clone3Child left in its mapping; 0 once its program runs.
int ChildError(void* mapping) {
  return static_cast<Child*>(mapping)->error.load(std::memory_order_relaxed);
}

// StartChild through clone3; *refused when this system does not offer it, and nothing started.
int StartChildWithClone3(char* const argv[], char* const envp[], const ChildSetup& setup,
                         pid_t* pid, bool* refused) {
  void* mapping = nullptr;
  const long made = Clone3Child(argv, envp, setup, true, &mapping, refused);
  if (made < 0) {
    return static_cast<int>(-made);
  }
  const int error = ChildError(mapping);
  GiveBackChildMapping(mapping);
  if (error != 0) {
    // The child has ended; reaped here, as the caller never learns its pid.
    LaunchedChild(static_cast<pid_t>(made), nullptr).Reap(nullptr);
    return error;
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

int LaunchChild(char* const argv[], char* const envp[], const ChildSetup& setup,
                LaunchedChild* child) {
#if defined(__linux__) && defined(__x86_64__)
  bool refused = false;
  void* mapping = nullptr;
  const long made = Clone3Child(argv, envp, setup, false, &mapping, &refused);
  if (made >= 0) {
    *child = LaunchedChild(static_cast<pid_t>(made), mapping);
    return 0;
  }
  if (!refused) {
    return static_cast<int>(-made);
  }
#endif
  pid_t pid = 0;
  if (const int err = StartChild(argv, envp, setup, &pid); err != 0) {
    return err;
  }
  *child = LaunchedChild(pid, nullptr);
  return 0;
}

LaunchedChild::LaunchedChild(LaunchedChild&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), mapping_(std::exchange(other.mapping_, nullptr)) {}

LaunchedChild& LaunchedChild::operator=(LaunchedChild&& other) noexcept {
  if (this != &other) {
    Reap(nullptr);
    pid_ = std::exchange(other.pid_, 0);
    mapping_ = std::exchange(other.mapping_, nullptr);
  }
  return *this;
}

LaunchedChild::~LaunchedChild() {
  Reap(nullptr);
}

int LaunchedChild::Reap(int* exec_error) {
  int status = 0;
  if (pid_ > 0) {
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = 0;
  }
  int error = 0;
#if defined(__linux__) && defined(__x86_64__)
  if (mapping_ != nullptr) {
    error = ChildError(mapping_);
    GiveBackChildMapping(mapping_);
    mapping_ = nullptr;
  }
#endif
  if (exec_error != nullptr) {
    *exec_error = error;
  }
  return status;
}

}  // namespace platform
