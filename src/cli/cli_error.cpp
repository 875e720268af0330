/*
 * Builds an error from a title, fields, cause and hint, and turns errors into terminal text.
 * MakeStructuredError flattens the parts into one message with Error() and attaches the struct as
 * payload. renderCLIError looks for that payload through base::As and lays the parts out as a
 * block, falling back to the bare message when there is none.
 */
#include "cli/cli_error.h"

namespace cli {

std::string cliStructuredError::Error() const {
  std::string text = title;
  if (!cause.empty()) {
    text += ": " + cause;
  }
  for (const cliField& field : fields) {
    text += "; " + field.Label + ": " + field.Value;
  }
  if (!hint.empty()) {
    text += "; hint: " + hint;
  }
  return text;
}

base::Error MakeStructuredError(cliStructuredError structured, std::vector<base::Error> causes) {
  // The message has to be built before the call below, because structured is moved into the
  // payload there.
  std::string message = structured.Error();
  return base::Error::WithPayload(std::move(message), std::move(structured), std::move(causes));
}

std::string renderCLIError(const Palette& palette, const base::Error& err) {
  std::string output;
  if (const cliStructuredError* structured = base::As<cliStructuredError>(err)) {
    output += palette.cliErrorTitleStyle(structured->title);
    output += "\n";
    writeCLIFields(output, palette, structured->fields);
    if (!structured->cause.empty()) {
      writeCLIField(output, palette, "error", structured->cause);
    }
    if (!structured->hint.empty()) {
      output += "  " + palette.cliHintStyle(structured->hint) + "\n";
    }
    return output;
  }
  output += palette.cliErrorTitleStyle("Error");
  output += "\n  ";
  output += palette.cliValueStyle(err.message());
  output += "\n";
  return output;
}

std::string renderCLIError(const Palette& palette, const base::Status& status) {
  return status ? std::string() : renderCLIError(palette, status.error());
}

}  // namespace cli
