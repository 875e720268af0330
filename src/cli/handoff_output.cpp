/*
 * Chooses the path of a handoff document, shortens a path for display and creates the file without
 * overwriting anything. Path comparison is lexical: RelativeBelow and samePath both normalise
 * through Clean, and neither resolves symbolic links. Only writeHandoffFile changes the disk, and
 * its order matters: look for an obstacle, make the parent directories, create the file
 * exclusively, write, close, and remove the file if either of the last two failed.
 */
#include "cli/handoff_output.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "actions/handoff.h"
#include "base/strings.h"
#include "platform/files.h"

namespace cli {

namespace {

namespace fs = std::filesystem;

// The path without "." and ".." steps and without a trailing separator.
fs::path Clean(const fs::path& path) {
  fs::path clean = path.lexically_normal();
  // Normalising "/a/b/../c/" gives "/a/c/", whose empty last component would make it differ from
  // "/a/c"; parent_path drops it. A bare "/" has no relative part and stays as it is.
  if (!clean.has_filename() && clean.has_relative_path()) {
    clean = clean.parent_path();
  }
  return clean;
}

// path relative to base when it lies below base, with forward slashes; nullopt otherwise.
std::optional<std::string> RelativeBelow(std::string_view path, std::string_view base) {
  // The comparison goes by component: "/repository/x.md" against "/repo" gives
  // "../repository/x.md" and is refused although the strings share a prefix. Equal paths give "."
  // and are refused too; an absolute path against a relative one gives an empty result.
  const fs::path relative = Clean(fs::path(path)).lexically_relative(Clean(fs::path(base)));
  if (relative.empty() || relative.is_absolute()) {
    return std::nullopt;
  }
  std::string text = relative.generic_string();
  if (text == "." || text == ".." || text.starts_with("../")) {
    return std::nullopt;
  }
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

base::Error AlreadyExists(const std::string& path) {
  return base::Error(fmt::format("handoff: file already exists: {}", path));
}

}  // namespace

base::Result<std::string> resolveHandoffOutputPath(std::string_view root,
                                                   std::string_view session_id,
                                                   std::string_view output) {
  const fs::path dir = fs::path(root) / ".tavrin" / "handoffs";
  // Only a truly empty output falls back on the session ID; one made of blanks is trimmed to
  // nothing below and refused.
  if (output.empty()) {
    return (dir / fmt::format("{}.md", session_id)).string();
  }
  const std::string_view name = base::TrimSpace(output);
  if (name.empty()) {
    return base::Error("handoff: filename cannot be empty");
  }
  if (!actions::isValidFilename(name)) {
    return base::Error("handoff: invalid filename: path separators or '..' not allowed");
  }
  return (dir / fmt::format("{}.md", name)).string();
}

bool samePath(std::string_view a, std::string_view b) {
  std::error_code code_a;
  std::error_code code_b;
  const fs::path absolute_a = fs::absolute(fs::path(a), code_a);
  const fs::path absolute_b = fs::absolute(fs::path(b), code_b);
  if (code_a || code_b) {
    return false;
  }
  return Clean(absolute_a) == Clean(absolute_b);
}

std::string displayHandoffPath(std::string_view path, std::string_view root,
                               std::string_view home) {
  if (std::optional<std::string> relative = RelativeBelow(path, root)) {
    return *relative;
  }
  if (!home.empty()) {
    if (std::optional<std::string> relative = RelativeBelow(path, home)) {
      return "~/" + *relative;
    }
    // Home is not below itself, so RelativeBelow has refused it and it needs a test of its own.
    if (samePath(path, home)) {
      return "~";
    }
  }
  return std::string(path);
}

base::Status writeHandoffFile(const std::string& path,
                              const std::vector<std::string_view>& document) {
  // A lookup error other than "not found" sets code and falls through, which leaves the creation
  // steps to report it.
  std::error_code code;
  // symlink_status: a dangling link counts as something in the way, as it would for O_EXCL.
  if (fs::symlink_status(path, code).type() != fs::file_type::not_found && !code) {
    return AlreadyExists(path);
  }
  if (base::Status made = platform::CreateDirectories(fs::path(path).parent_path().string(), 0755);
      !made) {
    return base::Wrap(made.error(), "handoff: create output directory");
  }
  // Something may have appeared at path since the check above; exclusive creation catches that,
  // and the error reads the same either way.
  base::Result<platform::File> file = platform::CreateExclusive(path, 0644);
  if (!file) {
    if (base::HasCode(file.error(), std::errc::file_exists)) {
      return AlreadyExists(path);
    }
    return base::Wrap(file.error(), "handoff: create output file");
  }
  base::Status status = file->WritePieces(document);
  // After a failed write the result of closing is dropped, so that the caller sees the first
  // error.
  if (!status) {
    (void)file->Close();
    status = base::Wrap(status.error(), "handoff: write output file");
  } else if (base::Status closed = file->Close(); !closed) {
    status = base::Wrap(closed.error(), "handoff: close output file");
  }
  if (!status) {
    // The file is ours, made a moment ago; leaving part of a document behind would also make
    // the next run refuse with "already exists".
    fs::remove(path, code);
  }
  return status;
}

}  // namespace cli
