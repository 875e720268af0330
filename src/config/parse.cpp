/*
 * Turns config text into a validated Config. Parse starts from Default(), refuses duplicate keys,
 * decodes the first document over those defaults, refuses further documents, refills blank texts
 * and runs Validate. The first failure ends the run, so this order decides which error a text with
 * several faults reports.
 */
#include "base/strings.h"
#include "config/config.h"
#include "config/decode.h"
#include "config/strict_yaml.h"
#include "yaml/document.h"

namespace config {

namespace {

// Blank texts mean their defaults; the integers are left alone because 0 is a valid setting.
void applyDefaults(Config& config) {
  if (base::IsBlank(config.Author.DefaultProfile)) {
    config.Author.DefaultProfile = "git";
  }
  if (base::IsBlank(config.Display.Timezone)) {
    config.Display.Timezone = "UTC";
  }
  if (base::IsBlank(config.Display.ClockFormat)) {
    config.Display.ClockFormat = "24h";
  }
}

}  // namespace

Config Default() {
  Config config;
  config.Author.DefaultProfile = "git";
  config.Display.Timezone = "UTC";
  config.Display.ClockFormat = "24h";
  config.Handoff.DiffContextLines = 3;
  config.TUI.HandoffPreview.DiffLineLimit = 100;
  return config;
}

base::Result<Config> Parse(std::string_view text) {
  // Decoding writes over these values, so a key that is absent or null keeps its default.
  Config config = Default();
  if (base::IsBlank(text)) {
    return config;
  }
  base::Result<yaml::Document> document = yaml::Parse(text);
  if (!document) {
    return DecodeYamlError(document.error());
  }
  // Runs before decoding, so "theme: a\ntheme: b\n" is reported as a duplicate key and not as an
  // unknown one.
  if (base::Status status = rejectDuplicateKeys(*document); !status) {
    return status.error();
  }
  if (base::Status status = DecodeFirstDocument(*document, config); !status) {
    return status.error();
  }
  if (base::Status status = rejectExtraDocuments(*document); !status) {
    return status.error();
  }
  applyDefaults(config);
  if (base::Status status = config.Validate(); !status) {
    return status.error();
  }
  return config;
}

}  // namespace config
