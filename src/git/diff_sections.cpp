#include "git/diff_sections.h"

namespace git {

namespace {

constexpr std::string_view kFileStartPrefix = "diff --git ";

}  // namespace

bool IsFileStartLine(std::string_view line) {
  return line.starts_with(kFileStartPrefix);
}

DiffLineKind DiffLineClassifier::Next(std::string_view line) {
  // git writes "diff --git " in the first column only to start a file; every hunk line begins
  // with one of " +-\", so this test holds everywhere.
  if (IsFileStartLine(line)) {
    state_ = State::kHeaders;
    return DiffLineKind::kFileStart;
  }
  if (state_ == State::kBeforeSection) {
    return DiffLineKind::kOther;
  }
  if (line.starts_with("@@")) {
    state_ = State::kHunks;
    return DiffLineKind::kHunkStart;
  }
  if (state_ == State::kHeaders) {
    return DiffLineKind::kHeader;
  }
  if (line.empty()) {
    // What git writes for an empty context line under diff.suppressBlankEmpty.
    return DiffLineKind::kContext;
  }
  switch (line.front()) {
    case '+':
      return DiffLineKind::kAdded;
    case '-':
      return DiffLineKind::kDeleted;
    case ' ':
      return DiffLineKind::kContext;
    case '\\':
      return DiffLineKind::kNoNewline;
    default:
      return DiffLineKind::kOther;
  }
}

std::vector<std::string_view> splitDiffSections(std::string_view diff) {
  std::vector<std::string_view> sections;
  size_t section_start = std::string_view::npos;
  size_t line_start = 0;
  while (line_start < diff.size()) {
    if (IsFileStartLine(diff.substr(line_start))) {
      if (section_start != std::string_view::npos) {
        sections.push_back(diff.substr(section_start, line_start - section_start));
      }
      section_start = line_start;
    }
    const size_t end = diff.find('\n', line_start);
    line_start = end == std::string_view::npos ? diff.size() : end + 1;
  }
  if (section_start != std::string_view::npos) {
    sections.push_back(diff.substr(section_start));
  }
  return sections;
}

}  // namespace git
