#include "config/strict_yaml.h"

#include <fmt/format.h>
#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/exceptions.h>
#include <yaml-cpp/parser.h>

#include <exception>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/strings.h"

namespace config {

namespace {

// Follows the parser's events through one document and records the first key that repeats
// within a mapping. yaml-cpp accepts repeated keys without complaint (a lookup sees only one of
// them), so the check runs on the events, where every key appears once in document order and an
// alias is only a reference. Keys that are mappings or sequences count as the empty text, as do
// null and alias keys; what sits inside such a key is not checked.
class DuplicateKeyFinder : public YAML::EventHandler {
 public:
  const std::optional<base::Error>& error() const { return error_; }

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override { Leaf(""); }
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override { Leaf(""); }
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string& value) override {
    Leaf(value);
  }
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {
    Open(false);
  }
  void OnSequenceEnd() override { Close(); }
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {
    Open(true);
  }
  void OnMapEnd() override { Close(); }

 private:
  struct Collection {
    bool is_map = false;
    std::string path;
    std::set<std::string> keys;
    // In a mapping: whether the next node is a key; after a key, the path of its value.
    bool expect_key = true;
    std::string value_path;
  };

  bool InsideKey() const { return key_depth_ > 0; }
  bool AtKey() const { return !stack_.empty() && stack_.back().is_map && stack_.back().expect_key; }

  void Open(bool is_map) {
    if (InsideKey() || AtKey()) {
      ++key_depth_;
      return;
    }
    Collection collection;
    collection.is_map = is_map;
    if (!stack_.empty()) {
      const Collection& parent = stack_.back();
      collection.path = parent.is_map ? parent.value_path : parent.path;
    }
    stack_.push_back(std::move(collection));
  }

  void Close() {
    if (InsideKey()) {
      if (--key_depth_ == 0) {
        Key("");
      }
      return;
    }
    stack_.pop_back();
    ValueDone();
  }

  void Leaf(const std::string& text) {
    if (InsideKey()) {
      return;
    }
    if (AtKey()) {
      Key(text);
    } else {
      ValueDone();
    }
  }

  void Key(const std::string& key) {
    Collection& map = stack_.back();
    map.expect_key = false;
    if (!map.keys.insert(key).second && !error_) {
      error_ = map.path.empty()
                   ? base::Error(fmt::format("duplicate config key {}", base::Quote(key)))
                   : base::Error(
                         fmt::format("duplicate config key {} in {}", base::Quote(key), map.path));
    }
    map.value_path = map.path.empty() ? key : map.path + "." + key;
  }

  void ValueDone() {
    if (!stack_.empty() && stack_.back().is_map) {
      stack_.back().expect_key = true;
    }
  }

  std::vector<Collection> stack_;
  int key_depth_ = 0;
  std::optional<base::Error> error_;
};

// Ignores every event; used to step over documents.
class IgnoreEvents : public YAML::EventHandler {
 public:
  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

}  // namespace

base::Error DecodeYamlError(const base::Error& cause) {
  return base::Wrap(cause, "decode YAML");
}

base::Error YamlExceptionError(const YAML::Exception& e) {
  if (e.mark.is_null()) {
    return base::Error(e.msg);
  }
  return base::Error(
      fmt::format("line {}, column {}: {}", e.mark.line + 1, e.mark.column + 1, e.msg));
}

base::Status rejectDuplicateKeys(std::string_view text) {
  DuplicateKeyFinder finder;
  // yaml-cpp reports malformed input by throwing; its exceptions stop here.
  try {
    std::istringstream stream{std::string(text)};
    YAML::Parser parser(stream);
    parser.HandleNextDocument(finder);
  } catch (const YAML::Exception& e) {
    return DecodeYamlError(YamlExceptionError(e));
  } catch (const std::exception& e) {
    return DecodeYamlError(base::Error(e.what()));
  }
  if (finder.error()) {
    return *finder.error();
  }
  return {};
}

base::Status rejectExtraDocuments(std::string_view text) {
  IgnoreEvents ignore;
  try {
    std::istringstream stream{std::string(text)};
    YAML::Parser parser(stream);
    if (parser.HandleNextDocument(ignore) && parser.HandleNextDocument(ignore)) {
      return base::Error("multiple YAML documents are not supported");
    }
  } catch (const YAML::Exception& e) {
    return DecodeYamlError(YamlExceptionError(e));
  } catch (const std::exception& e) {
    return DecodeYamlError(base::Error(e.what()));
  }
  return {};
}

}  // namespace config
