// Writes tavrin's manual page and shell completion files into the directory given, generated
// from the command table that also drives the help pages, so that none of them can drift:
// tavrin.1, tavrin.bash, _tavrin (zsh) and tavrin.fish. Run by the build.
#include <cstdio>
#include <fstream>
#include <string>

#include "cli/command_tree.h"
#include "cli/completion.h"
#include "cli/man_page.h"
#include "cli/version.h"

namespace {

bool WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out) {
    std::fprintf(stderr, "tavrin_docgen: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: tavrin_docgen <output-directory>\n");
    return 2;
  }
  const std::string dir = argv[1];
  const auto root = cli::newRootCommand();
  const bool written =
      WriteFile(dir + "/tavrin.1", cli::renderManPage(*root, cli::displayedVersion())) &&
      WriteFile(dir + "/tavrin.bash", cli::BashCompletion(*root)) &&
      WriteFile(dir + "/_tavrin", cli::ZshCompletion(*root)) &&
      WriteFile(dir + "/tavrin.fish", cli::FishCompletion(*root));
  return written ? 0 : 1;
}
