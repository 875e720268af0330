#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace git {

// The two paths of a "diff --git" line, prefixes "a/" and "b/" removed.
struct FileStartPaths {
  std::string old_path;
  std::string new_path;
};

// A path as git writes it in a diff header: a name in double quotes has its C-style escapes
// (\t, \n, \", \\, octal bytes such as \303) undone; any other text is returned unchanged.
std::string UnquoteDiffPath(std::string_view text);

// The paths of a "diff --git a/<old> b/<new>" line, quoted names undone; nullopt when the line
// does not have that shape. Unquoted names holding " b/" are ambiguous: the line is split where
// both halves are equal, else at the first " b/".
std::optional<FileStartPaths> ParseFileStartPaths(std::string_view line);

// Every path a diff section's header names: both paths of its "diff --git" line and the paths of
// its "rename from/to", "copy from/to", "---" and "+++" lines ("/dev/null" left out). Content
// lines of its hunks are never read as headers.
std::vector<std::string> extractDiffPaths(std::string_view section);

}  // namespace git
