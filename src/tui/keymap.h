#pragma once

// A screen's or an overlay's keys in one table: which key names run which action, the short
// labels of the footer hint and the rows of the help card. Dispatch, footer and help all read the
// same records, so what is advertised is what is bound.

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "term/cmd.h"
#include "term/msg.h"

namespace tui {

class Host;

// One row of a help table: the key as displayed and what it does.
struct keyEntry {
  std::string_view key;
  std::string_view desc;

  bool operator==(const keyEntry&) const = default;
};

// One label of the footer hint: the bound key it advertises and its text at 80 cells or more
// (wide) and below (narrow); an empty text leaves the label out at that width.
struct KeyHint {
  std::string_view key;
  std::string_view wide;
  std::string_view narrow;
};

// Key names joined into the footer hint.
inline constexpr std::string_view kHintSeparator = "  ·  ";

// Bindings of an Owner (a screen or an overlay): the key names that run action, and the rows
// the help card shows for them, full and compact (an empty key leaves a row out). A binding
// without an action reserves its keys: they are advertised and taken, and do nothing yet.
template <typename Owner>
struct Binding {
  using Action = term::Cmd (*)(Owner& owner, Host& host, const term::KeyMsg& key);

  std::array<std::string_view, 2> keys;
  keyEntry help;
  keyEntry compact;
  Action action;
};

// The action that ends the program, for any keymap.
template <typename Owner>
term::Cmd QuitProgram(Owner& /*owner*/, Host& /*host*/, const term::KeyMsg& /*key*/) {
  return term::Quit();
}

template <typename Owner>
class Keymap {
 public:
  Keymap(std::vector<Binding<Owner>> bindings, std::vector<KeyHint> hints)
      : bindings_(std::move(bindings)), hints_(std::move(hints)) {}

  // The binding of the key name, nullptr when the key is not bound.
  const Binding<Owner>* Find(std::string_view key) const {
    const auto found = std::find_if(bindings_.begin(), bindings_.end(), [key](const auto& b) {
      return std::find(b.keys.begin(), b.keys.end(), key) != b.keys.end() && !key.empty();
    });
    return found == bindings_.end() ? nullptr : &*found;
  }

  // Runs the key's action: its command, or none (also for a key that is not bound).
  term::Cmd Dispatch(Owner& owner, Host& host, const term::KeyMsg& key) const {
    const Binding<Owner>* binding = Find(key.key);
    if (binding == nullptr || binding->action == nullptr) {
      return {};
    }
    return binding->action(owner, host, key);
  }

  // The footer hint: the labels of bound keys for a screen width cells wide.
  std::string Hint(int width) const {
    std::string hint;
    for (const KeyHint& label : hints_) {
      const std::string_view text = width < 80 ? label.narrow : label.wide;
      if (text.empty() || Find(label.key) == nullptr) {
        continue;
      }
      if (!hint.empty()) {
        hint += kHintSeparator;
      }
      hint += text;
    }
    return hint;
  }

  // The rows of the help card, in binding order; the compact rows for small screens.
  std::vector<keyEntry> HelpEntries(bool compact = false) const {
    std::vector<keyEntry> rows;
    for (const Binding<Owner>& binding : bindings_) {
      const keyEntry& row = compact ? binding.compact : binding.help;
      if (!row.key.empty()) {
        rows.push_back(row);
      }
    }
    return rows;
  }

  const std::vector<KeyHint>& hints() const { return hints_; }
  const std::vector<Binding<Owner>>& bindings() const { return bindings_; }

 private:
  std::vector<Binding<Owner>> bindings_;
  std::vector<KeyHint> hints_;
};

}  // namespace tui
