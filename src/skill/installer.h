#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/dirs.h"

namespace skill {

// One tool's outcome of InstallAll.
struct InstallResult {
  std::string Tool;
  std::string Path;  // the SKILL.md written; empty on failure
  std::optional<base::Error> Err;
};

// One tool's outcome of Uninstall or UninstallAll.
struct UninstallResult {
  std::string Tool;
  std::string Path;  // the SKILL.md removed; empty when there was none or removal failed
  bool Removed = false;
  std::optional<base::Error> Err;
};

// Every tool's outcome in ascending name order, and the aggregate error when any tool failed.
template <typename ToolResult>
struct AllResults {
  std::vector<ToolResult> results;
  base::Status status;
};

// Installs and removes the skill document in the coding agents' skill folders below one home
// directory. Writes nothing else.
class Installer {
 public:
  explicit Installer(std::string home_dir) : home_dir_(std::move(home_dir)) {}

  // The path of the SKILL.md written for the tool. Fails with ResolveTool's error, "skill: SKILL.md
  // already exists at <path>; run with --force to overwrite" (unless force), "skill: create skill
  // directory: ..." or "skill: write SKILL.md: ..." (causes kept reachable).
  base::Result<std::string> Install(std::string_view tool, bool force) const;

  // Install for every tool, none skipped for another's failure; the aggregate error is "skill: one
  // or more installations failed: " and one "<tool>: <error>" per failing tool, one per line.
  AllResults<InstallResult> InstallAll(bool force) const;

  // Removes the tool's SKILL.md and then its folder if that is left empty. Nothing to remove is
  // Removed false without error. Err is ResolveTool's error, "skill: stat SKILL.md: ...", "skill:
  // remove SKILL.md: ...", or "skill: remove empty skill directory: ..." with Path and Removed set.
  UninstallResult Uninstall(std::string_view tool) const;

  // Uninstall for every tool; the aggregate error is "skill: one or more uninstalls failed: " and
  // one "<tool>: <error>" per failing tool, one per line.
  AllResults<UninstallResult> UninstallAll() const;

 private:
  std::string home_dir_;
};

using HomeDirLookup = std::function<base::Result<std::string>()>;

// An Installer for the home directory that home reports. Fails with "skill: resolve home
// directory: ..." (the lookup's error kept reachable).
base::Result<Installer> NewInstaller(const HomeDirLookup& home = platform::HomeDir);

}  // namespace skill
