#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <cstring>
#include <mutex>

#include "platform/signal_cleanup.h"

namespace platform {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
constexpr int kDirSlots = 4;
constexpr int kChildSlots = 16;

// A slot is claimed by one registration; the handler reads only slots marked used, and a slot's
// text is written before it is marked.
struct DirSlot {
  std::atomic<bool> claimed{false};
  std::atomic<bool> used{false};
  char path[PATH_MAX] = {};
};
std::array<DirSlot, kDirSlots> g_dirs;
std::array<std::atomic<pid_t>, kChildSlots> g_children{};

std::mutex g_install_mutex;
int g_registered = 0;  // guarded by g_install_mutex
struct sigaction g_previous[NSIG];

// Removes every entry of the directory and then the directory, with system calls only (the
// handler may not allocate). getdents64 has no glibc wrapper on every system, hence syscall().
void RemoveFlatDirectory(const char* path) {
  const int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    alignas(8) char buffer[4096];
    long n = 0;
    while ((n = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer)) > 0) {
      for (long at = 0; at < n;) {
        const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
          ::unlinkat(fd, entry->d_name, 0);
        }
        at += entry->d_reclen;
      }
    }
    ::close(fd);
  }
  ::rmdir(path);
}

void OnSignal(int sig) {
  for (std::atomic<pid_t>& child : g_children) {
    if (const pid_t pid = child.load(); pid > 0) {
      ::kill(pid, SIGTERM);
    }
  }
  for (DirSlot& dir : g_dirs) {
    if (dir.used.load()) {
      RemoveFlatDirectory(dir.path);
    }
  }
  // Hand the signal to whoever had it before (usually the default action) and raise it again:
  // the process then ends with the status the signal gives.
  ::sigaction(sig, &g_previous[sig], nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  ::raise(sig);
}

void Register() {
  const std::lock_guard<std::mutex> lock(g_install_mutex);
  if (g_registered++ > 0) {
    return;
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  for (const int sig : kSignals) {
    sigaddset(&action.sa_mask, sig);
  }
  for (const int sig : kSignals) {
    ::sigaction(sig, &action, &g_previous[sig]);
  }
}

void Unregister() {
  const std::lock_guard<std::mutex> lock(g_install_mutex);
  if (--g_registered > 0) {
    return;
  }
  for (const int sig : kSignals) {
    ::sigaction(sig, &g_previous[sig], nullptr);
  }
}

}  // namespace

RemoveDirOnSignal::RemoveDirOnSignal(const std::string& dir) : slot_(-1) {
  if (dir.size() >= PATH_MAX) {
    return;
  }
  for (int i = 0; i < kDirSlots; ++i) {
    bool expected = false;
    DirSlot& slot = g_dirs[static_cast<size_t>(i)];
    if (slot.claimed.compare_exchange_strong(expected, true)) {
      std::memcpy(slot.path, dir.c_str(), dir.size() + 1);
      Register();
      slot.used.store(true);
      slot_ = i;
      return;
    }
  }
}

RemoveDirOnSignal::~RemoveDirOnSignal() {
  if (slot_ < 0) {
    return;
  }
  DirSlot& slot = g_dirs[static_cast<size_t>(slot_)];
  slot.used.store(false);
  Unregister();
  slot.claimed.store(false);
}

EndChildOnSignal::EndChildOnSignal(pid_t pid) : slot_(-1) {
  Register();
  for (int i = 0; i < kChildSlots; ++i) {
    pid_t expected = 0;
    if (g_children[static_cast<size_t>(i)].compare_exchange_strong(expected, pid)) {
      slot_ = i;
      return;
    }
  }
  Unregister();
}

EndChildOnSignal::~EndChildOnSignal() {
  if (slot_ < 0) {
    return;
  }
  g_children[static_cast<size_t>(slot_)].store(0);
  Unregister();
}

}  // namespace platform
