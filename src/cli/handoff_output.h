#pragma once

// Where the handoff command writes its document and how it names that place to the user.

#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"

namespace cli {

// <root>/.tavrin/handoffs/<name>.md, the name being the session ID when output is empty and
// otherwise output trimmed (".md" is always appended). Fails with "handoff: filename cannot be
// empty" for a blank output and "handoff: invalid filename: path separators or '..' not
// allowed" for one that is not actions::isValidFilename.
base::Result<std::string> resolveHandoffOutputPath(std::string_view root,
                                                   std::string_view session_id,
                                                   std::string_view output);

// Whether both paths, made absolute and clean, are the same path.
bool samePath(std::string_view a, std::string_view b);

// The path as the confirmation shows it: relative to the repository root with forward slashes
// when it lies below it, else "~/" and the path below home (or "~" for home itself), else the
// path unchanged. An empty home is not used.
std::string displayHandoffPath(std::string_view path, std::string_view root, std::string_view home);

// Creates the file at path with the document, given as pieces written one after another
// (handoff/document_parts.h), creating missing parent directories (0755) and
// never replacing anything: fails with "handoff: file already exists: %s" when something is
// there, "handoff: create output directory: %w", "handoff: create output file: %w", "handoff:
// write output file: %w" or "handoff: close output file: %w". A file that could not be written
// whole is removed again.
base::Status writeHandoffFile(const std::string& path,
                              const std::vector<std::string_view>& document);

}  // namespace cli
