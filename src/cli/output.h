#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cli/palette.h"

namespace cli {

// One labelled line of an output block: two spaces, the label, ":", one space, the value.
struct cliField {
  std::string Label;
  std::string Value;
};

// The title in the title style, then one line per field. Every render* function returns complete
// lines ending in "\n" and writes nowhere itself.
std::string renderCLIConfirmation(const Palette& palette, std::string_view title,
                                  const std::vector<cliField>& fields);

// An already styled title unchanged, then one line per field.
std::string renderCLIConfirmationWithTitle(const Palette& palette, std::string_view styled_title,
                                           const std::vector<cliField>& fields);

// Appends the line "  label: value" (label and colon muted, value in the value style).
void writeCLIField(std::string& output, const Palette& palette, std::string_view label,
                   std::string_view value);

// Appends one writeCLIField line per field, in order.
void writeCLIFields(std::string& output, const Palette& palette,
                    const std::vector<cliField>& fields);

// The action line for (action, body), then the session and branch lines.
std::string renderCLISessionConfirmation(const Palette& palette, std::string_view action,
                                         std::string_view body, bool is_blocker,
                                         std::string_view session_title,
                                         std::string_view session_id, std::string_view branch,
                                         bool closed);

// Appends the "session:" line and the "branch:" line with its active/closed marker.
void writeCLISessionMetadata(std::string& output, const Palette& palette,
                             std::string_view session_title, std::string_view session_id,
                             std::string_view branch, bool closed);

// Appends "  <label>: <title> (<id>)".
void writeCLISessionField(std::string& output, const Palette& palette, std::string_view label,
                          std::string_view session_title, std::string_view session_id);

// Appends "  branch: <branch> (active)" or "(closed)".
void writeCLIBranchField(std::string& output, const Palette& palette, std::string_view branch,
                         bool closed);

// "Handoff written", the session lines, then "  path: <path>".
std::string renderCLIHandoffConfirmation(const Palette& palette, std::string_view path,
                                         std::string_view session_title,
                                         std::string_view session_id, std::string_view branch,
                                         bool closed);

// "(closed)" in the closed style when closed, else "(active)" in the active style.
std::string cliStateText(const Palette& palette, bool closed);

// Any text in the closed or the active style.
std::string cliStatusText(const Palette& palette, std::string_view text, bool closed);

// The body in the blocker style when the event type is exactly "Blocker", else the value style.
std::string cliEventText(const Palette& palette, std::string_view event_type,
                         std::string_view body);

// The title in the title style, a space and "(<id>)" muted.
std::string cliSessionTitleWithID(const Palette& palette, std::string_view session_title,
                                  std::string_view session_id);

// The title in the value style, a space and "(<id>)" muted.
std::string cliSessionRef(const Palette& palette, std::string_view session_title,
                          std::string_view session_id);
// The same appended to output.
void appendCLISessionRef(std::string& output, const Palette& palette,
                         std::string_view session_title, std::string_view session_id);

// The action word alone when the body is blank, else the action, " → " and the body's preview
// (blocker styles when is_blocker). No trailing newline.
std::string cliActionLine(const Palette& palette, std::string_view action, std::string_view body,
                          bool is_blocker);

// The text on one line with runs of white space made single spaces, cut with "…" to at most 80
// terminal cells; empty for a blank text.
std::string cliPreview(std::string_view text);

// The runs of non-white-space characters of text (Unicode spaces included) joined by single
// spaces and made terminal-safe (base::TerminalSafe), never shortened; empty for a blank text.
std::string cliOneLine(std::string_view text);

}  // namespace cli
