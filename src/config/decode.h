#pragma once

#include "base/result.h"
#include "config/config.h"
#include "yaml/document.h"

namespace config {

// Decodes the first document into config, which holds the defaults: keys present replace them,
// absent and null keys keep them, profiles are added to the map. Every key must be one of the
// configuration's, at any level. Fails with "decode YAML: line N: ..." for an unknown key or a
// value of the wrong type.
base::Status DecodeFirstDocument(const yaml::Document& document, Config& config);

}  // namespace config
