#include "cli/man_page.h"

#include <fmt/format.h>

#include "base/strings.h"

namespace cli {

namespace {

// text safe as roff input: backslashes written as the escape that prints one, and a line that
// would start with a control character ("." or "'") kept from being read as a request.
std::string Escape(std::string_view text) {
  std::string escaped;
  bool line_start = true;
  for (const char c : text) {
    if (line_start && (c == '.' || c == '\'')) {
      escaped += "\\&";
    }
    if (c == '\\') {
      escaped += "\\e";
    } else {
      escaped += c;
    }
    line_start = c == '\n';
  }
  return escaped;
}

// Command-line words, whose hyphens must stay the ASCII hyphen-minus when copied from the page.
std::string Literal(std::string_view text) {
  return base::ReplaceAll(Escape(text), "-", "\\-");
}

// A description as paragraphs: lines within one are joined, blank lines separate them.
std::string Paragraphs(std::string_view description) {
  std::string out;
  bool in_paragraph = false;
  for (const std::string_view line : base::Split(base::TrimSpace(description), "\n")) {
    const std::string_view trimmed = base::TrimSpace(line);
    if (trimmed.empty()) {
      in_paragraph = false;
      continue;
    }
    if (!in_paragraph && !out.empty()) {
      out += ".PP\n";
    }
    out += Escape(trimmed) + "\n";
    in_paragraph = true;
  }
  return out;
}

std::string FlagEntry(const FlagSpec& flag) {
  std::string out = ".TP\n";
  if (flag.shorthand != 0) {
    out += fmt::format("\\fB\\-{}\\fR, ", flag.shorthand);
  }
  out += "\\fB" + Literal("--" + flag.name) + "\\fR";
  if (flag.type == FlagType::kText) {
    out += " \\fItext\\fR";
  } else if (flag.type == FlagType::kInt) {
    out += " \\fIn\\fR";
  }
  out += "\n" + Escape(flag.description);
  if (!flag.default_value.empty() && flag.default_value != "false") {
    out += fmt::format(" (default {})", Escape(flag.default_value));
  }
  return out + "\n";
}

// The command's entry and then those of its available subcommands, depth first in table order.
void WriteCommands(std::string& out, const Command& command) {
  for (const auto& child : command.children()) {
    if (!IsAvailable(*child)) {
      continue;
    }
    out += ".SS \"" + Literal(child->UseLine()) + "\"\n";
    out += Paragraphs(child->long_desc.empty() ? child->short_desc : child->long_desc);
    for (const FlagSpec& flag : child->flags) {
      if (!flag.hidden) {
        out += FlagEntry(flag);
      }
    }
    WriteCommands(out, *child);
  }
}

// What every page of this kind says beyond the table: where tavrin keeps its data, what it
// reads from the environment and how it ends.
constexpr std::string_view kClosingSections = R"(.SH FILES
.TP
.I .tavrin/sessions/
One Markdown file per session at the repository root: front matter, then one heading per event,
appended and never rewritten.
.TP
.I .tavrin/handoffs/
The handoff documents written by \fBtavrin handoff\fR.
.TP
.I .tavrin/todos.md
The repository's todo list.
.TP
.I ~/.config/tavrin/config.yml
Per-user settings: author, editor, display time zone and clock, handoff and terminal UI options.
\fBtavrin config edit\fR creates and opens it.
.SH ENVIRONMENT
.TP
.B EDITOR
The editor for notes, blockers and corrections given no text, when the configuration names none;
also for \fBtavrin config edit\fR, after \fBVISUAL\fR.
.TP
.BR TAVRIN_AUTHOR_NAME ", " TAVRIN_AUTHOR_EMAIL
The author of new sessions when git has no identity.
.TP
.B NO_COLOR
Set and not empty: no colour. \fBCLICOLOR_FORCE\fR or \fBFORCE_COLOR\fR force colour off a terminal.
.SH EXIT STATUS
0 on success; 1 on any error, which is printed on standard error.
.SH SEE ALSO
.BR git (1)
)";

}  // namespace

std::string renderManPage(const Command& root, std::string_view version) {
  std::string summary(base::TrimSpace(root.short_desc));
  if (summary.ends_with('.')) {
    summary.pop_back();
  }
  if (!summary.empty() && summary[0] >= 'A' && summary[0] <= 'Z') {
    summary[0] = static_cast<char>(summary[0] - 'A' + 'a');
  }
  std::string title = Escape(root.name);
  for (char& c : title) {
    c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  std::string out = fmt::format(".TH {} 1 \"\" \"{} {}\" \"User Commands\"\n", title,
                                Escape(root.name), Escape(version));
  out += ".SH NAME\n" + Literal(root.name) + " \\- " + Escape(summary) + "\n";
  out += ".SH SYNOPSIS\n.B " + Literal(root.name) + "\n[\\fIcommand\\fR] [\\fIflags\\fR]\n";
  out += ".SH DESCRIPTION\n" + Paragraphs(root.long_desc);
  out += ".PP\nRun without a command, " + Escape(root.name) +
         " starts its full-screen terminal UI. Every command takes \\fB\\-h\\fR, "
         "\\fB\\-\\-help\\fR and prints its help page.\n";
  out += ".SH OPTIONS\n";
  for (const FlagSpec& flag : root.LocalFlags()) {
    if (!flag.hidden) {
      out += FlagEntry(flag);
    }
  }
  out += ".SH COMMANDS\n";
  WriteCommands(out, root);
  out += kClosingSections;
  return out;
}

}  // namespace cli
