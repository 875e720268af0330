#include "skill/installer.h"

#include <filesystem>
#include <system_error>

#include "platform/files.h"
#include "skill/document.h"
#include "skill/tools.h"

namespace skill {

namespace {

namespace fs = std::filesystem;

struct Location {
  std::string dir;
  std::string file;
};

Location LocationOf(const std::string& home_dir, const Tool& tool) {
  const fs::path dir = fs::path(home_dir) / fs::path(tool.SkillDir);
  return {dir.string(), (dir / "SKILL.md").string()};
}

base::Error SystemError(std::string_view verb, const std::string& path, std::error_code code) {
  return base::Error::FromCode(std::string(verb) + " " + path + ": " + code.message(), code);
}

base::Error AlreadyExists(const std::string& file) {
  return base::Error("skill: SKILL.md already exists at " + file +
                     "; run with --force to overwrite");
}

// Whether anything, a dangling symbolic link included, sits at path.
bool Occupied(const std::string& path) {
  std::error_code code;
  const fs::file_status status = fs::symlink_status(path, code);
  return !code && fs::exists(status);
}

// Without force the file is created exclusively, so a file that appeared since the check is
// still refused rather than overwritten. With force it is replaced by a rename, which puts a new
// file in place of a symbolic link instead of writing through it.
base::Status WriteDocument(const std::string& file, bool force) {
  if (force) {
    return platform::AtomicReplace(file, Document(), 0644);
  }
  base::Result<platform::File> created = platform::CreateExclusive(file, 0644);
  if (!created) {
    return created.error();
  }
  if (base::Status written = created->WriteOnce(Document()); !written) {
    return written;
  }
  return created->Close();
}

// "<prefix>" + each "<tool>: <error>" on its own line, every tool's error kept reachable.
base::Error Aggregate(std::string_view prefix, const std::vector<base::Error>& failures) {
  std::string joined;
  for (const base::Error& failure : failures) {
    joined += (joined.empty() ? "" : "\n") + failure.message();
  }
  return base::Wrap(base::Error::WithCauses(std::move(joined), failures), prefix);
}

base::Error ToolFailure(const std::string& tool, const base::Error& err) {
  return base::Error::WithCauses(tool + ": " + err.message(), {err});
}

}  // namespace

base::Result<std::string> Installer::Install(std::string_view name, bool force) const {
  base::Result<Tool> tool = ResolveTool(name);
  if (!tool) {
    return tool.error();
  }
  const Location location = LocationOf(home_dir_, *tool);
  if (!force && Occupied(location.file)) {
    return AlreadyExists(location.file);
  }
  if (base::Status made = platform::CreateDirectories(location.dir, 0755); !made) {
    return base::Wrap(made.error(), "skill: create skill directory");
  }
  if (base::Status written = WriteDocument(location.file, force); !written) {
    if (!force && base::HasCode(written.error(), std::errc::file_exists)) {
      return AlreadyExists(location.file);
    }
    return base::Wrap(written.error(), "skill: write SKILL.md");
  }
  return location.file;
}

AllResults<InstallResult> Installer::InstallAll(bool force) const {
  AllResults<InstallResult> all;
  std::vector<base::Error> failures;
  for (const std::string& name : AllToolNames()) {
    base::Result<std::string> path = Install(name, force);
    if (path) {
      all.results.push_back({name, *path, std::nullopt});
    } else {
      all.results.push_back({name, "", path.error()});
      failures.push_back(ToolFailure(name, path.error()));
    }
  }
  if (!failures.empty()) {
    all.status = Aggregate("skill: one or more installations failed", failures);
  }
  return all;
}

UninstallResult Installer::Uninstall(std::string_view name) const {
  UninstallResult result{std::string(name), "", false, std::nullopt};
  base::Result<Tool> tool = ResolveTool(name);
  if (!tool) {
    result.Err = tool.error();
    return result;
  }
  const Location location = LocationOf(home_dir_, *tool);
  std::error_code code;
  // The link itself, not what it names, is what the install put there and what goes.
  const fs::file_status status = fs::symlink_status(location.file, code);
  if (code || !fs::exists(status)) {
    if (code && code != std::errc::no_such_file_or_directory) {
      result.Err = base::Wrap(SystemError("stat", location.file, code), "skill: stat SKILL.md");
    }
    return result;
  }
  if (!fs::remove(location.file, code) && code) {
    result.Err = base::Wrap(SystemError("remove", location.file, code), "skill: remove SKILL.md");
    return result;
  }
  result.Path = location.file;
  result.Removed = true;
  // Only the tool's own folder goes, and only when nothing of the user's is left in it; its
  // parents belong to the agent.
  if (fs::is_empty(location.dir, code) && !code) {
    if (!fs::remove(location.dir, code) && code) {
      result.Err = base::Wrap(SystemError("remove", location.dir, code),
                              "skill: remove empty skill directory");
    }
  }
  return result;
}

AllResults<UninstallResult> Installer::UninstallAll() const {
  AllResults<UninstallResult> all;
  std::vector<base::Error> failures;
  for (const std::string& name : AllToolNames()) {
    UninstallResult result = Uninstall(name);
    if (result.Err) {
      failures.push_back(ToolFailure(name, *result.Err));
    }
    all.results.push_back(std::move(result));
  }
  if (!failures.empty()) {
    all.status = Aggregate("skill: one or more uninstalls failed", failures);
  }
  return all;
}

base::Result<Installer> NewInstaller(const HomeDirLookup& home) {
  base::Result<std::string> dir = home();
  if (!dir) {
    return base::Wrap(dir.error(), "skill: resolve home directory");
  }
  return Installer(*dir);
}

}  // namespace skill
