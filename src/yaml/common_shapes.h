#pragma once

// The shapes of YAML that tavrin writes and that people most often write by hand, read without
// libyaml: its scanner spends a few hundred instructions on every byte, which makes a list of a
// thousand todos cost milliseconds. Anything outside these shapes is left to libyaml, which also
// reports every error.

#include <cstddef>
#include <string_view>

#include "yaml/event_reader.h"

namespace yaml {

// Hands handler the nodes of text, exactly as libyaml's parser gives them (lines and plain flags
// included), when text holds nothing but these shapes: block sequences and mappings, flow
// collections within one line, plain and quoted scalars within one line, literal block scalars,
// comments and blank lines; in UTF-8 without carriage returns, byte-order marks or control
// characters, with tabs only inside quoted and literal text, and nesting no deeper than
// max_depth. Returns false otherwise, before the handler has seen anything.
bool ReadCommonShapes(std::string_view text, std::size_t max_depth, EventHandler& handler);

}  // namespace yaml
