#include "config/starter.h"

#include <fmt/format.h>
#include <utf8proc.h>

#include "base/yaml_scalar.h"

namespace config {

namespace {

// Everything but letters, marks, numbers, punctuation, symbols and the ASCII space is escaped, so
// that what the user sees in the file is exactly what tavrin reads: no invisible character
// hides in a name.
bool IsPrintable(utf8proc_int32_t code) {
  if (code == ' ') {
    return true;
  }
  switch (utf8proc_category(code)) {
    case UTF8PROC_CATEGORY_CN:
    case UTF8PROC_CATEGORY_ZS:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
    case UTF8PROC_CATEGORY_CC:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_CS:
    case UTF8PROC_CATEGORY_CO:
      return false;
    default:
      return true;
  }
}

// The YAML escape of a character that is not printed as itself.
std::string Escape(utf8proc_int32_t code) {
  switch (code) {
    case '\a':
      return "\\a";
    case '\b':
      return "\\b";
    case '\f':
      return "\\f";
    case '\n':
      return "\\n";
    case '\r':
      return "\\r";
    case '\t':
      return "\\t";
    case '\v':
      return "\\v";
    default:
      break;
  }
  const auto value = static_cast<unsigned>(code);
  if (value < 0x80) {
    return fmt::format("\\x{:02x}", value);
  }
  if (value < 0x10000) {
    return fmt::format("\\u{:04x}", value);
  }
  return fmt::format("\\U{:08x}", value);
}

// A profile ID as a mapping key: plain, as IDs normally are, unless a YAML reader would take the
// plain form for something other than that text (an ID such as "yes", "null" or "123").
std::string ProfileKey(const std::string& id) {
  const std::string plain = base::YamlScalar(id);
  return plain == id ? id : quoteYAMLString(id);
}

void AppendProfiles(std::string& out, const std::map<std::string, AuthorProfile>& profiles) {
  if (profiles.empty()) {
    out +=
        "    # work:\n"
        "    #   display: \"Your Name\"\n"
        "    #   email: \"you@example.com\"\n";
    return;
  }
  for (const auto& [id, profile] : profiles) {
    out += "    " + ProfileKey(id) + ":\n";
    out += "      display: " + quoteYAMLString(profile.Display) + "\n";
    out += "      email: " + quoteYAMLString(profile.Email) + "\n";
  }
}

void AppendArgs(std::string& out, const std::vector<std::string>& args) {
  if (args.empty()) {
    out += "  args: []\n";
    return;
  }
  out += "  args:\n";
  for (const std::string& arg : args) {
    out += "    - " + quoteYAMLString(arg) + "\n";
  }
}

}  // namespace

std::string quoteYAMLString(std::string_view text) {
  std::string out = "\"";
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  const auto size = static_cast<utf8proc_ssize_t>(text.size());
  for (utf8proc_ssize_t pos = 0; pos < size;) {
    utf8proc_int32_t code = 0;
    const utf8proc_ssize_t length = utf8proc_iterate(bytes + pos, size - pos, &code);
    if (length <= 0) {
      // A YAML escape names a character, never a byte, so an invalid byte has no escape that
      // reads back as itself; it is kept as it is.
      out += text[static_cast<size_t>(pos)];
      ++pos;
      continue;
    }
    if (code == '"' || code == '\\') {
      out += '\\';
      out += static_cast<char>(code);
    } else if (IsPrintable(code)) {
      out.append(text.substr(static_cast<size_t>(pos), static_cast<size_t>(length)));
    } else {
      out += Escape(code);
    }
    pos += length;
  }
  out += '"';
  return out;
}

base::Result<std::string> renderConfigYAML(const Config& config) {
  std::string out;
  out +=
      "# tavrin global config. Run `tavrin config edit` to reopen this file.\n"
      "# Lines beginning with # are comments and can be left in place.\n"
      "\n"
      "author:\n"
      "  # Use \"git\" to read user.name/user.email from git config, or use a profile ID below.\n";
  out += "  default_profile: " + quoteYAMLString(config.Author.DefaultProfile) + "\n";
  out +=
      "  # Add profiles by ID. Each profile supports display and optional email; \"git\" is "
      "reserved.\n"
      "  profiles:\n";
  AppendProfiles(out, config.Author.Profiles);
  out +=
      "\n"
      "editor:\n"
      "  # Leave command empty to use $VISUAL, $EDITOR, then the platform default editor.\n";
  out += "  command: " + quoteYAMLString(config.Editor.Command) + "\n";
  out += "  # Extra arguments passed before the file path, for example [\"--wait\"].\n";
  AppendArgs(out, config.Editor.Args);
  out +=
      "\n"
      "display:\n"
      "  # Use \"UTC\", \"local\", or an IANA timezone such as \"America/New_York\".\n";
  out += "  timezone: " + quoteYAMLString(config.Display.Timezone) + "\n";
  out += "  # Use \"24h\" for ISO-like times or \"12h\" for AM/PM times.\n";
  out += "  clock_format: " + quoteYAMLString(config.Display.ClockFormat) + "\n";
  out +=
      "\n"
      "handoff:\n"
      "  # Number of unchanged context lines included around handoff diffs.\n";
  out += fmt::format("  diff_context_lines: {}\n", config.Handoff.DiffContextLines);
  out +=
      "\n"
      "tui:\n"
      "  handoff_preview:\n"
      "    # Maximum raw diff lines shown in the TUI handoff preview; 0 disables truncation.\n";
  out += fmt::format("    diff_line_limit: {}\n", config.TUI.HandoffPreview.DiffLineLimit);
  if (base::Result<Config> parsed = Parse(out); !parsed) {
    return base::Error::WithCauses("generated config did not validate: " + parsed.error().message(),
                                   {parsed.error()});
  }
  return out;
}

}  // namespace config
