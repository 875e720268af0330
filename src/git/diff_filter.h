#pragma once

// What a handoff leaves out of the working-tree diff: tavrin's own data directory, files that
// look like secrets and, among untracked files, binary files by their extension.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace git {

// The text from the last "." of path to its end, provided no slash or backslash follows that
// dot; empty when there is none.
std::string_view PathExtension(std::string_view path);

// Whether path's extension, in lower case, is one of the 22 binary extensions (".png", ".zip",
// ".exe", ...).
bool HasBinaryExtension(std::string_view path);

// Whether path is the data directory ".tavrin" itself or lies under ".tavrin/".
bool IsDataDirPath(std::string_view path);

// Whether one path component, in lower case, names a secret: ".env", ".env.*", "id_rsa",
// "id_ed25519", or a name containing "secret", "token", "credential", "password" or "private".
bool isSecretPathComponent(std::string_view component);

// Whether any component of path (split at slashes and backslashes) names a secret, or its
// extension, in lower case, is a key or certificate one (".pem", ".key", ".crt", ...).
bool isSecretPath(std::string_view path);

// The names of a NUL-separated untracked-file listing worth staging, in order: empty names,
// the data directory, secret paths, binary extensions and untracked nested repositories (listed
// as a directory ending in "/") are left out. Names are kept byte for byte.
std::vector<std::string> filterTavrinAndBinary(std::string_view listing);

// Drops, in place, the sections of diff whose old or new path is the data directory or lies
// under it, and those of which any header path is secret: what is kept moves to the front of
// diff, and its length is returned. Every carriage-return/line-feed pair becomes a line feed,
// final line feeds are removed, and text before the first section is dropped.
size_t stripTavrinAndSecretEntries(std::span<char> diff);

}  // namespace git
