#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <filesystem>
#include <random>
#include <utility>

#include "platform/files.h"
#include "platform/populate.h"

namespace platform {

namespace {

base::Error SystemError(std::string_view verb, const std::string& path, int err) {
  const std::error_code code(err, std::generic_category());
  return base::Error::FromCode(std::string(verb) + " " + path + ": " + code.message(), code);
}

// openat(2) of path relative to the directory dir_fd (AT_FDCWD: the working directory), retried
// on EINTR.
int OpenRetrying(const std::string& path, int flags, int mode, int dir_fd = AT_FDCWD) {
  int fd = -1;
  do {
    fd = ::openat(dir_fd, path.c_str(), flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

// The size of fd when it is a regular file; else closes it and fails: is_a_directory for a
// directory, "open <path>: not a regular file" for anything else.
base::Result<size_t> RegularFileSize(int fd, const std::string& path) {
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    const int err = errno;
    ::close(fd);
    return SystemError("stat", path, err);
  }
  if (S_ISDIR(info.st_mode)) {
    ::close(fd);
    return SystemError("open", path, EISDIR);
  }
  if (!S_ISREG(info.st_mode)) {
    ::close(fd);
    return base::Error::FromCode("open " + path + ": not a regular file",
                                 std::make_error_code(std::errc::invalid_argument));
  }
  return static_cast<size_t>(std::max<off_t>(info.st_size, 0));
}

// fd when it is a regular file; else closes it and fails as RegularFileSize does.
base::Result<int> RequireRegular(int fd, const std::string& path) {
  base::Result<size_t> size = RegularFileSize(fd, path);
  if (!size) {
    return size.error();
  }
  return fd;
}

// Opens a file to read without blocking on a FIFO or device.
base::Result<int> OpenForReading(const std::string& path) {
  const int fd = OpenRetrying(path, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0) {
    return SystemError("open", path, errno);
  }
  return fd;
}

// read(2) retried on EINTR.
ssize_t ReadRetrying(int fd, char* into, size_t size) {
  ssize_t n = 0;
  do {
    n = ::read(fd, into, size);
  } while (n < 0 && errno == EINTR);
  return n;
}

// Takes a shared lock on fd, released when it is closed: 0, or the errno of the failure.
int LockShared(int fd) {
  while (::flock(fd, LOCK_SH) != 0) {
    if (errno != EINTR) {
      return errno;
    }
  }
  return 0;
}

// Reads the regular file fd of size bytes and closes it. With size_is_final that size is taken
// as the end, sparing the read that would only confirm it (callers hold a lock that keeps
// cooperating writers out); otherwise, or when the size is 0 (files the system sizes as they are
// read), it reads on to the end.
base::Result<std::string> ReadAndClose(int fd, const std::string& path, size_t size,
                                       bool size_is_final) {
  // Read straight into the text: session files are read by the thousand. Reading on to the end
  // has room for one byte more than the size, so the read that finds the end needs no second,
  // larger buffer; fresh memory is dear, as every page is faulted in on first touch.
  const bool to_end = !size_is_final || size == 0;
  std::string content;
  content.reserve(to_end ? size + 1 : size);
  PopulateForWriting(content.data(), content.capacity());
  content.resize(to_end ? size + 1 : size);
  size_t filled = 0;
  while (true) {
    if (filled == content.size()) {
      if (!to_end) {
        break;
      }
      content.resize(std::max<size_t>(2 * content.size(), 65536));
    }
    const ssize_t n = ReadRetrying(fd, content.data() + filled, content.size() - filled);
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return SystemError("read", path, err);
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<size_t>(n);
  }
  ::close(fd);
  content.resize(filled);
  return content;
}

constexpr std::string_view kTempMark = ".tmp-";

// A name beside path for a file that is written before it takes path's place: the writer's
// process ID after kTempMark tells whether the writer is still alive.
std::string TempNameBeside(const std::string& path) {
  std::random_device random;
  return path + std::string(kTempMark) + std::to_string(::getpid()) + "-" +
         std::to_string(random());
}

// The process ID of the writer of a temp file named by TempNameBeside; 0 for any other name.
pid_t TempWriter(std::string_view name) {
  const size_t mark = name.rfind(kTempMark);
  if (mark == std::string_view::npos) {
    return 0;
  }
  const std::string_view rest = name.substr(mark + kTempMark.size());
  pid_t pid = 0;
  const auto [end, err] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
  if (err != std::errc() || end == rest.data() + rest.size() || *end != '-' || pid <= 0) {
    return 0;
  }
  return pid;
}

// Removes the temp files in dir whose writer no longer runs: a process killed between creating
// its temp file and renaming it leaves the file behind, and nothing else would ever remove it.
void RemoveAbandonedTemps(const std::filesystem::path& dir) {
  std::error_code code;
  for (std::filesystem::directory_iterator it(dir, code), end; !code && it != end;
       it.increment(code)) {
    const std::string name = it->path().filename().string();
    const pid_t writer = TempWriter(name);
    if (writer != 0 && ::kill(writer, 0) != 0 && errno == ESRCH) {
      ::unlink(it->path().c_str());
    }
  }
}

}  // namespace

File::File(File&& other) noexcept : fd_(other.fd_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = other.fd_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

base::Status File::WriteOnce(std::string_view data) {
  return WritePieces(std::span<const std::string_view>(&data, 1));
}

base::Status File::WritePieces(std::span<const std::string_view> pieces) {
  std::vector<iovec> gathered;
  size_t next = 0;
  // How much of pieces[next] is already written.
  size_t offset = 0;
  while (true) {
    gathered.clear();
    for (size_t i = next; i < pieces.size() && gathered.size() < IOV_MAX; ++i) {
      const std::string_view piece = pieces[i].substr(i == next ? offset : 0);
      if (!piece.empty()) {
        gathered.push_back({const_cast<char*>(piece.data()), piece.size()});
      }
    }
    if (gathered.empty()) {
      return {};
    }
    const ssize_t written = ::writev(fd_, gathered.data(), static_cast<int>(gathered.size()));
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written < 0) {
      return SystemError("write", path_, errno);
    }
    if (written == 0) {
      return SystemError("write", path_, EIO);
    }
    for (auto left = static_cast<size_t>(written); left > 0;) {
      const size_t rest = pieces[next].size() - offset;
      if (left < rest) {
        offset += left;
        break;
      }
      left -= rest;
      ++next;
      offset = 0;
    }
  }
}

base::Status File::AppendWhole(std::string_view data) {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    return SystemError("stat", path_, errno);
  }
  base::Status written = WriteOnce(data);
  if (!written && ::ftruncate(fd_, info.st_size) != 0) {
    return base::Error::WithCauses(
        written.error().message() + " (cutting the file back to " + std::to_string(info.st_size) +
            " bytes failed: " + SystemError("truncate", path_, errno).message() + ")",
        {written.error()});
  }
  return written;
}

base::Status File::Lock() {
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      return SystemError("lock", path_, errno);
    }
  }
  return {};
}

base::Status File::Sync() {
  if (::fsync(fd_) != 0) {
    return SystemError("sync", path_, errno);
  }
  return {};
}

base::Status File::Close() {
  const int fd = fd_;
  fd_ = -1;
  // close(2) must not be retried on EINTR on Linux: the descriptor is already released.
  if (::close(fd) != 0 && errno != EINTR) {
    return SystemError("close", path_, errno);
  }
  return {};
}

base::Result<File> CreateExclusive(const std::string& path, int mode) {
  const int fd = OpenRetrying(path, O_WRONLY | O_CREAT | O_EXCL, mode);
  if (fd < 0) {
    return SystemError("open", path, errno);
  }
  return File(fd, path);
}

base::Result<File> OpenAppend(const std::string& path) {
  const int fd = OpenRetrying(path, O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK, 0);
  if (fd < 0 && errno == ELOOP) {
    return base::Error::FromCode("open " + path + ": is a symbolic link",
                                 std::make_error_code(std::errc::too_many_symbolic_link_levels));
  }
  if (fd < 0) {
    return SystemError("open", path, errno);
  }
  base::Result<int> regular = RequireRegular(fd, path);
  if (!regular) {
    return regular.error();
  }
  return File(*regular, path);
}

base::Result<std::string> ReadFile(const std::string& path) {
  base::Result<int> fd = OpenForReading(path);
  if (!fd) {
    return fd.error();
  }
  base::Result<size_t> size = RegularFileSize(*fd, path);
  if (!size) {
    return size.error();
  }
  return ReadAndClose(*fd, path, *size, false);
}

base::Result<std::string> ReadFileShared(const std::string& path) {
  base::Result<int> opened = OpenForReading(path);
  if (!opened) {
    return opened.error();
  }
  const int fd = *opened;
  // The file is checked for its type after locking, so the one fstat gives the size the lock
  // makes final.
  if (const int err = LockShared(fd); err != 0) {
    ::close(fd);
    return SystemError("lock", path, err);
  }
  base::Result<size_t> size = RegularFileSize(fd, path);
  if (!size) {
    return size.error();
  }
  return ReadAndClose(fd, path, *size, true);
}

base::Result<Directory> Directory::Open(const std::string& dir) {
  const int fd = OpenRetrying(dir, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) {
    return SystemError("open", dir, errno);
  }
  return Directory(fd, dir);
}

Directory::Directory(Directory&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)) {}

Directory& Directory::operator=(Directory&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    path_ = std::move(other.path_);
  }
  return *this;
}

Directory::~Directory() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

base::Result<std::vector<std::string>> Directory::RegularFileNames(std::string_view suffix) const {
  // The stream reads the directory through an open file of its own, from its start, while this
  // descriptor stays open to open the files.
  const int stream_fd = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* entries = stream_fd < 0 ? nullptr : ::fdopendir(stream_fd);
  if (entries == nullptr) {
    const int err = errno;
    if (stream_fd >= 0) {
      ::close(stream_fd);
    }
    return SystemError("open", path_, err);
  }
  std::vector<std::string> names;
  int read_error = 0;
  while (true) {
    errno = 0;
    const dirent* entry = ::readdir(entries);
    if (entry == nullptr) {
      read_error = errno;
      break;
    }
    const std::string_view name = entry->d_name;
    if (!name.ends_with(suffix)) {
      continue;
    }
    // The entry's type spares a stat, except where it names a link or the file system does not
    // say.
    bool regular = entry->d_type == DT_REG;
    if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
      struct stat info {};
      regular = ::fstatat(fd_, entry->d_name, &info, 0) == 0 && S_ISREG(info.st_mode);
    }
    if (regular) {
      names.emplace_back(name);
    }
  }
  ::closedir(entries);
  if (read_error != 0) {
    return SystemError("open", path_, read_error);
  }
  return names;
}

base::Result<std::string> Directory::ReadListedFileShared(const std::string& name) const {
  // Session listings read files by the thousand: the path for messages is made only for one.
  const auto path = [&] { return path_ + "/" + name; };
  const int fd = OpenRetrying(name, O_RDONLY | O_NONBLOCK, 0, fd_);
  if (fd < 0) {
    return SystemError("open", path(), errno);
  }
  if (const int err = LockShared(fd); err != 0) {
    ::close(fd);
    return SystemError("lock", path(), err);
  }
  // Text that ends, the read after it finding nothing, before the buffer is full is the whole of
  // a regular file: the listing named one, and the lock keeps cooperating writers out. Anything
  // else (nothing at all, or a full buffer) is settled by the file's type and size.
  char head[16384];
  size_t filled = 0;
  while (filled < sizeof head) {
    const ssize_t n = ReadRetrying(fd, head + filled, sizeof head - filled);
    if (n < 0) {
      const int err = errno;
      ::close(fd);
      return SystemError("read", path(), err);
    }
    if (n == 0) {
      break;
    }
    filled += static_cast<size_t>(n);
  }
  if (filled > 0 && filled < sizeof head) {
    ::close(fd);
    return std::string(head, filled);
  }
  base::Result<size_t> size = RegularFileSize(fd, path());
  if (!size) {
    return size.error();
  }
  if (::lseek(fd, 0, SEEK_SET) < 0) {
    const int err = errno;
    ::close(fd);
    return SystemError("read", path(), err);
  }
  return ReadAndClose(fd, path(), *size, true);
}

base::Status CreateExclusiveWithContent(const std::string& path, std::string_view content,
                                        int mode) {
  const std::string temp = TempNameBeside(path);
  auto file = CreateExclusive(temp, mode);
  if (!file) {
    return file.error();
  }
  base::Status status = file->WriteOnce(content);
  if (base::Status closed = file->Close(); status && !closed) {
    status = closed;
  }
  // link(2) refuses an existing target, so the check and the creation are one step.
  if (status && ::link(temp.c_str(), path.c_str()) != 0) {
    status = SystemError("open", path, errno);
  }
  ::unlink(temp.c_str());
  return status;
}

base::Status AtomicReplace(const std::string& path, std::string_view content, int mode) {
  return AtomicReplace(path, std::span<const std::string_view>(&content, 1), mode);
}

base::Status WriteToDescriptor(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      const std::error_code code(written < 0 ? errno : EIO, std::generic_category());
      return base::Error::FromCode(code.message(), code);
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

base::Result<size_t> ReadFromDescriptor(int fd, char* into, size_t size) {
  const ssize_t got = ReadRetrying(fd, into, size);
  if (got < 0) {
    const std::error_code code(errno, std::generic_category());
    return base::Error::FromCode(code.message(), code);
  }
  return static_cast<size_t>(got);
}

base::Result<PendingReplace> PrepareReplace(const std::string& path,
                                            std::span<const std::string_view> pieces, int mode) {
  RemoveAbandonedTemps(std::filesystem::path(path).parent_path());
  // The temp file sits beside the target so that the rename stays on one file system.
  PendingReplace pending(path, TempNameBeside(path));
  auto file = CreateExclusive(pending.temp_, mode);
  if (!file) {
    pending.temp_.clear();
    return file.error();
  }
  base::Status status = file->WritePieces(pieces);
  if (status) {
    status = file->Sync();
  }
  if (base::Status closed = file->Close(); status && !closed) {
    status = closed;
  }
  if (!status) {
    return status.error();
  }
  return pending;
}

PendingReplace::PendingReplace(PendingReplace&& other) noexcept
    : path_(std::move(other.path_)), temp_(std::exchange(other.temp_, {})) {}

PendingReplace& PendingReplace::operator=(PendingReplace&& other) noexcept {
  if (this != &other) {
    Discard();
    path_ = std::move(other.path_);
    temp_ = std::exchange(other.temp_, {});
  }
  return *this;
}

PendingReplace::~PendingReplace() {
  Discard();
}

void PendingReplace::Discard() {
  if (!temp_.empty()) {
    ::unlink(temp_.c_str());
    temp_.clear();
  }
}

base::Status PendingReplace::Commit() {
  if (::rename(temp_.c_str(), path_.c_str()) != 0) {
    base::Error failed = SystemError("rename", temp_, errno);
    Discard();
    return failed;
  }
  temp_.clear();
  return {};
}

base::Status AtomicReplace(const std::string& path, std::span<const std::string_view> pieces,
                           int mode) {
  base::Result<PendingReplace> pending = PrepareReplace(path, pieces, mode);
  if (!pending) {
    return pending.error();
  }
  return pending->Commit();
}

base::Status RequireInside(const std::string& dir, const std::string& path) {
  std::error_code code;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, code))) {
    return {};
  }
  const std::filesystem::path target = std::filesystem::weakly_canonical(path, code);
  const std::filesystem::path base = std::filesystem::weakly_canonical(dir, code);
  if (code) {
    return base::Error::FromCode("resolve " + path + ": " + code.message(), code);
  }
  const auto [base_end, target_at] =
      std::mismatch(base.begin(), base.end(), target.begin(), target.end());
  if (base_end != base.end()) {
    return base::Error(path + " leads outside " + dir + " (to " + target.string() + ")");
  }
  return {};
}

base::Status CreateDirectories(const std::string& dir, int mode) {
  std::error_code code;
  const std::filesystem::path target(dir);
  std::filesystem::path current;
  for (const auto& part : target) {
    current /= part;
    if (::mkdir(current.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) {
      return SystemError("mkdir", current.string(), errno);
    }
  }
  if (!std::filesystem::is_directory(target, code)) {
    return SystemError("mkdir", dir, code ? code.value() : ENOTDIR);
  }
  return {};
}

base::Result<DirectoryLock> DirectoryLock::Acquire(const std::string& dir) {
  const int fd = OpenRetrying(dir, O_RDONLY | O_DIRECTORY, 0);
  if (fd < 0) {
    return SystemError("open", dir, errno);
  }
  // flock on the directory itself: no lock file to leave behind, and the kernel releases the
  // lock when the process dies.
  while (::flock(fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      const int err = errno;
      ::close(fd);
      return SystemError("lock", dir, err);
    }
  }
  return DirectoryLock(fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) {
  other.fd_ = -1;
}

DirectoryLock& DirectoryLock::operator=(DirectoryLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

DirectoryLock::~DirectoryLock() {
  if (fd_ >= 0) {
    ::close(fd_);  // closing the last descriptor releases the flock
  }
}

}  // namespace platform
