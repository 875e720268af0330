#pragma once

// The structural checks that yaml-cpp's node tree cannot make, used by Parse.

#include <string_view>

#include "base/error.h"
#include "base/result.h"

namespace YAML {
class Exception;
}  // namespace YAML

namespace config {

// "decode YAML: " + the cause, the cause kept reachable.
base::Error DecodeYamlError(const base::Error& cause);

// yaml-cpp's complaint as "line L, column C: message".
base::Error YamlExceptionError(const YAML::Exception& e);

// Success when no mapping of the first document repeats a key; otherwise "duplicate config key
// %q in <path>" (or without " in <path>" at the top level) for the first repeat in document
// order. Malformed YAML fails with "decode YAML: ...".
base::Status rejectDuplicateKeys(std::string_view text);

// Success when the text holds at most one document; otherwise "multiple YAML documents are not
// supported", or "decode YAML: ..." when a later document is malformed.
base::Status rejectExtraDocuments(std::string_view text);

}  // namespace config
