/*
 * Pins down what is left out of a working-tree diff, first path by path, then for a listing of
 * untracked files, and last for whole diffs. The diff tests join the sample sections below in
 * different orders and pass them through Strip, which cuts the text to the length the filter
 * returns. Expected results are built from the same samples, less the line feed that ends the last
 * kept section.
 */
#include "git/diff_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace git {
namespace {

TEST(DiffFilter, SecretPaths) {
  // Matching ignores case and looks at directories as well as the file name, with backslashes also
  // separating components. The listed words match anywhere in a component, so "tokens" is caught
  // by "token".
  for (std::string_view path :
       {".env", ".ENV.local", "config/.env.production", "id_rsa", "home/id_ed25519",
        "config/secrets.yml", "keys/server.pem", "docs/Private/notes.md", "tokens/a.txt",
        "src\\Credentials\\x.cs", "old_password.txt", "cert.CRT", "a.p12", "b.key", "c.pfx",
        "d.cer"}) {
    EXPECT_TRUE(isSecretPath(path)) << path;
  }
  // Near misses: ".envrc" has no dot after ".env", "id_rsa.pub.txt" is not exactly "id_rsa", and
  // "pem" counts as an extension but not as a directory name.
  for (std::string_view path : {"README.md", "src/env.cpp", ".envrc", "keys.d/readme",
                                "environment/config.yml", "pem/notes.txt", "id_rsa.pub.txt"}) {
    EXPECT_FALSE(isSecretPath(path)) << path;
  }
}

TEST(DiffFilter, ExtensionsAndTheDataDirectory) {
  EXPECT_EQ(PathExtension("a/b.tar.gz"), ".gz");
  EXPECT_EQ(PathExtension("dir.d/file"), "");
  EXPECT_EQ(PathExtension("dir.d\\file"), "");
  EXPECT_EQ(PathExtension("Makefile"), "");
  EXPECT_TRUE(HasBinaryExtension("logo.PNG"));
  EXPECT_TRUE(HasBinaryExtension("bin/app.exe"));
  EXPECT_FALSE(HasBinaryExtension("notes.pngx"));
  EXPECT_TRUE(IsDataDirPath(".tavrin"));
  EXPECT_TRUE(IsDataDirPath(".tavrin/sessions/x.md"));
  EXPECT_FALSE(IsDataDirPath(".tavrinrc"));
  // The data directory is recognised only at the start of the path, so a directory of the same
  // name further down is ordinary content.
  EXPECT_FALSE(IsDataDirPath("docs/.tavrin/x"));
}

TEST(DiffFilter, UntrackedNamesKeepOnlyShowableFilesByteForByte) {
  std::string listing;
  for (std::string_view name :
       {"notes.md", ".tavrin/sessions/s.md", ".tavrin", ".env.local", "config/secrets.yml",
        "keys/server.pem", "docs/Private/notes.md", "logo.PNG", "app.exe", "nested/", "",
        " spaced name ", "caf\xc3\xa9.txt", "a[1].txt"}) {
    // The NUL follows each name, the last one included, so splitting also yields an empty piece at
    // the end. The empty entry in the list puts two NULs side by side; both empty pieces must be
    // skipped.
    listing.append(name);
    listing.push_back('\0');
  }
  EXPECT_EQ(filterTavrinAndBinary(listing),
            (std::vector<std::string>{"notes.md", " spaced name ", "caf\xc3\xa9.txt", "a[1].txt"}));
  EXPECT_TRUE(filterTavrinAndBinary("").empty());
}

// Mentions the data directory in its content alone, so it must survive.
constexpr std::string_view kReadme =
    "diff --git a/README.md b/README.md\n"
    "--- a/README.md\n"
    "+++ b/README.md\n"
    "@@ -1 +1,2 @@\n"
    " # Project\n"
    "+Session notes live in .tavrin/, see .tavrin/sessions.\n";
constexpr std::string_view kSession =
    "diff --git a/.tavrin/sessions/s.md b/.tavrin/sessions/s.md\n"
    "new file mode 100644\n"
    "--- /dev/null\n"
    "+++ b/.tavrin/sessions/s.md\n"
    "@@ -0,0 +1 @@\n"
    "+hello\n";
// Has no hunk and only its old path lies in the data directory; one matching side is enough to
// drop the section.
constexpr std::string_view kRenameOutOfDataDir =
    "diff --git a/.tavrin/todos.md b/docs/todos.md\n"
    "similarity index 100%\n"
    "rename from .tavrin/todos.md\n"
    "rename to docs/todos.md\n";
constexpr std::string_view kSecretRename =
    "diff --git a/config/app.yml b/config/secret.yml\n"
    "similarity index 100%\n"
    "rename from config/app.yml\n"
    "rename to config/secret.yml\n";
// Its content names the data directory and a secret file, in lines that read like headers.
constexpr std::string_view kTricky =
    "diff --git a/notes.sql b/notes.sql\n"
    "--- a/notes.sql\n"
    "+++ b/notes.sql\n"
    "@@ -1,2 +1,2 @@\n"
    "-- drop .tavrin\n"
    "+diff --git a/.tavrin/x b/.tavrin/x\n"
    "+rename to .env\n"
    " tail \n";

// The filter over a whole string.
std::string Strip(std::string diff) {
  // The filter works in place and leaves stale bytes behind the kept text, which the resize cuts
  // off. Taking diff by value keeps the caller's string intact.
  diff.resize(stripTavrinAndSecretEntries(diff));
  return diff;
}

TEST(DiffFilter, OnlySectionsWhosePathsAreInTheDataDirectoryAreDropped) {
  const std::string diff = std::string(kReadme) + std::string(kSession) +
                           std::string(kRenameOutOfDataDir) + std::string(kTricky);
  EXPECT_EQ(Strip(diff), std::string(kReadme) + std::string(kTricky.substr(0, kTricky.size() - 1)));
  EXPECT_EQ(Strip(std::string(kSession)), "");
  EXPECT_EQ(Strip(""), "");
}

TEST(DiffFilter, SectionsWithASecretHeaderPathAreDropped) {
  // Dropping the first section forces the later ones to move down. The two literal sections have
  // no "---" or "+++" lines, so their paths come from the "diff --git" line alone, the second with
  // quoted names whose octal escapes \303\251 decode to bytes 195 and 169.
  const std::string diff = std::string(kSecretRename) + std::string(kTricky) +
                           "diff --git a/tokens/a.txt b/tokens/a.txt\ndeleted file mode 100644\n"
                           "diff --git \"a/secret\\303\\251.txt\" \"b/secret\\303\\251.txt\"\n" +
                           std::string(kReadme);
  EXPECT_EQ(Strip(diff), std::string(kTricky) + std::string(kReadme.substr(0, kReadme.size() - 1)));
}

TEST(DiffFilter, LineEndsAreNormalisedAndBlanksInsideLinesKept) {
  // Text before the first section goes. In "+x \r\r\n" only the second carriage return belongs to
  // a pair, so the first stays and the result again holds "\r\n": the conversion is a single pass.
  // Trimming the end removes line feeds but not the blank before them.
  EXPECT_EQ(Strip("junk\r\ndiff --git a/a b/a\r\n@@ -1 +1 @@\r\n-x\r\n+x \r\r\n \n\n"),
            "diff --git a/a b/a\n@@ -1 +1 @@\n-x\n+x \r\n ");
}

}  // namespace
}  // namespace git
