#include "handoff/digest.h"

#include <algorithm>
#include <optional>

#include "base/strings.h"
#include "git/diff_paths.h"
#include "git/diff_sections.h"
#include "handoff/markdown_text.h"

namespace handoff {

namespace {

constexpr std::string_view kRenameArrow = " \u2192 ";
// The file mode git records for a submodule, as header lines end with it.
constexpr std::string_view kGitlinkMode = " 160000";

// The a- and b-paths of a "diff --git" line git did not write in its usual form: the third and
// fourth blank-separated words without their "a/" and "b/" prefixes.
git::FileStartPaths SplitFileStartWords(std::string_view line) {
  std::vector<std::string_view> words;
  size_t start = 0;
  while (words.size() < 4) {
    start = line.find_first_not_of(" \t", start);
    if (start == std::string_view::npos) {
      break;
    }
    const size_t end = std::min(line.find_first_of(" \t", start), line.size());
    words.push_back(line.substr(start, end - start));
    start = end;
  }
  if (words.size() < 4) {
    return {};
  }
  auto strip = [](std::string_view word, std::string_view prefix) {
    return std::string(word.starts_with(prefix) ? word.substr(prefix.size()) : word);
  };
  return {strip(words[2], "a/"), strip(words[3], "b/")};
}

// What the header lines before a section's first hunk say about the file.
struct HeaderReader {
  diffFile& file;
  git::FileStartPaths paths;
  bool gitlink = false;

  void FileStart(std::string_view line) {
    std::optional<git::FileStartPaths> parsed = git::ParseFileStartPaths(line);
    paths = parsed ? std::move(*parsed) : SplitFileStartWords(base::TrimSpace(line));
  }

  void Header(std::string_view line) {
    const std::string_view text = base::TrimSpace(line);
    if (text.find("Binary files") != std::string_view::npos &&
        text.find("differ") != std::string_view::npos) {
      file.isBinary = true;
    } else if (text.starts_with("new file mode ")) {
      file.isNew = true;
      gitlink = gitlink || text.ends_with(kGitlinkMode);
    } else if (text.starts_with("deleted file mode ")) {
      file.isDeleted = true;
      gitlink = gitlink || text.ends_with(kGitlinkMode);
    } else if (text.starts_with("index ")) {
      // "index <old>..<new> <mode>" names the mode when both sides share it.
      gitlink = gitlink || text.ends_with(kGitlinkMode);
    } else if (text.starts_with("rename from ")) {
      file.isRenamed = true;
      file.renameFrom = PrintablePath(git::UnquoteDiffPath(text.substr(12)));
    } else if (text.starts_with("rename to ")) {
      file.renameTo = PrintablePath(git::UnquoteDiffPath(text.substr(10)));
    }
  }
};

// The display path of a file once all its lines are read.
void SetPaths(diffFile& file, const git::FileStartPaths& paths) {
  const std::string a_path = PrintablePath(paths.old_path);
  const std::string b_path = PrintablePath(paths.new_path);
  if (file.isRenamed) {
    file.path = file.renameFrom + std::string(kRenameArrow) + file.renameTo;
    file.oldPath = file.renameFrom;
  } else if (file.isNew) {
    file.path = b_path;
  } else if (file.isDeleted) {
    file.path = a_path;
  } else {
    file.path = b_path.empty() ? a_path : b_path;
  }
  if (file.path.empty()) {
    file.path = a_path;
  }
}

// Reads one file's section line by line, as the shared classifier tells its lines apart.
class SectionReader {
 public:
  SectionReader() = default;
  // The header reader refers to this object's record, so the reader stays where it was made.
  SectionReader(const SectionReader&) = delete;
  SectionReader& operator=(const SectionReader&) = delete;

  void Line(const git::DiffLine& line) {
    switch (line.kind) {
      case git::DiffLineKind::kAdded:
        ++file_.addedLines;
        Changed(line.text);
        Raw(line.text);
        return;
      case git::DiffLineKind::kDeleted:
        ++file_.deletedLines;
        Changed(line.text);
        Raw(line.text);
        return;
      case git::DiffLineKind::kContext:
        Raw(line.text);
        return;
      case git::DiffLineKind::kFileStart:
        header_.FileStart(line.text);
        break;
      case git::DiffLineKind::kHeader:
        header_.Header(line.text);
        break;
      case git::DiffLineKind::kHunkStart:
        ++file_.hunkCount;
        break;
      case git::DiffLineKind::kNoNewline:
      case git::DiffLineKind::kOther:
        break;
    }
    EndRun();
  }

  // The record of the section once all its lines are read.
  diffFile Finish() {
    EndRun();
    file_.isSubmodule = header_.gitlink;
    file_.isWhitespace = changed_ > 0 && blank_ > 0 && blank_ * 100 / changed_ > 80;
    SetPaths(file_, header_.paths);
    return std::move(file_);
  }

 private:
  void Changed(std::string_view line) {
    ++changed_;
    if (base::IsBlank(line.substr(1))) {
      ++blank_;
    }
  }

  // A raw line extends the current run when it directly follows the run's last line.
  void Raw(std::string_view line) {
    ++file_.rawLineCount;
    if (run_begin_ == nullptr) {
      run_begin_ = line.data();
    }
    run_end_ = line.data() + line.size();
  }

  void EndRun() {
    if (run_begin_ != nullptr) {
      file_.rawRuns.emplace_back(run_begin_, static_cast<size_t>(run_end_ - run_begin_));
      run_begin_ = nullptr;
    }
  }

  diffFile file_;
  HeaderReader header_{file_, {}};
  int64_t changed_ = 0;
  int64_t blank_ = 0;
  const char* run_begin_ = nullptr;
  const char* run_end_ = nullptr;
};

}  // namespace

diffFile parseDiffSection(std::string_view section) {
  SectionReader reader;
  git::ForEachDiffLine(section, [&reader](const git::DiffLine& line) { reader.Line(line); });
  return reader.Finish();
}

ParsedDiff parseDiff(std::string_view diff) {
  ParsedDiff parsed;
  if (base::IsBlank(diff)) {
    return parsed;
  }
  // One pass over what may be megabytes of diff: a file-start line ends the file before it.
  std::optional<SectionReader> reader;
  git::ForEachDiffLine(diff, [&](const git::DiffLine& line) {
    if (line.kind == git::DiffLineKind::kFileStart) {
      if (reader) {
        parsed.files.push_back(reader->Finish());
      }
      reader.emplace();
    }
    if (reader) {
      reader->Line(line);
      return;
    }
    const std::string_view text = base::TrimSpace(line.text);
    if (text.starts_with("WARNING:")) {
      parsed.warnings.emplace_back(text);
    }
  });
  if (reader) {
    parsed.files.push_back(reader->Finish());
  }
  return parsed;
}

}  // namespace handoff
