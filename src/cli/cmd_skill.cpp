/*
 * Installs and removes the skill for one tool or for all of them. Each handler builds an installer
 * from a home directory lookup, then compares the first argument with the selecting word to take
 * the single or the all-tools path. The single path returns a failure as the command's error and
 * prints only on success. The all-tools path gathers one block per result, writes them together
 * and then returns the aggregate status. Both paths share the same render helpers, so a success
 * reads alike in either.
 */
#include "cli/cli_error.h"
#include "cli/handlers.h"
#include "cli/output.h"
#include "cli/palette.h"
#include "cli/runtime.h"
#include "skill/installer.h"

namespace cli {

namespace {

// The word that selects every supported tool; only this exact spelling, so "ALL" is taken for a
// tool's name and refused as unknown.
constexpr std::string_view kAllTools = "all";

std::string RenderInstalled(const Palette& palette, const std::string& tool,
                            const std::string& path) {
  return renderCLIConfirmation(palette, "Skill installed", {{"tool", tool}, {"path", path}});
}

// Expects a result without Err, which both callers test first. Finding nothing to remove is still
// a confirmation, not an error, and it shows no path.
std::string RenderUninstalled(const Palette& palette, const skill::UninstallResult& result) {
  if (!result.Removed) {
    return renderCLIConfirmation(palette, "Skill not installed", {{"tool", result.Tool}});
  }
  return renderCLIConfirmation(palette, "Skill removed",
                               {{"tool", result.Tool}, {"path", result.Path}});
}

base::Status runSkillInstallOne(Env& env, const skill::Installer& installer,
                                const std::string& tool, bool force) {
  base::Result<std::string> path = installer.Install(tool, force);
  if (!path) {
    return path.error();
  }
  return WriteOut(env, RenderInstalled(Palette(env.out_profile), tool, *path));
}

// Every tool is reported in place, a failure as its own error block on standard output; the
// aggregate error then ends the command.
base::Status runSkillInstallAll(Env& env, const skill::Installer& installer, bool force) {
  const Palette palette(env.out_profile);
  const skill::AllResults<skill::InstallResult> all = installer.InstallAll(force);
  std::string output;
  for (const skill::InstallResult& result : all.results) {
    output += result.Err ? renderCLIError(palette, *result.Err)
                         : RenderInstalled(palette, result.Tool, result.Path);
  }
  // A failed write is returned in place of the aggregate status, so the tools' own failures no
  // longer reach the caller.
  if (base::Status written = WriteOut(env, output); !written) {
    return written;
  }
  return all.status;
}

base::Status runSkillUninstallOne(Env& env, const skill::Installer& installer,
                                  const std::string& tool) {
  // Failure travels inside the result, not as a base::Result, so Err has to be tested before
  // Removed means anything.
  const skill::UninstallResult result = installer.Uninstall(tool);
  if (result.Err) {
    return *result.Err;
  }
  return WriteOut(env, RenderUninstalled(Palette(env.out_profile), result));
}

base::Status runSkillUninstallAll(Env& env, const skill::Installer& installer) {
  const Palette palette(env.out_profile);
  const skill::AllResults<skill::UninstallResult> all = installer.UninstallAll();
  std::string output;
  for (const skill::UninstallResult& result : all.results) {
    output +=
        result.Err ? renderCLIError(palette, *result.Err) : RenderUninstalled(palette, result);
  }
  if (base::Status written = WriteOut(env, output); !written) {
    return written;
  }
  return all.status;
}

}  // namespace

base::Status RunSkillInstall(const Invocation& invocation, Env& env) {
  base::Result<skill::Installer> installer = skill::NewInstaller([&env] { return HomeDir(env); });
  if (!installer) {
    return installer.error();
  }
  // front() needs at least one argument, so the command must be declared with a rule that rejects
  // an empty list before this handler runs.
  const std::string& tool = invocation.args().front();
  const bool force = invocation.Bool("force");
  return tool == kAllTools ? runSkillInstallAll(env, *installer, force)
                           : runSkillInstallOne(env, *installer, tool, force);
}

base::Status RunSkillUninstall(const Invocation& invocation, Env& env) {
  base::Result<skill::Installer> installer = skill::NewInstaller([&env] { return HomeDir(env); });
  if (!installer) {
    return installer.error();
  }
  const std::string& tool = invocation.args().front();
  // "all" never reaches Uninstall as a tool's name, because the comparison is made before either
  // path is taken.
  return tool == kAllTools ? runSkillUninstallAll(env, *installer)
                           : runSkillUninstallOne(env, *installer, tool);
}

}  // namespace cli
