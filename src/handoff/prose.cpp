#include "handoff/prose.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <string_view>
#include <utility>

#include "base/strings.h"
#include "handoff/markdown_text.h"

namespace handoff {

namespace {

constexpr int kMaxEntries = 10;

std::string Stat(const diffFile& file) {
  return fmt::format("+{}/-{}", file.addedLines, file.deletedLines);
}

// The directory a file is grouped under: its path up to the last "/", or "." at the top. A
// renamed file belongs where it now lives.
std::string dirName(const diffFile& file) {
  const std::string_view path = file.isRenamed ? file.renameTo : file.path;
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? "." : std::string(path.substr(0, slash));
}

// The fence of a file's raw block: three backquotes unless one of its lines would end such a
// fence early, then one more backquote than the longest such line holds.
std::string RawFence(const diffFile& file) {
  size_t longest = 0;
  for (const std::string_view run : file.rawRuns) {
    if (run.find("```") == std::string_view::npos) {
      continue;
    }
    for (const std::string_view line : base::Split(run, "\n")) {
      longest = std::max(longest, FenceCloserLength(line));
    }
  }
  return std::string(longest == 0 ? 3 : longest + 1, '`');
}

// Appends the first limit raw lines and the line saying how many were left out.
void AppendFirstRawLines(const diffFile& file, int64_t limit, std::string& out) {
  int64_t written = 0;
  ForEachRawLine(file, [&](std::string_view line) {
    if (written < limit) {
      out.append(line);
      out += '\n';
      ++written;
    }
  });
  out += fmt::format("... (truncated, {} more lines)\n", file.rawLineCount - limit);
}

}  // namespace

std::string fileProse(const diffFile& file) {
  const std::string path = InlineCode(file.path);
  if (file.isBinary) {
    return fmt::format("Binary file {} changed.", path);
  }
  if (file.isSubmodule) {
    return fmt::format("Submodule {} updated.", path);
  }
  if (file.isRenamed) {
    return fmt::format("Renamed {} to {}.", InlineCode(file.renameFrom), InlineCode(file.renameTo));
  }
  if (file.isNew) {
    if (file.hunkCount < 2) {
      return fmt::format("Created {} (+{} lines).", path, file.addedLines);
    }
    return fmt::format("Created {} (+{} lines in {} locations).", path, file.addedLines,
                       file.hunkCount);
  }
  if (file.isDeleted) {
    return fmt::format("Deleted {} ({} lines).", path, file.deletedLines);
  }
  const int64_t added = file.addedLines;
  const int64_t deleted = file.deletedLines;
  const double ratio =
      added == 0 || deleted == 0 ? 0.0 : static_cast<double>(added) / static_cast<double>(deleted);
  if (ratio > 3) {
    return fmt::format("Added substantial content to {} ({}).", path, Stat(file));
  }
  if (added * 3 < deleted) {
    return fmt::format("Removed substantial content from {} ({}).", path, Stat(file));
  }
  if (added + deleted < 10) {
    return fmt::format("Tweaked {} ({}).", path, Stat(file));
  }
  if (added + deleted > 100) {
    return fmt::format("Major rewrite of {} ({}).", path, Stat(file));
  }
  if (file.hunkCount < 2) {
    return fmt::format("Modified {} ({}).", path, Stat(file));
  }
  return fmt::format("Modified {} ({} in {} locations).", path, Stat(file), file.hunkCount);
}

std::string formatProseChanges(const std::vector<diffFile>& files) {
  std::string out = "## Changes\n";
  // Directories in ascending byte order; files keep diff order within each.
  std::map<std::string, std::vector<const diffFile*>> groups;
  for (const diffFile& file : files) {
    if (!file.isWhitespace) {
      groups[dirName(file)].push_back(&file);
    }
  }
  if (groups.empty()) {
    out += "No code changes during this session.\n\n";
    return out;
  }
  int entries = 0;
  size_t omitted = 0;
  for (const auto& [dir, group] : groups) {
    if (group.size() < 3 || dir == ".") {
      for (const diffFile* file : group) {
        if (entries < kMaxEntries) {
          out += fmt::format("- {}\n", fileProse(*file));
          ++entries;
        } else {
          ++omitted;
        }
      }
      continue;
    }
    if (entries >= kMaxEntries) {
      omitted += group.size();
      continue;
    }
    out += fmt::format("- Updated {} files in {}\n", group.size(), InlineCode(dir + "/"));
    for (const diffFile* file : group) {
      out += fmt::format("  - {}\n", fileProse(*file));
    }
    ++entries;
  }
  if (omitted > 0) {
    out += fmt::format("- +{} more files changed.\n", omitted);
  }
  out += '\n';
  return out;
}

void formatRawDiff(const std::vector<diffFile>& files, int64_t line_limit, DocumentParts& out) {
  // The text of our own between two views of the diff, added as one piece.
  std::string own;
  for (const diffFile& file : files) {
    if (file.isBinary || file.isSubmodule) {
      continue;
    }
    const std::string fence = RawFence(file);
    own += "#### ";
    own += file.path.empty() ? file.oldPath : file.path;
    own += "\n\n";
    own += fence;
    own += "diff\n";
    if (line_limit > 0 && line_limit < file.rawLineCount) {
      AppendFirstRawLines(file, line_limit, own);
    } else {
      // The raw blocks repeat nearly the whole diff: its lines are viewed, a run at a time.
      for (const std::string_view run : file.rawRuns) {
        out.Own(std::exchange(own, {}));
        out.View(run);
        own += '\n';
      }
    }
    own += fence;
    own += "\n\n";
  }
  if (!own.empty()) {
    out.Own(std::move(own));
  }
}

}  // namespace handoff
