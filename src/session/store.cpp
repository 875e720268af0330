#include "session/store.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "base/strings.h"
#include "platform/files.h"
#include "session/front_matter.h"
#include "session/heading.h"

namespace session {

namespace {

namespace fs = std::filesystem;

// dir and a name without separators, joined as std::filesystem::path's "/" would join them.
// Plain concatenation: listing a repository builds one path per session file, and path objects
// cost more there than reading the file's front matter.
std::string JoinPath(std::string_view dir, std::string_view name) {
  std::string path(dir);
  if (!path.ends_with('/')) {
    path += '/';
  }
  path += name;
  return path;
}

base::Error FileSystemError(std::string_view verb, const std::string& path,
                            const std::error_code& code) {
  return base::Error::FromCode(fmt::format("{} {}: {}", verb, path, code.message()), code);
}

// Appends text in one write call and closes the file, naming failures under op. A failed append
// is cut back off, so the file ends where it did.
base::Status AppendAndClose(platform::File& file, std::string_view text, std::string_view op,
                            std::string_view write_what) {
  base::Status written = file.AppendWhole(text);
  if (!written) {
    base::Status closed = file.Close();
    if (!closed) {
      return base::Error::WithCauses(
          fmt::format("{}: {}: {} (close failed: {})", op, write_what, written.error().message(),
                      closed.error().message()),
          {written.error()});
    }
    return base::Wrap(written.error(), fmt::format("{}: {}", op, write_what));
  }
  base::Status closed = file.Close();
  if (!closed) {
    return base::Wrap(closed.error(), fmt::format("{}: close file", op));
  }
  return {};
}

}  // namespace

base::Result<Store> New(std::string_view root, base::Clock clock) {
  if (base::IsBlank(root)) {
    return base::Error("New: root is empty");
  }
  std::error_code code;
  fs::path absolute = fs::absolute(fs::path(root), code);
  if (code) {
    return base::Wrap(FileSystemError("resolve", std::string(root), code), "New: resolve root");
  }
  std::string clean = absolute.lexically_normal().string();
  if (clean.size() > 1 && clean.back() == '/') {
    clean.pop_back();
  }
  const fs::file_status status = fs::status(clean, code);
  if (code) {
    return base::Wrap(FileSystemError("stat", clean, code), "New: inspect root");
  }
  if (!fs::is_directory(status)) {
    return base::Error(fmt::format("New: root is not a directory: {}", clean));
  }
  // Sessions are written only inside the repository: a cloned ".tavrin" (or its "sessions")
  // that is a link to somewhere else is refused, not followed.
  for (const std::string_view dir : {".tavrin", ".tavrin/sessions"}) {
    if (base::Status inside = platform::RequireInside(clean, JoinPath(clean, dir)); !inside) {
      return base::Wrap(inside.error(), "New");
    }
  }
  return Store(std::move(clean), std::move(clock));
}

base::Status ValidateSessionID(std::string_view op, std::string_view id) {
  if (base::IsBlank(id)) {
    return base::Error(fmt::format("{}: session ID is empty", op));
  }
  // A NUL would cut the path short at the system call, so it is refused like a separator.
  // Compared character by character: find_first_of calls memchr for each one, and every listing
  // checks the ID of every session file.
  if (id == "." || id == ".." || std::any_of(id.begin(), id.end(), [](char c) {
        return c == '/' || c == '\\' || c == '\0';
      })) {
    return base::Error(fmt::format("{}: invalid session ID: {}", op, id));
  }
  return {};
}

base::Result<std::string> Store::DataDir() const {
  if (base::IsBlank(root_)) {
    return base::Error("Store: root is empty");
  }
  return JoinPath(root_, ".tavrin");
}

base::Result<std::string> Store::SessionsDir() const {
  base::Result<std::string> data_dir = DataDir();
  if (!data_dir) {
    return data_dir.error();
  }
  return JoinPath(*data_dir, "sessions");
}

base::Result<std::string> Store::sessionPath(std::string_view id) const {
  base::Result<std::string> dir = SessionsDir();
  if (!dir) {
    return dir.error();
  }
  return JoinPath(*dir, fmt::format("{}.md", id));
}

base::Status Store::WriteSession(const Session& session, std::string_view start_message) const {
  constexpr std::string_view kOp = "WriteSession";
  if (base::Status valid = ValidateSessionID(kOp, session.ID); !valid) {
    return valid;
  }
  if (base::IsBlank(start_message)) {
    return base::Error("WriteSession: start message is empty");
  }
  base::Result<std::string> dir = SessionsDir();
  if (!dir) {
    return base::Wrap(dir.error(), "WriteSession: resolve sessions directory");
  }
  if (base::Status made = platform::CreateDirectories(*dir, 0755); !made) {
    return base::Wrap(made.error(), "WriteSession: create sessions directory");
  }
  base::Result<std::string> path = sessionPath(session.ID);
  if (!path) {
    return base::Wrap(path.error(), "WriteSession: resolve session path");
  }
  Session front_matter = session;
  front_matter.Status = "active";
  const std::string text =
      fmt::format("---\n{}---\n\n## Start\n\n{}\n", EncodeFrontMatter(front_matter),
                  EscapeEventHeadings(base::TrimTrailingNewlines(start_message)));

  // The file appears with its whole text at once: a reader listing sessions meanwhile must not
  // find a file without its front matter.
  base::Status created = platform::CreateExclusiveWithContent(*path, text, 0644);
  if (!created) {
    if (base::HasCode(created.error(), std::errc::file_exists)) {
      return base::Error(fmt::format("WriteSession: session file already exists: {}", *path));
    }
    return base::Wrap(created.error(), "WriteSession: create file");
  }
  return {};
}

base::Status Store::AppendEvent(std::string_view id, std::string_view type,
                                std::string_view body) const {
  return appendEvent("AppendEvent", id, type, body);
}

base::Status Store::CloseSession(std::string_view id) const {
  return appendEvent("CloseSession", id, "Stop", "Session closed.");
}

base::Status Store::appendEvent(std::string_view op, std::string_view id, std::string_view type,
                                std::string_view body) const {
  if (base::Status valid = ValidateSessionID(op, id); !valid) {
    return valid;
  }
  if (base::IsBlank(type)) {
    return base::Error(fmt::format("{}: event type is empty", op));
  }
  if (base::IsBlank(body)) {
    return base::Error(fmt::format("{}: event body is empty", op));
  }
  base::Result<std::string> path = sessionPath(id);
  if (!path) {
    return base::Wrap(path.error(), fmt::format("{}: resolve session path", op));
  }
  const std::string text = fmt::format("{}\n{}\n", FormatEventHeading(type, clock_()),
                                       EscapeEventHeadings(base::TrimTrailingNewlines(body)));

  // Appending never creates the file: an event without its session's front matter is useless.
  base::Result<platform::File> file = platform::OpenAppend(*path);
  if (!file) {
    if (base::HasCode(file.error(), std::errc::no_such_file_or_directory)) {
      return base::Error(fmt::format("{}: session file not found: {}", op, *path));
    }
    return base::Wrap(file.error(), fmt::format("{}: open file", op));
  }
  // The kernel shows a write that spans pages to plain readers a page at a time; readers of the
  // store take the shared lock, so under this one they see the event whole or not at all.
  if (base::Status locked = file->Lock(); !locked) {
    return base::Wrap(locked.error(), fmt::format("{}: lock file", op));
  }
  return AppendAndClose(*file, text, op, "write to file");
}

base::Result<SessionFileMetadata> Store::ReadSessionFileMetadata(std::string_view id) const {
  constexpr std::string_view kOp = "ReadSessionFileMetadata";
  if (base::Status valid = ValidateSessionID(kOp, id); !valid) {
    return valid.error();
  }
  base::Result<std::string> path = sessionPath(id);
  if (!path) {
    return base::Wrap(path.error(), "ReadSessionFileMetadata: resolve session path");
  }
  std::error_code code;
  const std::uintmax_t size = fs::file_size(*path, code);
  if (code) {
    return base::Wrap(FileSystemError("stat", *path, code), kOp);
  }
  const fs::file_time_type modified = fs::last_write_time(*path, code);
  if (code) {
    return base::Wrap(FileSystemError("stat", *path, code), kOp);
  }
  return SessionFileMetadata{std::chrono::time_point_cast<std::chrono::nanoseconds>(
                                 std::chrono::file_clock::to_sys(modified)),
                             static_cast<int64_t>(size)};
}

}  // namespace session
