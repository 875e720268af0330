#pragma once

#include <string_view>

#include "base/result.h"
#include "config/config.h"

namespace config {

// Decodes the first YAML document of text into config, which holds the defaults: keys present
// replace them, absent and null keys keep them, profiles are added to the map. Every key must be
// one of the configuration's, at any level. Fails with "decode YAML: line N...: ..." for
// malformed YAML, an unknown key or a value of the wrong type.
base::Status DecodeFirstDocument(std::string_view text, Config& config);

}  // namespace config
