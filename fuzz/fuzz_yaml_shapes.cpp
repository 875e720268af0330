// The quick reading of common YAML shapes against libyaml: whatever UTF-8 text it reads, libyaml
// must read without an error into the same events.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "yaml/common_shapes.h"
#include "yaml/event_reader.h"
#include "yaml/stray_bytes.h"

namespace {

class Transcript final : public yaml::EventHandler {
 public:
  void Scalar(std::string_view text, bool plain, int line, std::string_view /*anchor*/) override {
    out += plain ? "S" : "Q";
    out += std::to_string(line) + ":" + std::to_string(text.size()) + ":";
    out += text;
  }
  void Start(yaml::Kind kind, int line, std::string_view /*anchor*/) override {
    out += kind == yaml::Kind::kMapping ? "M" : "L";
    out += std::to_string(line) + ";";
  }
  void End() override { out += "E;"; }

  std::string out;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Transcript quickly;
  if (yaml::CarryStrayBytes(text) || !yaml::ReadCommonShapes(text, 256, quickly)) {
    return 0;
  }
  Transcript through_libyaml;
  const auto later = yaml::ReadFirstDocumentWithLibyaml(text, through_libyaml);
  if (!later || later->second_document_line || later->error || quickly.out != through_libyaml.out) {
    std::abort();
  }
  return 0;
}
