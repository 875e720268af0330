#pragma once

// The structural checks Parse makes on the parsed document before and after decoding it.

#include "base/error.h"
#include "base/result.h"
#include "yaml/document.h"

namespace config {

// "decode YAML: " + the cause, the cause kept reachable.
base::Error DecodeYamlError(const base::Error& cause);

// Success when no mapping of the first document repeats a key; otherwise "duplicate config key
// %q in <path>" (or without " in <path>" at the top level) for the first repeat in document
// order. Keys that are not texts count as the empty text; what sits inside them is not checked.
base::Status rejectDuplicateKeys(const yaml::Document& document);

// Success when the text held one document; otherwise "multiple YAML documents are not
// supported", or "decode YAML: ..." when a later document is malformed.
base::Status rejectExtraDocuments(const yaml::Document& document);

}  // namespace config
