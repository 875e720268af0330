#include "git/diff_paths.h"

#include <utility>

#include "git/diff_sections.h"

namespace git {

namespace {

// A name in double quotes at the start of text, unquoted, and the number of characters it took
// (both quotes included); nullopt when the closing quote is missing.
std::optional<std::pair<std::string, size_t>> ReadQuoted(std::string_view text) {
  std::string name;
  size_t i = 1;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      return std::make_pair(std::move(name), i + 1);
    }
    if (c != '\\' || i + 1 == text.size()) {
      name += c;
      ++i;
      continue;
    }
    const char escaped = text[i + 1];
    i += 2;
    switch (escaped) {
      case 'a':
        name += '\a';
        break;
      case 'b':
        name += '\b';
        break;
      case 'f':
        name += '\f';
        break;
      case 'n':
        name += '\n';
        break;
      case 'r':
        name += '\r';
        break;
      case 't':
        name += '\t';
        break;
      case 'v':
        name += '\v';
        break;
      default:
        // git writes every other byte it quotes as three octal digits.
        if (escaped >= '0' && escaped <= '3' && i + 1 < text.size() && text[i] >= '0' &&
            text[i] <= '7' && text[i + 1] >= '0' && text[i + 1] <= '7') {
          name +=
              static_cast<char>((escaped - '0') * 64 + (text[i] - '0') * 8 + (text[i + 1] - '0'));
          i += 2;
        } else {
          name += escaped;
        }
    }
  }
  return std::nullopt;
}

std::string_view WithoutCarriageReturn(std::string_view line) {
  return line.ends_with('\r') ? line.substr(0, line.size() - 1) : line;
}

// The name without its "a/" or "b/" prefix; nullopt when it lacks it.
std::optional<std::string> WithoutPrefix(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix)) {
    return std::nullopt;
  }
  return std::string(name.substr(prefix.size()));
}

// Both names of an unquoted "a/<old> b/<new>" text, prefixes kept.
std::optional<std::pair<std::string, std::string>> SplitUnquoted(std::string_view rest) {
  // Without a rename both names are the same, which settles names holding " b/".
  if (rest.size() >= 5 && (rest.size() - 5) % 2 == 0) {
    const size_t length = (rest.size() - 5) / 2;
    if (rest.substr(2 + length, 3) == " b/" && rest.substr(2, length) == rest.substr(5 + length)) {
      return std::make_pair(std::string(rest.substr(0, 2 + length)),
                            std::string(rest.substr(3 + length)));
    }
  }
  const size_t at = rest.find(" b/");
  if (at == std::string_view::npos) {
    return std::nullopt;
  }
  return std::make_pair(std::string(rest.substr(0, at)), std::string(rest.substr(at + 1)));
}

}  // namespace

std::string UnquoteDiffPath(std::string_view text) {
  if (text.starts_with('"')) {
    if (auto quoted = ReadQuoted(text); quoted && quoted->second == text.size()) {
      return std::move(quoted->first);
    }
  }
  return std::string(text);
}

std::optional<FileStartPaths> ParseFileStartPaths(std::string_view line) {
  if (!IsFileStartLine(line)) {
    return std::nullopt;
  }
  std::string_view rest =
      WithoutCarriageReturn(line.substr(std::string_view("diff --git ").size()));
  std::pair<std::string, std::string> names;
  if (rest.starts_with('"')) {
    auto quoted = ReadQuoted(rest);
    if (!quoted || rest.substr(quoted->second, 1) != " ") {
      return std::nullopt;
    }
    names = {std::move(quoted->first), UnquoteDiffPath(rest.substr(quoted->second + 1))};
  } else if (const size_t at = rest.find(" \"");
             at != std::string_view::npos && rest.ends_with('"')) {
    // An unquoted old name holds no double quote, so the first one opens the new name.
    names = {std::string(rest.substr(0, at)), UnquoteDiffPath(rest.substr(at + 1))};
  } else if (auto split = SplitUnquoted(rest)) {
    names = std::move(*split);
  } else {
    return std::nullopt;
  }
  std::optional<std::string> old_path = WithoutPrefix(names.first, "a/");
  std::optional<std::string> new_path = WithoutPrefix(names.second, "b/");
  if (!old_path || !new_path) {
    return std::nullopt;
  }
  return FileStartPaths{std::move(*old_path), std::move(*new_path)};
}

std::vector<std::string> extractDiffPaths(std::string_view section) {
  // Only the lines before the first hunk can be headers, so the hunks need not be read.
  const size_t first_hunk = section.find("\n@@");
  if (first_hunk != std::string_view::npos) {
    section = section.substr(0, first_hunk + 1);
  }
  std::vector<std::string> paths;
  ForEachDiffLine(section, [&paths](const DiffLine& line) {
    const std::string_view text = WithoutCarriageReturn(line.text);
    if (line.kind == DiffLineKind::kFileStart) {
      if (std::optional<FileStartPaths> names = ParseFileStartPaths(text)) {
        paths.push_back(std::move(names->old_path));
        paths.push_back(std::move(names->new_path));
      }
      return;
    }
    if (line.kind != DiffLineKind::kHeader) {
      return;
    }
    for (std::string_view prefix : {"rename from ", "rename to ", "copy from ", "copy to "}) {
      if (text.starts_with(prefix)) {
        paths.push_back(UnquoteDiffPath(text.substr(prefix.size())));
        return;
      }
    }
    for (std::string_view prefix : {"--- ", "+++ "}) {
      if (!text.starts_with(prefix)) {
        continue;
      }
      std::string_view name = text.substr(prefix.size());
      // git ends the line with a tab when the name holds a space.
      if (name.ends_with('\t')) {
        name.remove_suffix(1);
      }
      if (name == "/dev/null") {
        return;
      }
      std::string path = UnquoteDiffPath(name);
      if (path.starts_with("a/") || path.starts_with("b/")) {
        path.erase(0, 2);
      }
      paths.push_back(std::move(path));
      return;
    }
  });
  return paths;
}

}  // namespace git
