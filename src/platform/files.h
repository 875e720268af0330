#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.h"

namespace platform {

// Every error below carries the errno as its code (HasCode(err, std::errc::file_exists), ...)
// and its message is "<verb> <path>: <system text>", such as "open /x/y: No such file or
// directory".

// An open file descriptor, closed on destruction if Close was not called.
class File {
 public:
  File() = default;
  explicit File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  // Writes all of data in one write call. When the system writes less (a full disk), the rest is
  // written after it, so the error reported is the one that stopped the write (ENOSPC, EDQUOT,
  // EFBIG), never a bare short count.
  base::Status WriteOnce(std::string_view data);
  // Writes the pieces one after another as one text, gathered into as few write calls as the
  // system allows; a short write goes on where it stopped, as WriteOnce's does.
  base::Status WritePieces(std::span<const std::string_view> pieces);
  // WriteOnce at the end of the file; when it fails the file is cut back to the size it had, so
  // it ends where it did and a retry writes nothing twice. Call under Lock.
  base::Status AppendWhole(std::string_view data);
  // Takes an exclusive advisory lock on the file, held until it is closed, so a reader using
  // ReadFileShared sees what is written under it whole or not at all.
  base::Status Lock();
  // Flushes the file's data to the device.
  base::Status Sync();
  base::Status Close();

 private:
  int fd_ = -1;
  std::string path_;
};

// Creates path for writing only; fails with file_exists when it exists.
base::Result<File> CreateExclusive(const std::string& path, int mode = 0644);
// Opens an existing regular file for appending; never creates it (no_such_file_or_directory).
// A final symbolic link is refused ("open <path>: is a symbolic link",
// too_many_symbolic_link_levels) rather than followed, so an append never lands outside the
// directory it names; anything but a regular file (a FIFO, a device) is refused without blocking
// ("open <path>: not a regular file").
base::Result<File> OpenAppend(const std::string& path);

// The whole content of a regular file. Opened without blocking and checked on the descriptor, so
// a FIFO or device in its place is refused ("open <path>: not a regular file") instead of read.
base::Result<std::string> ReadFile(const std::string& path);

// ReadFile under a shared advisory lock: waits while a writer holds File::Lock on the file, so a
// write larger than a page is never seen half done.
base::Result<std::string> ReadFileShared(const std::string& path);

// A directory held open while its files are listed and read: each file is opened by its name
// in the directory, so the path to the directory is looked up once, not once per file.
class Directory {
 public:
  // Opens dir; a missing dir fails with no_such_file_or_directory.
  static base::Result<Directory> Open(const std::string& dir);
  Directory(Directory&& other) noexcept;
  Directory& operator=(Directory&& other) noexcept;
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;
  ~Directory();

  const std::string& path() const { return path_; }

  // The names of the regular files (symbolic links followed) that end in suffix, in no particular
  // order; other entries are skipped without being opened.
  base::Result<std::vector<std::string>> RegularFileNames(std::string_view suffix) const;

  // ReadFileShared of the file name, which RegularFileNames gave: the entry said it was a regular
  // file, so its type is checked only where reading it leaves that open (nothing read, or 16 KB
  // or more), and a small file costs no stat. Errors name "<dir>/<name>".
  base::Result<std::string> ReadListedFileShared(const std::string& name) const;

 private:
  Directory(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  int fd_ = -1;
  std::string path_;
};

// Creates path holding content, failing with file_exists when it exists. The content is written
// to a temp file beside path and linked into place, so no reader ever sees the file part-written.
base::Status CreateExclusiveWithContent(const std::string& path, std::string_view content,
                                        int mode = 0644);

// Writes content to a temp file beside path, flushes it, and renames it over path. Temp files of
// earlier replacements in the same directory whose writing process is gone (killed mid-write) are
// removed first.
base::Status AtomicReplace(const std::string& path, std::string_view content, int mode = 0644);
// AtomicReplace with the content given as pieces written one after the other.
base::Status AtomicReplace(const std::string& path, std::span<const std::string_view> pieces,
                           int mode = 0644);

// Writes all of data to the open descriptor fd, going on after short writes and interrupted
// calls; fails with the system's text as the message and its errno as the code.
base::Status WriteToDescriptor(int fd, std::string_view data);
// Reads up to size bytes from the open descriptor fd into into, again when interrupted; 0 at the
// end of the input. Fails as WriteToDescriptor does.
base::Result<size_t> ReadFromDescriptor(int fd, char* into, size_t size);

// The first half of AtomicReplace: the content written to a temp file beside path and flushed to
// the device, so that only the rename is left, for a caller that writes ahead of knowing it will
// keep the change. Destroyed uncommitted, the temp file is removed.
class PendingReplace {
 public:
  PendingReplace(PendingReplace&& other) noexcept;
  PendingReplace& operator=(PendingReplace&& other) noexcept;
  PendingReplace(const PendingReplace&) = delete;
  PendingReplace& operator=(const PendingReplace&) = delete;
  ~PendingReplace();

  // Renames the temp file over path; on failure the temp file is removed and the error is
  // "rename <temp>: <reason>". Call once.
  base::Status Commit();

 private:
  friend base::Result<PendingReplace> PrepareReplace(const std::string& path,
                                                     std::span<const std::string_view> pieces,
                                                     int mode);
  PendingReplace(std::string path, std::string temp)
      : path_(std::move(path)), temp_(std::move(temp)) {}
  void Discard();

  std::string path_;
  // Empty once renamed or removed.
  std::string temp_;
};
base::Result<PendingReplace> PrepareReplace(const std::string& path,
                                            std::span<const std::string_view> pieces,
                                            int mode = 0644);

// Fails when path exists and leads, through symbolic links, to a place outside dir (neither dir
// itself nor under it): "<path> leads outside <dir> (to <target>)". A missing path passes.
base::Status RequireInside(const std::string& dir, const std::string& path);

// Creates dir and its missing parents with the given mode.
base::Status CreateDirectories(const std::string& dir, int mode = 0755);

// An exclusive advisory lock on a directory, held until destruction. Blocks until acquired.
class DirectoryLock {
 public:
  static base::Result<DirectoryLock> Acquire(const std::string& dir);
  DirectoryLock(DirectoryLock&& other) noexcept;
  DirectoryLock& operator=(DirectoryLock&& other) noexcept;
  DirectoryLock(const DirectoryLock&) = delete;
  DirectoryLock& operator=(const DirectoryLock&) = delete;
  ~DirectoryLock();

 private:
  explicit DirectoryLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

}  // namespace platform
