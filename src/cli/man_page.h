#pragma once

#include <string>
#include <string_view>

#include "cli/command.h"

namespace cli {

// The manual page of the tree under root in roff (man(7) macros): its name and summary, the
// synopsis, the root's description, every available command in table order with its usage line,
// description and flags (the help flag only once, with the root's), then the files, environment
// and exit status. Built from the same table as the help pages, so the two cannot disagree.
std::string renderManPage(const Command& root, std::string_view version);

}  // namespace cli
