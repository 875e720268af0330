/*
 * Turns a command tree into the text of a bash, zsh or fish completion script. The tree is first
 * flattened into one Level per command, and each generator prints lookup functions keyed by
 * command path from that list. A walker in the script then follows the typed words to a path at
 * completion time and asks those functions what to offer. Bash and zsh share the lookup and
 * walking code, while fish has its own. Levels point into the tree, so it must stay alive and
 * unchanged during a generator call, but the returned string stands alone.
 */
#include "cli/completion.h"

#include <fmt/format.h>

#include <vector>

#include "base/strings.h"

namespace cli {

namespace {

// One command of the tree as the scripts see it.
struct Level {
  std::string path;                      // "" for the root, "todo add" below it
  std::vector<const Command*> children;  // every subcommand, hidden ones included
  std::vector<FlagSpec> flags;           // the flags offered here, hidden ones left out
};

void Collect(const Command& command, const std::string& path, std::vector<Level>& levels) {
  Level level;
  level.path = path;
  for (const auto& child : command.children()) {
    level.children.push_back(child.get());
  }
  // This is a local copy, so moving flags out of it below leaves the command untouched. Local
  // flags come before inherited ones, and the scripts keep that order.
  std::vector<FlagSpec> flags = command.LocalFlags();
  for (FlagSpec& flag : command.InheritedFlags()) {
    flags.push_back(std::move(flag));
  }
  for (FlagSpec& flag : flags) {
    if (!flag.hidden) {
      level.flags.push_back(std::move(flag));
    }
  }
  levels.push_back(std::move(level));
  for (const auto& child : command.children()) {
    // Below the root the name stands alone, since a leading blank would keep the path from
    // matching the one the shell walker builds.
    Collect(*child, path.empty() ? child->name : path + " " + child->name, levels);
  }
}

std::vector<Level> Levels(const Command& root) {
  std::vector<Level> levels;
  Collect(root, "", levels);
  return levels;
}

// A single-quoted word for bash and zsh.
std::string ShellQuote(std::string_view text) {
  // Nothing can be escaped inside such quotes, so a quote in the text closes the word, adds an
  // escaped quote and opens it again: agent's becomes 'agent'\''s'.
  return "'" + base::ReplaceAll(text, "'", "'\\''") + "'";
}

// A single-quoted word for fish, which escapes inside quotes with backslashes.
std::string FishQuote(std::string_view text) {
  // Backslashes must be doubled before quotes are escaped. The other way round, the backslash
  // added for a quote would itself be doubled and the quote would end the word. With this order
  // agent's becomes 'agent\'s'.
  return "'" + base::ReplaceAll(base::ReplaceAll(text, "\\", "\\\\"), "'", "\\'") + "'";
}

std::string Join(const std::vector<std::string>& words) {
  std::string joined;
  for (const std::string& word : words) {
    // The callers pass quoted words, which are never empty, so joined is empty only before the
    // first word and the blanks fall strictly between words.
    joined += (joined.empty() ? "" : " ") + word;
  }
  return joined;
}

// Gives the forms a user can type: --message and -m for a flag with a shorthand, --json alone for
// one whose shorthand is 0.
std::vector<std::string> FlagWords(const FlagSpec& flag) {
  std::vector<std::string> words = {"--" + flag.name};
  if (flag.shorthand != 0) {
    words.push_back(std::string("-") + flag.shorthand);
  }
  return words;
}

// A shell function printing, for the command path in $1, the words pick() gives for it; shared
// by bash and zsh, whose case syntax is the same.
template <typename Pick>
std::string CaseFunction(std::string_view name, const std::vector<Level>& levels, Pick pick) {
  std::string out = fmt::format("{}() {{\n    case \"$1\" in\n", name);
  for (const Level& level : levels) {
    const std::vector<std::string> words = pick(level);
    if (!words.empty()) {
      out += fmt::format("        {}) printf '%s\\n' {} ;;\n", ShellQuote(level.path), Join(words));
    }
  }
  return out + "    esac\n}\n\n";
}

// Hidden children stay in, because the walker uses this list to recognise words, not to offer
// them.
std::vector<std::string> Children(const Level& level) {
  std::vector<std::string> words;
  for (const Command* child : level.children) {
    words.push_back(ShellQuote(child->name));
  }
  return words;
}

// Boolean flags are left out since they do not consume the next word. Both spellings are listed
// because the walker compares the typed word as a whole.
std::vector<std::string> ValueFlags(const Level& level) {
  std::vector<std::string> words;
  for (const FlagSpec& flag : level.flags) {
    if (flag.type != FlagType::kBool) {
      for (const std::string& word : FlagWords(flag)) {
        words.push_back(ShellQuote(word));
      }
    }
  }
  return words;
}

// The loop that walks the words before the cursor to the command path they reach, in the shell
// syntax bash and zsh share. A value flag written without "=" hides the next word; the first
// word that is no subcommand ends the descent.
std::string WalkLoop(std::string_view prefix, std::string_view first, std::string_view last,
                     std::string_view word_expr, std::string_view after_dashes) {
  return fmt::format(R"sh(    for ((i = {1}; i < {2}; i++)); do
        word="{3}"
        case "$word" in
            --) {4} ;;
            -*=*) ;;
            -*) if [[ $'\n'"$({0}_value_flags "$cmd_path")"$'\n' == *$'\n'"$word"$'\n'* ]]; then
                    ((i++))
                fi ;;
            *) if ((descend)) &&
                   [[ $'\n'"$({0}_children "$cmd_path")"$'\n' == *$'\n'"$word"$'\n'* ]]; then
                   cmd_path="${{cmd_path:+$cmd_path }}$word"
               else
                   descend=0
               fi ;;
        esac
    done
)sh",
                     prefix, first, last, word_expr, after_dashes);
}

}  // namespace

// The script answers two different questions about subcommands: _children says which words
// continue the path, hidden ones included, and _offered says which to suggest.
std::string BashCompletion(const Command& root) {
  const std::vector<Level> levels = Levels(root);
  const std::string prefix = "__" + root.name;
  std::string out = fmt::format(
      "# bash completion for {0}; load it with: source <({0} completion bash)\n\n", root.name);
  out += CaseFunction(prefix + "_children", levels, Children);
  out += CaseFunction(prefix + "_offered", levels, [](const Level& level) {
    std::vector<std::string> words;
    for (const Command* child : level.children) {
      if (!child->hidden) {
        words.push_back(ShellQuote(child->name));
      }
    }
    return words;
  });
  out += CaseFunction(prefix + "_flags", levels, [](const Level& level) {
    std::vector<std::string> words;
    for (const FlagSpec& flag : level.flags) {
      for (const std::string& word : FlagWords(flag)) {
        words.push_back(ShellQuote(word));
      }
    }
    return words;
  });
  out += CaseFunction(prefix + "_value_flags", levels, ValueFlags);
  out += fmt::format("_{}() {{\n", root.name);
  // These lines are ordinary strings, so shell braces are written once; in the text passed to
  // fmt::format they must be doubled. The walk relies on cmd_path starting empty and descend
  // starting at 1.
  out += "    local cur=\"${COMP_WORDS[COMP_CWORD]}\" cmd_path=\"\" word i descend=1\n";
  out += "    COMPREPLY=()\n";
  // Word 0 is the program, so the walk starts at 1 and stops before the word under the cursor.
  // After -- the function returns with COMPREPLY empty, and the "-o default" registration falls
  // back to file names.
  out += WalkLoop(prefix, "1", "COMP_CWORD", "${COMP_WORDS[i]}", "return 0");
  // Flags are offered for a dash even after a positional word, whereas subcommands need descend to
  // be still 1.
  out += fmt::format(R"sh(    if [[ "$cur" == -* ]]; then
        COMPREPLY=($(compgen -W "$({0}_flags "$cmd_path")" -- "$cur"))
    elif ((descend)); then
        COMPREPLY=($(compgen -W "$({0}_offered "$cmd_path")" -- "$cur"))
    fi
}}

complete -o default -F _{1} {1}
)sh",
                     prefix, root.name);
  return out;
}

std::string ZshCompletion(const Command& root) {
  const std::vector<Level> levels = Levels(root);
  const std::string prefix = "__" + root.name;
  // _describe splits "name:description" at the first unescaped colon.
  const auto entry = [](std::string_view name, std::string_view description) {
    // Only the name's colons are escaped. The first bare colon is then the separator, and later
    // ones in the description do no harm.
    return ShellQuote(base::ReplaceAll(name, ":", "\\:") + ":" + std::string(description));
  };
  std::string out = fmt::format(
      "#compdef {0}\n# zsh completion for {0}; load it with: source <({0} completion zsh)\n\n",
      root.name);
  out += CaseFunction(prefix + "_children", levels, Children);
  out += CaseFunction(prefix + "_value_flags", levels, ValueFlags);
  // Entries are printed one per line and split again at line ends by the (@f) expansion, so a
  // description must not contain a line break.
  out += CaseFunction(prefix + "_command_entries", levels, [&](const Level& level) {
    std::vector<std::string> words;
    for (const Command* child : level.children) {
      if (!child->hidden) {
        words.push_back(entry(child->name, child->short_desc));
      }
    }
    return words;
  });
  out += CaseFunction(prefix + "_flag_entries", levels, [&](const Level& level) {
    std::vector<std::string> words;
    for (const FlagSpec& flag : level.flags) {
      for (const std::string& word : FlagWords(flag)) {
        words.push_back(entry(word, flag.description));
      }
    }
    return words;
  });
  out += fmt::format("_{}() {{\n", root.name);
  out += "    local cmd_path=\"\" word i descend=1\n    local -a entries\n";
  // Zsh arrays count from 1 and words[1] is the program, hence the start at 2. After -- the
  // function offers files and returns.
  out += WalkLoop(prefix, "2", "CURRENT", "${words[i]}", "_files; return");
  // The -n test sends a command without offered subcommands, such as note, to _files instead of
  // passing _describe an empty entry. The closing block covers two ways of loading: autoloaded as
  // _tavrin, the file body is running as that function and must complete at once; when sourced, it
  // registers the function with compdef.
  out += fmt::format(R"sh(    if [[ "${{words[CURRENT]}}" == -* ]]; then
        entries=("${{(@f)$({0}_flag_entries "$cmd_path")}}")
        _describe -t flags 'flag' entries
    elif ((descend)) && [[ -n "$({0}_command_entries "$cmd_path")" ]]; then
        entries=("${{(@f)$({0}_command_entries "$cmd_path")}}")
        _describe -t commands 'command' entries
    else
        _files
    fi
}}

if [[ "$funcstack[1]" == "_{1}" ]]; then
    _{1} "$@"
else
    compdef _{1} {1}
fi
)sh",
                     prefix, root.name);
  return out;
}

// Fish takes separate rules with conditions instead of one completing function. The _path function
// prints the path reached and fails once the descent is over; _at compares only the printed path,
// while _offer also requires that success.
std::string FishCompletion(const Command& root) {
  const std::vector<Level> levels = Levels(root);
  const std::string prefix = "__" + root.name;
  std::string out = fmt::format(
      "# fish completion for {0}; load it with: {0} completion fish | source\n\n", root.name);
  // The fish counterpart of CaseFunction, which likewise leaves out levels without words.
  const auto switch_function = [&](std::string_view name, auto pick) {
    std::string text = fmt::format("function {}\n    switch \"$argv[1]\"\n", name);
    for (const Level& level : levels) {
      const std::vector<std::string> words = pick(level);
      if (!words.empty()) {
        text += fmt::format("        case {}\n            printf '%s\\n' {}\n",
                            FishQuote(level.path), Join(words));
      }
    }
    return text + "    end\nend\n\n";
  };
  out += switch_function(prefix + "_children", [](const Level& level) {
    std::vector<std::string> words;
    for (const Command* child : level.children) {
      words.push_back(FishQuote(child->name));
    }
    return words;
  });
  out += switch_function(prefix + "_value_flags", [](const Level& level) {
    std::vector<std::string> words;
    for (const FlagSpec& flag : level.flags) {
      if (flag.type != FlagType::kBool) {
        for (const std::string& word : FlagWords(flag)) {
          words.push_back(FishQuote(word));
        }
      }
    }
    return words;
  });
  // Prints the command path the words before the cursor reach; fails once a word that is no
  // subcommand has ended the descent, so subcommands are no longer offered.
  out += fmt::format(R"fish(function {0}_path
    set -l words (commandline -opc)
    set -e words[1]
    set -l cmd_path ''
    set -l skip 0
    for word in $words
        if test $skip = 1
            set skip 0
            continue
        end
        switch $word
            case '--'
                echo $cmd_path
                return 1
            case '-*=*'
            case '-*'
                if contains -- $word ({0}_value_flags $cmd_path)
                    set skip 1
                end
            case '*'
                if not contains -- $word ({0}_children $cmd_path)
                    echo $cmd_path
                    return 1
                end
                set cmd_path (string trim -- "$cmd_path $word")
        end
    end
    echo $cmd_path
end

function {0}_at
    set -l reached ({0}_path)
    test "$reached" = "$argv[1]"
end

function {0}_offer
    set -l reached ({0}_path); or return 1
    test "$reached" = "$argv[1]"
end

)fish",
                     prefix);
  // A rule is bound to one level by its quoted path, and for the root that is the empty string.
  // The single quotes sit inside the double-quoted condition, which fish evaluates when completion
  // is requested.
  for (const Level& level : levels) {
    const std::string at = FishQuote(level.path);
    for (const Command* child : level.children) {
      if (!child->hidden) {
        // The -f keeps file names out of the list, and _offer silences the rule after a positional
        // word. For skill this gives: complete -c tavrin -f -n "__tavrin_offer 'skill'" -a
        // 'install', followed by the description.
        out += fmt::format("complete -c {} -f -n \"{}_offer {}\" -a {} -d {}\n", root.name, prefix,
                           at, FishQuote(child->name), FishQuote(child->short_desc));
      }
    }
    for (const FlagSpec& flag : level.flags) {
      // Using _at instead of _offer keeps flags available after a positional word, as in "note
      // text --".
      std::string rule = fmt::format("complete -c {} -n \"{}_at {}\" -l {}", root.name, prefix, at,
                                     FishQuote(flag.name));
      if (flag.shorthand != 0) {
        rule += fmt::format(" -s {}", flag.shorthand);
      }
      if (flag.type != FlagType::kBool) {
        // Tells fish that the option requires an argument, so the next word is completed as its
        // value.
        rule += " -r";
      }
      out += rule + " -d " + FishQuote(flag.description) + "\n";
    }
  }
  return out;
}

}  // namespace cli
