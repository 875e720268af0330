#pragma once

#include <string>
#include <string_view>

namespace base {

// The text as a YAML scalar that every YAML 1.1 and 1.2 reader reads back as that same string:
// plain where that is certain, otherwise double-quoted. Never fails and never spans two lines.
std::string YamlScalar(std::string_view text);

// YamlScalar(text) appended to out.
void AppendYamlScalar(std::string& out, std::string_view text);

// Whether YamlScalar writes the text plain, that is as the text itself.
bool IsPlainYamlScalar(std::string_view text);

// Whether the text, plain after "key: " on a line of a block mapping, is read by a YAML parser
// as a plain scalar holding exactly the text: what a reader resolves it to aside, so "5", "yes"
// and "null" count. Looser than IsPlainYamlScalar and a part of it, and cheaper: a reader that
// keeps scalars as text checks a value with it rather than with the writer's rule.
bool ReadsBackAsPlainText(std::string_view text);

// The text as a double-quoted YAML scalar with backslash escapes for quotes, backslashes,
// control characters and the characters YAML takes for line breaks or byte-order marks.
std::string YamlDoubleQuoted(std::string_view text);

// The text as a literal block scalar ("|-", "|" or "|+" by its trailing line feeds) whose lines
// are indented by indent spaces (at least one), to follow "key: " on a line indented by less.
// The result has no final line feed: the caller ends the line as after any other scalar. A text
// a literal block cannot hold exactly (no line that is not empty, a first non-empty line opening
// with a blank or tab, a line ending in one, a control character other than tab, an invalid or
// escaped character) is given as YamlDoubleQuoted instead.
std::string YamlLiteralBlock(std::string_view text, int indent);

}  // namespace base
