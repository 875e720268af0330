/*
 * Decides whether a Config is valid and which author identity it yields. Validate checks the
 * author section, then display, then the two integers, and returns the first failure.
 * ResolveAuthorIdentity runs Validate and then calls the git resolver or takes a stored profile,
 * choosing by the same DefaultProfileID that validation used.
 */
#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "config/config.h"
#include "config/display_time.h"

namespace config {

namespace {

constexpr std::string_view kGitProfile = "git";

// Runs of lower-case ASCII letters and digits joined by single hyphens.
bool IsKebabCase(std::string_view id) {
  for (std::string_view part : base::Split(id, "-")) {
    // These range tests ignore the locale and are well defined for negative char values, so the
    // bytes of a non-ASCII letter are simply refused.
    if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) {
          return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        })) {
      return false;
    }
  }
  return true;
}

// The trimmed default profile; blank means the git profile.
std::string_view DefaultProfileID(const AuthorConfig& author) {
  // The result is a view into author or the constant, so author must outlive it unchanged.
  std::string_view id = base::TrimSpace(author.DefaultProfile);
  return id.empty() ? kGitProfile : id;
}

base::Error UnknownDefaultProfile(std::string_view id) {
  return base::Error(
      fmt::format("author.default_profile {} must be {} or a configured author profile",
                  base::Quote(id), base::Quote(kGitProfile)));
}

base::Status validateAuthor(const AuthorConfig& author) {
  for (const auto& [id, profile] : author.Profiles) {
    // "git" would pass the kebab-case rule, yet such a profile could not be chosen, because that
    // ID leads to the resolver.
    if (id == kGitProfile) {
      return base::Error(
          fmt::format("author.profiles.{} is reserved for the built-in git profile", kGitProfile));
    }
    if (!IsKebabCase(id)) {
      return base::Error(fmt::format("author profile ID {} must be kebab-case", base::Quote(id)));
    }
    if (base::IsBlank(profile.Display)) {
      return base::Error(fmt::format("author.profiles.{}.display is required", id));
    }
  }
  const std::string_view default_id = DefaultProfileID(author);
  // The lookup uses the trimmed ID, so " work " finds the profile work.
  if (default_id != kGitProfile && !author.Profiles.contains(std::string(default_id))) {
    return UnknownDefaultProfile(default_id);
  }
  return {};
}

// The formatter applies exactly the display rules, in the same order and with the same messages.
base::Status validateDisplay(const DisplayConfig& display) {
  base::Result<DisplayTimeFormatter> formatter =
      NewDisplayTimeFormatter(display.Timezone, display.ClockFormat);
  if (!formatter) {
    return formatter.error();
  }
  return {};
}

}  // namespace

base::Status Config::Validate() const {
  if (base::Status status = validateAuthor(Author); !status) {
    return status;
  }
  if (base::Status status = validateDisplay(Display); !status) {
    return status;
  }
  // Zero passes here and below, where it turns truncation off.
  if (Handoff.DiffContextLines < 0) {
    return base::Error("handoff.diff_context_lines must be 0 or greater");
  }
  if (TUI.HandoffPreview.DiffLineLimit < 0) {
    return base::Error("tui.handoff_preview.diff_line_limit must be 0 or greater");
  }
  return {};
}

base::Result<Identity> Config::ResolveAuthorIdentity(const IdentityResolver& resolver) const {
  // A Config can also be filled in by hand, so it is not assumed to have passed Parse.
  if (base::Status status = Validate(); !status) {
    return status.error();
  }
  const std::string_view id = DefaultProfileID(Author);
  if (id == kGitProfile) {
    // Needed only for git; with a configured profile an empty resolver is accepted and not called.
    if (!resolver) {
      return base::Error(fmt::format("author.default_profile {} requires a git identity resolver",
                                     base::Quote(kGitProfile)));
    }
    return resolver();
  }
  const auto profile = Author.Profiles.find(std::string(id));
  // Validate has already refused unknown IDs; this keeps the dereference below valid should the
  // two checks ever differ.
  if (profile == Author.Profiles.end()) {
    return UnknownDefaultProfile(id);
  }
  // Config keeps the texts as written, so they are trimmed here. Display cannot come out empty
  // after Validate, but Email can.
  return Identity{std::string(base::TrimSpace(profile->second.Display)),
                  std::string(base::TrimSpace(profile->second.Email))};
}

}  // namespace config
