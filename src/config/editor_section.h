#pragma once

#include <optional>
#include <string_view>

#include "config/config.h"

namespace config {

// The editor section of a configuration text, read leniently: other sections, unknown keys and
// failed checks elsewhere do not matter. Nothing (no failure is reported) when the text is not
// YAML, has no editor mapping, or the section's command or args have the wrong shape.
std::optional<EditorConfig> DecodeEditorSection(std::string_view text);

}  // namespace config
