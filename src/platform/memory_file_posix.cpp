#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

#include "platform/dirs.h"
#include "platform/memory_file.h"

namespace platform {

namespace {

base::Error MemoryFileError(std::string_view verb, int err) {
  const std::error_code code(err, std::generic_category());
  return base::Error::FromCode(std::string(verb) + " memory file: " + code.message(), code);
}

// A file in the directory for temporary files, unlinked at once: the same to a child and to a
// mapping as a memory file, for a system that refuses memfd_create (an old kernel, a sandbox).
int UnlinkedTempFile(const char* name) {
  std::string path = TempDir() + "/" + name + "-XXXXXX";
  const int fd = ::mkostemp(path.data(), O_CLOEXEC);
  if (fd >= 0) {
    ::unlink(path.c_str());
  }
  return fd;
}

}  // namespace

base::Result<MemoryFile> MemoryFile::Create(const char* name) {
  int fd = ::memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) {
    fd = UnlinkedTempFile(name);
  }
  if (fd < 0) {
    return MemoryFileError("create", errno);
  }
  MemoryFile file(fd);
  // Appending keeps a child's writes after whatever was written before it started, and after a
  // truncation.
  if (::fcntl(fd, F_SETFL, O_APPEND) != 0) {
    return MemoryFileError("open", errno);
  }
  return file;
}

MemoryFile::MemoryFile(MemoryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      map_(std::exchange(other.map_, nullptr)),
      map_size_(std::exchange(other.map_size_, 0)) {}

MemoryFile& MemoryFile::operator=(MemoryFile&& other) noexcept {
  if (this != &other) {
    Unmap();
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = std::exchange(other.fd_, -1);
    map_ = std::exchange(other.map_, nullptr);
    map_size_ = std::exchange(other.map_size_, 0);
  }
  return *this;
}

MemoryFile::~MemoryFile() {
  Unmap();
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

void MemoryFile::Unmap() {
  if (map_ != nullptr) {
    ::munmap(map_, map_size_);
    map_ = nullptr;
    map_size_ = 0;
  }
}

base::Result<size_t> MemoryFile::Size() const {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    return MemoryFileError("stat", errno);
  }
  return static_cast<size_t>(info.st_size);
}

base::Status MemoryFile::Append(std::string_view data) {
  Unmap();
  while (!data.empty()) {
    const ssize_t written = ::write(fd_, data.data(), data.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return MemoryFileError("write", written < 0 ? errno : EIO);
    }
    data.remove_prefix(static_cast<size_t>(written));
  }
  return {};
}

base::Status MemoryFile::Truncate(size_t size) {
  Unmap();
  if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
    return MemoryFileError("truncate", errno);
  }
  return {};
}

base::Result<std::span<char>> MemoryFile::Map() {
  Unmap();
  base::Result<size_t> size = Size();
  if (!size) {
    return size.error();
  }
  if (*size == 0) {
    return std::span<char>();
  }
  // Populated at once: one call maps every page the writer filled, where touching them one by
  // one would take a fault each.
  void* map = ::mmap(nullptr, *size, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd_, 0);
  if (map == MAP_FAILED) {
    return MemoryFileError("map", errno);
  }
  map_ = map;
  map_size_ = *size;
  return std::span<char>(static_cast<char*>(map), *size);
}

}  // namespace platform
