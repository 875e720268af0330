#pragma once

#include <string>
#include <vector>

#include "base/error.h"
#include "base/result.h"
#include "cli/output.h"
#include "cli/palette.h"

namespace cli {

// An error that carries its own presentation: a headline, context fields, the underlying cause's
// text and a hint on what to do next. It travels as the payload of a base::Error, so wrapping
// keeps it findable.
struct cliStructuredError {
  std::string title;
  std::vector<cliField> fields;
  std::string cause;  // may be empty
  std::string hint;   // may be empty

  // The one-line form: the title, ": cause", "; label: value" per field, "; hint: hint".
  std::string Error() const;
};

// A base::Error whose message is the one-line form and whose payload is structured; the causes
// stay reachable for callers that test for them.
base::Error MakeStructuredError(cliStructuredError structured,
                                std::vector<base::Error> causes = {});

// The error block: for a cliStructuredError anywhere in the chain its title, fields, "error:"
// cause line and hint line; otherwise "Error" and the message after two spaces (later lines of a
// multi-line message are not indented).
std::string renderCLIError(const Palette& palette, const base::Error& err);

// The error block of a failed status; the empty text for success.
std::string renderCLIError(const Palette& palette, const base::Status& status);

}  // namespace cli
