#include "git/diff_filter.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <span>

#include "base/strings.h"
#include "git/diff_paths.h"
#include "git/diff_sections.h"

namespace git {

namespace {

constexpr std::array<std::string_view, 22> kBinaryExtensions = {
    ".avi", ".bin", ".bmp", ".bz2", ".dll", ".dylib", ".exe", ".gif", ".gz",   ".ico", ".jpeg",
    ".jpg", ".mp3", ".mp4", ".pdf", ".png", ".so",    ".tar", ".wav", ".webp", ".xz",  ".zip"};

constexpr std::array<std::string_view, 6> kSecretExtensions = {".cer", ".crt", ".key",
                                                               ".p12", ".pem", ".pfx"};

constexpr std::array<std::string_view, 5> kSecretWords = {"secret", "token", "credential",
                                                          "password", "private"};

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

template <size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Turns every carriage-return/line-feed pair into a line feed, in place; returns the new length.
size_t NormalizeLineEnds(std::span<char> text) {
  const std::string_view view(text.data(), text.size());
  size_t write = view.find("\r\n");
  if (write == std::string_view::npos) {
    return text.size();
  }
  for (size_t read = write; read < text.size(); ++read) {
    if (text[read] == '\r' && read + 1 < text.size() && text[read + 1] == '\n') {
      continue;
    }
    text[write++] = text[read];
  }
  return write;
}

// Keeps, in place, only the sections of diff for which drop() is false, moved down so that a
// large diff is never held twice; returns the length of what is kept.
template <typename Drop>
size_t DropSections(std::span<char> diff, Drop drop) {
  const std::string_view text(diff.data(), NormalizeLineEnds(diff));
  size_t write = 0;
  for (const std::string_view section : splitDiffSections(text)) {
    if (drop(section)) {
      continue;
    }
    // Sections only move down, and only over text already read.
    const size_t read = static_cast<size_t>(section.data() - diff.data());
    if (read != write) {
      std::memmove(diff.data() + write, section.data(), section.size());
    }
    write += section.size();
  }
  return base::TrimTrailingNewlines(text.substr(0, write)).size();
}

// Whether any of the section's old or new paths is the data directory's or secret.
bool HasDataDirOrSecretPath(std::string_view section) {
  const std::vector<std::string> paths = extractDiffPaths(section);
  return std::any_of(paths.begin(), paths.end(), [](const std::string& path) {
    return IsDataDirPath(path) || isSecretPath(path);
  });
}

}  // namespace

std::string_view PathExtension(std::string_view path) {
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || path.find_first_of("/\\", dot) != std::string_view::npos) {
    return {};
  }
  return path.substr(dot);
}

bool HasBinaryExtension(std::string_view path) {
  return Contains(kBinaryExtensions, Lower(PathExtension(path)));
}

bool IsDataDirPath(std::string_view path) {
  return path == ".tavrin" || path.starts_with(".tavrin/");
}

bool isSecretPathComponent(std::string_view component) {
  const std::string name = Lower(component);
  if (name == ".env" || name.starts_with(".env.") || name == "id_rsa" || name == "id_ed25519") {
    return true;
  }
  return std::any_of(kSecretWords.begin(), kSecretWords.end(), [&name](std::string_view word) {
    return name.find(word) != std::string::npos;
  });
}

bool isSecretPath(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find_first_of("/\\", start), path.size());
    if (isSecretPathComponent(path.substr(start, end - start))) {
      return true;
    }
    start = end + 1;
  }
  return Contains(kSecretExtensions, Lower(PathExtension(path)));
}

std::vector<std::string> filterTavrinAndBinary(std::string_view listing) {
  std::vector<std::string> names;
  for (const std::string_view name : base::Split(listing, std::string_view("\0", 1))) {
    // A directory in the listing is an untracked nested repository: another project's files,
    // which git add refuses outright when that repository has no commit yet.
    if (name.empty() || name.ends_with('/') || IsDataDirPath(name) || isSecretPath(name) ||
        HasBinaryExtension(name)) {
      continue;
    }
    names.emplace_back(name);
  }
  return names;
}

size_t stripTavrinAndSecretEntries(std::span<char> diff) {
  return DropSections(diff, HasDataDirOrSecretPath);
}

}  // namespace git
