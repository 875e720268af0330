/*
 * Checks that front matter values keep their exact text through encoding, decoding and whole
 * session files, using Python's yaml module as an independent second reader. One list of awkward
 * texts feeds the round trips and the comparisons between readers; the other tests pin the exact
 * output, the restricted key set, the alias limit and empty input. Python reports values in hex,
 * so a line break or control character inside a value cannot disturb its line-based output.
 * Comparisons with Python are skipped where it or its module is absent.
 */
#include "session/front_matter.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "base/strings.h"
#include "base/yaml_scalar.h"
#include "platform/process.h"
#include "session/store_fixture.h"
#include "yaml/document.h"

namespace session {
namespace {

// Texts that a careless YAML writer turns into numbers, booleans, nulls, timestamps, other
// structure, or a second line.
const std::vector<std::string>& TrickyValues() {
  // A value's index here names it in the tests, as key v3 or session s3, so both the expected
  // output and the files depend on the order staying fixed during a run.
  static const std::vector<std::string> values = {
      // Numbers, booleans, nulls and timestamps of YAML 1.1 or 1.2.
      "", "123", "1.5", "-7", "0x1F", "0o17", "1_000", "1:20", "1e3", ".5", "+1", ".inf", "-.inf",
      ".NaN", "true", "False", "yes", "NO", "on", "Off", "y", "n", "null", "Null", "~", "=", "<<",
      "2025-03-14", "2025-03-14 09:30:15", "2025-03-14T09:30:15Z",
      // Todo IDs, some of which read as numbers.
      "3c1572ea6b43a69c", "1e00000000000000", "12345e6789012345", "0b01101100110011",
      // Indicators, mapping and comment markers, quotes.
      "a: b", "- x", "-", "? x", ":", "a:", "#c", "a #c", "a#c", "[x]", "{x: y}", ",", "*a", "&a",
      "!tag", "|", ">", "%d", "@a", "`b`", "'q'", "\"q\"", "it's", "a---", "---", "...",
      // Spaces, line breaks and control characters.
      " lead", "trail ", "line\nbreak", "two\n\nblank", "tab\tx", "cr\r", "bell\a", "back\\slash",
      "next\u0085line", "sep\u2028x", "\uFEFFbom",
      // Ordinary text.
      "日本語", "café", "main", "feature/login", "Ada Lovelace <ada@example.com>"};
  return values;
}

// Each byte becomes two digits, so "café" gives 636166c3a9, the same form Python's bytes.hex()
// prints. The cast makes bytes above 0x7F format as 128 to 255 where char is signed.
std::string Hex(std::string_view text) {
  std::string out;
  for (const char c : text) {
    out += fmt::format("{:02x}", static_cast<unsigned char>(c));
  }
  return out;
}

// Reads YAML mapping files (or the front matter of session files) with Python's yaml.safe_load
// and prints "key type hex(utf-8)" per entry and "--" after each file; nullopt when Python or its
// yaml module is not installed.
std::optional<std::string> ReadWithPython(const std::vector<std::string>& paths) {
  // Cutting at the delimiters lets the script take whole session files as well as bare YAML. A
  // value that is not a string prints an empty hex, which leaves a space after its type name.
  static constexpr const char* kScript =
      "import sys, yaml\n"
      "for path in sys.argv[1:]:\n"
      "    text = open(path, encoding='utf-8').read()\n"
      "    if text.startswith('---\\n'):\n"
      "        text = text[4:].split('---\\n', 1)[0]\n"
      "    for k, v in yaml.safe_load(text).items():\n"
      "        h = v.encode('utf-8').hex() if isinstance(v, str) else ''\n"
      "        print(k, type(v).__name__, h)\n"
      "    print('--')\n";
  // The separate probe tells a missing module from a failing script: the first gives nullopt and a
  // skip, the second must fail the test.
  base::Result<platform::ProcessOutput> probe =
      platform::RunCaptured({"python3", "-c", "import yaml"});
  if (!probe || probe->exit_code != 0) {
    return std::nullopt;
  }
  std::vector<std::string> argv = {"python3", "-c", kScript};
  argv.insert(argv.end(), paths.begin(), paths.end());
  base::Result<platform::ProcessOutput> run = platform::RunCaptured(argv);
  EXPECT_TRUE(run && run->exit_code == 0) << (run ? run->err : run.error().message());
  // A run that could not start gives empty text, not nullopt, so the caller goes on to compare it
  // and does not skip.
  return run ? run->out : std::string();
}

TEST(FrontMatter, EveryTrickyScalarReadsBackAsTheSameTextInTavrinsReaderAndPython) {
  testsupport::TempDir dir;
  std::string yaml;
  std::string expected_python;
  for (size_t i = 0; i < TrickyValues().size(); ++i) {
    yaml += fmt::format("v{}: {}\n", i, base::YamlScalar(TrickyValues()[i]));
    expected_python += fmt::format("v{} str {}\n", i, Hex(TrickyValues()[i]));
  }
  expected_python += "--\n";
  base::Result<yaml::Document> document = yaml::Parse(yaml);
  ASSERT_TRUE(document) << document.error().message();
  const auto entries = document->children(*document->root());
  // Children alternate between key and value, so value i is at 2 * i + 1. A value that spilled
  // into extra entries would change this count.
  ASSERT_EQ(entries.size(), 2 * TrickyValues().size());
  for (size_t i = 0; i < TrickyValues().size(); ++i) {
    const yaml::Node& value = *entries[2 * i + 1];
    // Only the empty text may read as null; a word such as "null" or "~" must come back as text.
    ASSERT_FALSE(value.IsNull() && !TrickyValues()[i].empty()) << Hex(TrickyValues()[i]);
    EXPECT_EQ(value.text, TrickyValues()[i]) << yaml;
  }
  const std::optional<std::string> python = ReadWithPython({dir.WriteFile("values.yml", yaml)});
  // The in-process checks above have already run, so a machine without Python skips only the
  // second opinion.
  if (!python) {
    GTEST_SKIP() << "python3 with the yaml module is not installed";
  }
  EXPECT_EQ(*python, expected_python);
}

TEST(FrontMatter, TrickyValuesSurviveWriteSessionAndGetSession) {
  testsupport::TempDir dir;
  const Store store = New(dir.path()).value();
  std::string expected_python;
  std::vector<std::string> paths;
  for (size_t i = 0; i < TrickyValues().size(); ++i) {
    const std::string& value = TrickyValues()[i];
    const std::string id = fmt::format("s{}", i);
    // Author, email and branch all carry the awkward value, while the half second in the start
    // time checks that fractions are kept too.
    const Session written{id, value, value, At("2025-03-14T09:30:15.5Z"), value, "active"};
    ASSERT_TRUE(store.WriteSession(written, "go")) << Hex(value);
    base::Result<SessionRecord> read = store.GetSession(id);
    ASSERT_TRUE(read) << Hex(value) << ": " << read.error().message();
    EXPECT_EQ(read->Author, value);
    EXPECT_EQ(read->Email, value);
    EXPECT_EQ(read->Branch, value);
    EXPECT_EQ(read->Started, written.Started);
    EXPECT_FALSE(read->Closed);
    paths.push_back(dir.Join(".tavrin/sessions/" + id + ".md"));
  }
  // The started value is a timestamp for Python; every other value must be the same text.
  std::string expected;
  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& value = TrickyValues()[i];
    expected += fmt::format("id str {}\nauthor str {}\n", Hex(fmt::format("s{}", i)), Hex(value));
    // The encoder writes no email line when the address is empty, so Python has no such key to
    // print. The other keys follow the order of the file, which Python's dict preserves.
    if (!value.empty()) {
      expected += fmt::format("email str {}\n", Hex(value));
    }
    expected += fmt::format("started datetime \nbranch str {}\nstatus str {}\n--\n", Hex(value),
                            Hex("active"));
  }
  const std::optional<std::string> python = ReadWithPython(paths);
  if (!python) {
    GTEST_SKIP() << "python3 with the yaml module is not installed";
  }
  EXPECT_EQ(*python, expected);
}

TEST(FrontMatter, ValuesThatWouldChangeTypeAreQuoted) {
  Session session{"s1", "123", "", At("2025-03-14T09:30:15Z"), "true", "active"};
  EXPECT_EQ(EncodeFrontMatter(session),
            "id: s1\nauthor: \"123\"\nstarted: 2025-03-14T09:30:15Z\nbranch: \"true\"\n"
            "status: active\n");
  session.Author = "a: b";
  session.Branch = "line\nbreak";
  // Written plain, "email: x---" and its newline would contain the closing delimiter, and
  // SplitFrontMatter would cut the file there, moving the started, branch and status lines into
  // the body.
  session.Email = "x---";
  EXPECT_EQ(EncodeFrontMatter(session),
            "id: s1\nauthor: \"a: b\"\nemail: \"x---\"\nstarted: 2025-03-14T09:30:15Z\n"
            "branch: \"line\\nbreak\"\nstatus: active\n");
}

// Front matters as tavrin writes them (read without the YAML reader) and edited by hand (read
// through it) decode to what another YAML reader makes of them.
TEST(FrontMatter, DecodingAgreesWithPython) {
  std::vector<std::string> texts;
  for (const std::string& value : TrickyValues()) {
    texts.push_back(EncodeFrontMatter(
        Session{"s1", value, value, At("2025-03-14T09:30:15.5Z"), value, "active"}));
  }
  // The direct reader gives up on a blank line, an unknown key or a missing final newline, so
  // texts like these reach the YAML reader.
  for (const char* text :
       {"id: s1\nauthor: Ada # a comment\nstatus: active\n", "id: s1\nauthor:  two spaces\n",
        "id: s1\nauthor: 'single'\n", "id: s1\nauthor: x\r\n", "extra: [1, 2]\nid: s1\n",
        "id: s1\n\nbranch: main\n", "id: s1\nauthor: null\n",
        "started: 2025-03-14T09:30:15+02:00\nid: s1\n", "id: s1\nbranch: main"}) {
    texts.emplace_back(text);
  }
  testsupport::TempDir dir;
  std::vector<std::string> paths;
  for (size_t i = 0; i < texts.size(); ++i) {
    paths.push_back(dir.WriteFile(fmt::format("f{}.yml", i), texts[i]));
  }
  const std::optional<std::string> python = ReadWithPython(paths);
  if (!python) {
    GTEST_SKIP() << "python3 with the yaml module is not installed";
  }
  // Python prints every key of a file, then "--"; the keys tavrin reads are compared.
  size_t file = 0;
  // The session must stay in step with file: it holds the decoded texts[file], and both advance at
  // each "--" that ends a file in Python's output.
  base::Result<Session> session = DecodeFrontMatter(texts[0]);
  for (const std::string_view line : base::Split(*python, "\n")) {
    const std::vector<std::string_view> fields = base::Split(line, " ");
    if (line == "--") {
      if (++file < texts.size()) {
        session = DecodeFrontMatter(texts[file]);
      }
      continue;
    }
    ASSERT_TRUE(session) << texts[file] << session.error().message();
    if (fields.size() != 3) {
      continue;
    }
    // A started value has no entry because Python's line gives only its type. Keys the decoder
    // ignores, such as extra, also end up as nullptr and are passed over.
    const std::string* mine = fields[0] == "id"       ? &session->ID
                              : fields[0] == "author" ? &session->Author
                              : fields[0] == "email"  ? &session->Email
                              : fields[0] == "branch" ? &session->Branch
                                                      : nullptr;
    if (mine != nullptr) {
      EXPECT_EQ(Hex(*mine), fields[2]) << texts[file];
    }
  }
  // Without this check, output that stopped early would pass after comparing only some of the
  // files.
  EXPECT_EQ(file, texts.size());
}

// Values written plain, as by hand, decode to the same text whether the front matter is read
// directly or, as a comment line sends it, through the YAML reader.
TEST(FrontMatter, PlainValuesReadDirectlyAsTheYamlReaderReadsThem) {
  for (const std::string& value : TrickyValues()) {
    // The value goes in unquoted, so it may change the structure: "line\nbreak" puts a second line
    // under the author key.
    const std::string text = "id: s1\nauthor: " + value + "\nbranch: main\n";
    const base::Result<Session> direct = DecodeFrontMatter(text);
    // The added comment line has no ": " in it, which is enough to make the direct reader return
    // nullopt.
    const base::Result<Session> parsed = DecodeFrontMatter("# through the reader\n" + text);
    // Failure on both sides counts as agreement. Some values have no valid plain form, such as
    // "@a", whose first character YAML reserves.
    ASSERT_EQ(direct.has_value(), parsed.has_value()) << value;
    if (direct) {
      EXPECT_EQ(Hex(direct->Author), Hex(parsed->Author)) << value;
      EXPECT_EQ(direct->Branch, parsed->Branch) << value;
    }
  }
}

TEST(FrontMatter, ReadingOnlyIdAuthorAndBranchSkipsTheOtherKeys) {
  const std::string own = EncodeFrontMatter(
      Session{"s1", "Ada", "ada@example.com", At("2025-03-14T09:30:15Z"), "main", "active"});
  // The two texts take different paths. The encoded one is read directly in full and its extra
  // fields are then dropped; the other has a started value that is no time, so it goes through the
  // YAML reader, where SetField returns before looking at the values of unwanted keys.
  for (const std::string& text :
       {own, std::string("id: s1\nauthor: Ada\nemail: [a]\nstarted: yesterday\nbranch: main\n"
                         "status: {a: b}\n")}) {
    base::Result<Session> session = DecodeFrontMatter(text, FrontMatterKeys::kIdAuthorBranch);
    ASSERT_TRUE(session) << text << session.error().message();
    EXPECT_EQ(session->ID, "s1");
    EXPECT_EQ(session->Author, "Ada");
    EXPECT_EQ(session->Branch, "main");
    EXPECT_EQ(session->Email, "") << text;
    EXPECT_EQ(session->Started, base::TimePoint{}) << text;
    EXPECT_EQ(session->Status, "") << text;
  }
}

TEST(FrontMatter, BoundsWhatAliasesExpandTo) {
  // The text is 601 characters long, so the limit is 6010. The anchored 500 characters and eleven
  // copies make 6000, and the twelfth copy brings that to 6500.
  std::string text = "id: &a " + std::string(500, 'x') + "\nauthor: [";
  for (int i = 0; i < 20; ++i) {
    text += "*a, ";
  }
  text += "*a]\n";
  base::Result<Session> session = DecodeFrontMatter(text);
  ASSERT_FALSE(session);
  // A sequence as author is an error in any case, so only the message shows that the alias limit
  // was what stopped the decoding. Column 54 is the start of the twelfth alias, 10 + 11 * 4, and
  // shifts if the text before it changes.
  EXPECT_EQ(session.error().message(),
            "line 2, column 54: aliases expand to more than 10 times the size of the text");
}

TEST(FrontMatter, DecodingAnEmptyFrontMatterGivesAnEmptySession) {
  // None of these suits the direct reader: the first has no final newline and the rest no ": ".
  // Through the YAML reader they must count as an absent or null root, not as the error for a root
  // that is no mapping.
  for (const char* yaml : {"", "\n", "# only a comment\n", "~\n"}) {
    base::Result<Session> session = DecodeFrontMatter(yaml);
    ASSERT_TRUE(session) << yaml;
    EXPECT_EQ(session->ID, "");
    EXPECT_EQ(session->Started, base::TimePoint{});
  }
}

}  // namespace
}  // namespace session
