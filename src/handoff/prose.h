#pragma once

// The two views of a diff in a handoff: one plain sentence per file, grouped by directory and
// capped, and each file's raw hunk lines in a fenced block.

#include <cstdint>
#include <string>
#include <vector>

#include "handoff/digest.h"
#include "handoff/document_parts.h"

namespace handoff {

// The sentence describing one file, such as "Created `a.txt` (+7 lines)." or "Modified `b.go`
// (+20/-10 in 3 locations).", the path as inline code.
std::string fileProse(const diffFile& file);

// The complete "## Changes" section, ending with an empty line: one line per file, or per
// directory of three files or more with its files indented below, at most ten entries and then
// a "- +N more files changed." line; files whose changes are nearly all blank lines are left
// out, and with no file left the section says "No code changes during this session.".
std::string formatProseChanges(const std::vector<diffFile>& files);

// Appends to out, for every file that is neither binary nor a submodule, a "#### <path>"
// heading and a fenced "diff" block of its raw lines, those viewed in the diff the files were
// read from; with line_limit above 0 a block holds at most that many lines and then "...
// (truncated, N more lines)". A block whose lines would end a three-backquote fence gets a
// longer fence.
void formatRawDiff(const std::vector<diffFile>& files, int64_t line_limit, DocumentParts& out);

}  // namespace handoff
