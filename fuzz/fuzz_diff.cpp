// A working-tree diff split into file sections, read into records and digested into a handoff.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "handoff/digest.h"
#include "handoff/generator.h"

namespace {

constexpr std::string_view kSession =
    "---\nid: s\nauthor: a\nbranch: b\nstarted: 2025-01-01T00:00:00Z\nstatus: active\n---\n\n"
    "## Start 2025-01-01 00:00\n\nWork\n\n## Note 2025-01-01 00:01\n\nA note\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view diff(reinterpret_cast<const char*>(data), size);
  const handoff::ParsedDiff parsed = handoff::parseDiff(diff);
  for (const handoff::diffFile& file : parsed.files) {
    handoff::ForEachRawLine(file, [](std::string_view) {});
  }
  (void)handoff::GenerateWithOptions(kSession, diff, false, 20, {});
  return 0;
}
