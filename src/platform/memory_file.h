#pragma once

// An anonymous file held in memory. A child process writes into it as into any file (its
// standard output, say), and this process reads the bytes in place through a mapping instead of
// copying them out of a pipe into a growing buffer: a large output then costs neither the copies
// nor the fresh pages of that buffer.

#include <span>
#include <string_view>

#include "base/result.h"

namespace platform {

class MemoryFile {
 public:
  // An empty file; name only labels it for the system's tools. Where the system refuses files
  // in memory, an unlinked file in the directory for temporary files stands in; fails with the
  // errno when that fails too.
  static base::Result<MemoryFile> Create(const char* name);

  MemoryFile(MemoryFile&& other) noexcept;
  MemoryFile& operator=(MemoryFile&& other) noexcept;
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;
  ~MemoryFile();

  // The descriptor, for a child to write into. Every write through it, a child's too, lands at
  // the end of the file.
  int fd() const { return fd_; }

  // Writes data at the end of the file.
  base::Status Append(std::string_view data);
  // Cuts the file to its first size bytes.
  base::Status Truncate(size_t size);
  // The whole file, mapped for reading and writing; what is written there is the file's. Valid
  // until the next Map, Append or Truncate, or the end of the object.
  base::Result<std::span<char>> Map();

 private:
  explicit MemoryFile(int fd) : fd_(fd) {}
  void Unmap();
  base::Result<size_t> Size() const;

  int fd_ = -1;
  void* map_ = nullptr;
  size_t map_size_ = 0;
};

}  // namespace platform
