/*
 * Turns command-line words into a command, its flag values and its positional arguments. Parse
 * first lets Resolve walk down the command tree, taking out one subcommand name per level, then
 * sends the remaining words through ParseFlags with the flags of the command it reached. While
 * walking, FirstWord can only estimate which words are flag values, because the final command is
 * not known yet; ParseLong, ParseShort and SetFlag do the real checking afterwards. Values start
 * from the defaults and are kept as text. The first error ends the parse and is returned to the
 * caller.
 */
#include "cli/parser.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>

#include "base/strings.h"

namespace cli {

namespace {

// The flags a command accepts: its own, the help flag and its ancestors' persistent ones.
class FlagSet {
 public:
  // The command's own flags go in first, and Long and Short return the first match, so an own flag
  // is found ahead of an inherited one.
  explicit FlagSet(const Command& command) : flags_(command.LocalFlags()) {
    for (FlagSpec& flag : command.InheritedFlags()) {
      flags_.push_back(std::move(flag));
    }
  }

  const std::vector<FlagSpec>& all() const { return flags_; }

  // The pointer leads into flags_, so it is good for as long as this FlagSet lives; nullptr means
  // the flag is not accepted.
  const FlagSpec* Long(std::string_view name) const {
    const auto it = std::find_if(flags_.begin(), flags_.end(),
                                 [&](const FlagSpec& flag) { return flag.name == name; });
    return it == flags_.end() ? nullptr : &*it;
  }

  const FlagSpec* Short(char letter) const {
    const auto it = std::find_if(flags_.begin(), flags_.end(),
                                 [&](const FlagSpec& flag) { return flag.shorthand == letter; });
    return it == flags_.end() ? nullptr : &*it;
  }

 private:
  std::vector<FlagSpec> flags_;
};

using FlagValues = std::map<std::string, Invocation::FlagValue>;

// Index of the first positional word in args, skipping flags and the values of flags written
// without "=". An unknown flag is assumed to take a value: parsing reports it later anyway.
std::optional<size_t> FirstWord(const std::vector<std::string>& args, const FlagSet& flags) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Words after "--" are plain arguments, so none of them may name a subcommand.
    if (arg == "--") {
      return std::nullopt;
    }
    if (arg.starts_with("--")) {
      // For "--name=value" this lookup misses, since the value is still attached, but the "=" test
      // below then keeps the next word from being skipped.
      const FlagSpec* flag = flags.Long(arg.substr(2));
      if (arg.find('=') == std::string::npos &&
          (flag == nullptr || flag->type != FlagType::kBool)) {
        // Steps over the value, so that in "--name x status" the word "x" is not tried as a
        // subcommand.
        ++i;
      }
      continue;
    }
    if (arg.starts_with("-") && arg.size() > 1) {
      if (arg.size() == 2) {
        const FlagSpec* flag = flags.Short(arg[1]);
        if (flag == nullptr || flag->type != FlagType::kBool) {
          ++i;
        }
      }
      continue;
    }
    // A lone "-" counts as a word. An empty argument is passed over here, though ParseFlags keeps
    // it as a positional one.
    if (!arg.empty()) {
      return i;
    }
  }
  return std::nullopt;
}

std::string FlagTitle(const FlagSpec& flag) {
  if (flag.shorthand != 0) {
    return fmt::format("-{}, --{}", flag.shorthand, flag.name);
  }
  return "--" + flag.name;
}

std::optional<bool> ParseBool(std::string_view text) {
  static constexpr std::string_view kTrue[] = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::string_view kFalse[] = {"0", "f", "F", "FALSE", "false", "False"};
  // Just these spellings count: "yes" or "tRUE" gives nothing, which SetFlag reports as "not a
  // boolean".
  if (std::find(std::begin(kTrue), std::end(kTrue), text) != std::end(kTrue)) {
    return true;
  }
  if (std::find(std::begin(kFalse), std::end(kFalse), text) != std::end(kFalse)) {
    return false;
  }
  return std::nullopt;
}

// Stores value for flag in its canonical text form, or fails naming the flag.
base::Status SetFlag(const FlagSpec& flag, std::string_view value, FlagValues& values) {
  std::string stored(value);
  std::string problem;
  if (flag.type == FlagType::kBool) {
    const std::optional<bool> parsed = ParseBool(value);
    if (parsed) {
      stored = *parsed ? "true" : "false";
    } else {
      problem = "not a boolean";
    }
  } else if (flag.type == FlagType::kInt) {
    std::string_view digits = value;
    // std::from_chars takes a leading "-" but no "+", so one "+" is removed by hand. That alone
    // would let "+-5" through as -5, hence the test for "+-" below.
    if (digits.starts_with('+')) {
      digits.remove_prefix(1);
    }
    int64_t number = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (ec == std::errc::result_out_of_range) {
      // Comparing end with the end of the text refuses trailing characters: "12x" stops after "12"
      // and is not an integer.
      problem = "value out of range";
    } else if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty() ||
               value.starts_with("+-")) {
      problem = "not an integer";
    } else {
      // The number is written out afresh, so "+7" and "007" are both stored as "7".
      stored = std::to_string(number);
    }
  }
  if (!problem.empty()) {
    return base::Error(fmt::format("invalid argument {} for {} flag: {}", base::Quote(value),
                                   base::Quote(FlagTitle(flag)), problem));
  }
  // A repeated flag overwrites its earlier value, so the last one wins. The true marks a value
  // that was given, where Parse stores defaults with false.
  values[flag.name] = Invocation::FlagValue{std::move(stored), true};
  return {};
}

// "--name", "--name=value" or "--name value"; i is advanced past a consumed value.
base::Status ParseLong(const FlagSet& flags, const std::vector<std::string>& args, size_t& i,
                       FlagValues& values) {
  const std::string& arg = args[i];
  const std::string_view body = std::string_view(arg).substr(2);
  // Refuses forms such as "---x" and "--=x", which hold no usable name.
  if (body.empty() || body[0] == '-' || body[0] == '=') {
    return base::Error("bad flag syntax: " + arg);
  }
  // The split is at the first "=": "--name=a=b" gives "a=b" and "--name=" gives an empty value.
  // Without "=", substr with npos takes the whole body as the name.
  const size_t equals = body.find('=');
  const std::string_view name = body.substr(0, equals);
  const FlagSpec* flag = flags.Long(name);
  if (flag == nullptr) {
    return base::Error(fmt::format("unknown flag: --{}", name));
  }
  if (equals != std::string_view::npos) {
    return SetFlag(*flag, body.substr(equals + 1), values);
  }
  // A boolean never takes the next word: after "--flag false" the word "false" is positional, and
  // turning the flag off needs "--flag=false".
  if (flag->type == FlagType::kBool) {
    return SetFlag(*flag, "true", values);
  }
  if (i + 1 >= args.size()) {
    return base::Error("flag needs an argument: " + arg);
  }
  // Whatever follows is the value, even when it starts with "-": that is how "-n -1" works.
  return SetFlag(*flag, args[++i], values);
}

// "-m value", "-mvalue", "-m=value" and grouped booleans such as "-yh".
base::Status ParseShort(const FlagSet& flags, const std::vector<std::string>& args, size_t& i,
                        FlagValues& values) {
  std::string_view letters = std::string_view(args[i]).substr(1);
  // One flag per round. With y a boolean and n an integer flag, "-yn5" first sets y and leaves
  // "n5", then n takes "5" and nothing is left.
  while (!letters.empty()) {
    const char letter = letters[0];
    const FlagSpec* flag = flags.Short(letter);
    if (flag == nullptr) {
      return base::Error(fmt::format("unknown shorthand flag: '{}' in -{}", letter, letters));
    }
    const std::string_view rest = letters.substr(1);
    std::string_view value;
    std::string_view next_letters;
    // Tested ahead of the boolean case, so "-y=false" sets y to false instead of reading "=" as
    // the next letter.
    if (rest.size() > 1 && rest[0] == '=') {
      value = rest.substr(1);
    } else if (flag->type == FlagType::kBool) {
      value = "true";
      next_letters = rest;
    } else if (!rest.empty()) {
      value = rest;
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return base::Error(fmt::format("flag needs an argument: '{}' in -{}", letter, letters));
    }
    if (base::Status set = SetFlag(*flag, value, values); !set) {
      return set;
    }
    // next_letters is filled for a boolean alone; after a flag that took a value it is empty,
    // which ends the loop.
    letters = next_letters;
  }
  return {};
}

base::Status ParseFlags(const FlagSet& flags, const std::vector<std::string>& args,
                        std::vector<std::string>& positional, FlagValues& values) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The "--" itself is dropped, and what follows is positional even when it starts with "-".
      positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                        args.end());
      return {};
    }
    base::Status parsed;
    // A lone "-" and an empty argument are positional, not flags.
    if (arg.size() < 2 || arg[0] != '-') {
      positional.push_back(arg);
    } else if (arg[1] == '-') {
      parsed = ParseLong(flags, args, i, values);
    } else {
      parsed = ParseShort(flags, args, i, values);
    }
    if (!parsed) {
      return parsed;
    }
  }
  return {};
}

base::Error UnknownCommand(const Command& command, std::string_view word, bool suggest) {
  std::string message =
      fmt::format("unknown command {} for {}", base::Quote(word), base::Quote(command.Path()));
  // Parse passes false for suggest: there the word is a surplus argument to a command that takes
  // none.
  const std::vector<std::string> suggestions =
      suggest ? SuggestionsFor(command, word) : std::vector<std::string>{};
  if (!suggestions.empty()) {
    message += "\n\nDid you mean this?\n";
    for (const std::string& name : suggestions) {
      message += "\t" + name + "\n";
    }
  }
  return base::Error(std::move(message));
}

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The parameter is unsigned char because std::tolower is undefined for negative values, which a
  // plain char may hold for non-ASCII bytes.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  // Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
  // first i characters of a into the first j of b. For "ab" and "b" the row goes from {0, 1} to
  // {1, 1} to {2, 1}, so the distance is 1.
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) {
    row[j] = j;
  }
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      // Saved before it is overwritten, since the next column needs it as its diagonal.
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::vector<std::string> SuggestionsFor(const Command& command, std::string_view word) {
  const std::string typed = Lower(word);
  std::vector<std::string> names;
  for (const auto& child : command.children()) {
    if (!IsAvailable(*child)) {
      continue;
    }
    const std::string name = Lower(child->name);
    // Both sides are in lower case, but the name is returned as declared. "stauts" is 2 edits from
    // "status", and "st" matches it as a prefix. An empty word is a prefix of every name.
    if (EditDistance(typed, name) <= 2 || name.starts_with(typed)) {
      names.push_back(child->name);
    }
  }
  return names;
}

base::Result<Resolved> Resolve(const Command& root, const std::vector<std::string>& args) {
  // args is copied because words are erased from it; the command pointer leads into the caller's
  // tree.
  Resolved resolved{&root, args};
  // Only the first positional word at each level can name a subcommand.
  while (true) {
    const Command& command = *resolved.command;
    // The flag set is rebuilt at each level, since the accepted flags decide which words are
    // values.
    const std::optional<size_t> word = FirstWord(resolved.rest, FlagSet(command));
    if (!word) {
      return resolved;
    }
    const Command* child = command.Find(resolved.rest[*word]);
    if (child == nullptr) {
      // In the other cases the word stays in rest, and Parse judges it by the command's argument
      // rule.
      if (!command.children().empty() && command.args == ArgRule::kAny) {
        return UnknownCommand(command, resolved.rest[*word], true);
      }
      return resolved;
    }
    // Flags written before the name stay in rest and are parsed later for the subcommand. Each
    // round removes one word, so the loop ends.
    resolved.rest.erase(resolved.rest.begin() + static_cast<std::ptrdiff_t>(*word));
    resolved.command = child;
  }
}

base::Result<ParseResult> Parse(const Command& root, const std::vector<std::string>& args) {
  base::Result<Resolved> resolved = Resolve(root, args);
  if (!resolved) {
    return resolved.error();
  }
  const Command& command = *resolved->command;
  const FlagSet flags(command);
  FlagValues values;
  // Each accepted flag gets an entry, so a flag that was not given still has its default text.
  for (const FlagSpec& flag : flags.all()) {
    values[flag.name] = Invocation::FlagValue{flag.default_value, false};
  }
  std::vector<std::string> positional;
  // Flag errors come before the help check, so an unknown flag is reported even next to "-h".
  if (base::Status parsed = ParseFlags(flags, resolved->rest, positional, values); !parsed) {
    return parsed.error();
  }

  // Asking for help wins over a wrong argument count, so "tavrin status -h x" still helps.
  const bool show_help = values["help"].text == "true" || !command.Runnable();
  // Without a help request the argument rule applies; ArgRule::kAny passes both tests below with
  // any number of words.
  if (!show_help) {
    if (command.args == ArgRule::kNone && !positional.empty()) {
      return UnknownCommand(command, positional.front(), false);
    }
    if (command.args == ArgRule::kExactlyOne && positional.size() != 1) {
      return base::Error(fmt::format("accepts 1 arg(s), received {}", positional.size()));
    }
  }
  return ParseResult{Invocation(command, std::move(positional), std::move(values)), show_help};
}

}  // namespace cli
