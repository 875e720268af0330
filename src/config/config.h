#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/dirs.h"

namespace config {

// One named author identity.
struct AuthorProfile {
  std::string Display;
  std::string Email;

  bool operator==(const AuthorProfile&) const = default;
};

struct AuthorConfig {
  // "git" (the identity comes from git) or the ID of one of Profiles.
  std::string DefaultProfile;
  std::map<std::string, AuthorProfile> Profiles;

  bool operator==(const AuthorConfig&) const = default;
};

struct EditorConfig {
  std::string Command;
  std::vector<std::string> Args;

  bool operator==(const EditorConfig&) const = default;
};

struct DisplayConfig {
  // "UTC", "local" or an IANA zone name.
  std::string Timezone;
  // "24h" or "12h".
  std::string ClockFormat;

  bool operator==(const DisplayConfig&) const = default;
};

struct HandoffConfig {
  std::int64_t DiffContextLines = 0;

  bool operator==(const HandoffConfig&) const = default;
};

struct HandoffPreviewConfig {
  std::int64_t DiffLineLimit = 0;

  bool operator==(const HandoffPreviewConfig&) const = default;
};

struct TUIConfig {
  HandoffPreviewConfig HandoffPreview;

  bool operator==(const TUIConfig&) const = default;
};

// The author identity of a new session.
struct Identity {
  std::string name;
  std::string email;

  bool operator==(const Identity&) const = default;
};

// Supplies the git identity when the default profile is "git" (git::AuthorIdentity in practice).
using IdentityResolver = std::function<base::Result<Identity>()>;

// Supplies the user's home directory.
using HomeDirLookup = std::function<base::Result<std::string>()>;

// The per-user settings of ~/.config/tavrin/config.yml. A default-constructed Config is the zero
// record; Default() gives the documented defaults.
struct Config {
  AuthorConfig Author;
  EditorConfig Editor;
  DisplayConfig Display;
  HandoffConfig Handoff;
  TUIConfig TUI;

  // Success when every setting is valid; otherwise the first fault, checked in the order author,
  // display, handoff.diff_context_lines, tui.handoff_preview.diff_line_limit.
  base::Status Validate() const;

  // The identity new sessions carry: the resolver's answer for the "git" profile, else the
  // configured profile's display name and e-mail, trimmed. Fails with Validate's error, or when
  // the profile is "git" and resolver is empty.
  base::Result<Identity> ResolveAuthorIdentity(const IdentityResolver& resolver) const;

  bool operator==(const Config&) const = default;
};

// The defaults: profile "git", no profiles, no editor, "UTC", "24h", 3 context lines and a
// preview limit of 100 lines.
Config Default();

// The strictly parsed configuration text, defaults filled in and validated. Blank text gives the
// defaults. Fails with "decode YAML: ..." (malformed YAML, unknown key, wrong value type; the
// text names the line), a duplicate-key error, "multiple YAML documents are not supported", or
// Validate's error.
base::Result<Config> Parse(std::string_view text);

// The configuration in the file at path; a missing file gives the defaults. Fails with
// "config: path is empty", "config: read <path>: ..." or "config: parse <path>: ..." (Parse's
// error kept reachable).
base::Result<Config> LoadFile(const std::string& path);

// <home>/.config/tavrin/config.yml for the trimmed home. Fails with "config path: home directory
// is empty".
base::Result<std::string> PathFromHome(std::string_view home);

// The configuration file's path below the home directory that home reports. Fails with
// "config path: resolve user home: ..." (the lookup's error kept reachable) or PathFromHome's.
base::Result<std::string> Path(const HomeDirLookup& home = platform::HomeDir);

// LoadFile of Path(home), the configuration every command reads at start.
base::Result<Config> Load(const HomeDirLookup& home = platform::HomeDir);

}  // namespace config
