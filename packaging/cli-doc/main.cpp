// vlrs-cli-doc: writes the vlrs(1) page or the bash completion from the command line's definition, so
// neither can drift from what `vlrs --help` shows.
#include <fstream>
#include <iostream>
#include <string>

#include "bash_completion.h"
#include "cli/command_line.h"
#include "command_doc.h"
#include "man_page.h"

int main(int argc, char** argv) {
  const std::string what = argc == 4 ? argv[1] : "";
  if (what != "man" && what != "bash-completion") {
    std::cerr << "usage: vlrs-cli-doc man|bash-completion VERSION OUTPUT\n";
    return 2;
  }
  std::string text;
  vlrs::cli::DescribeCommandLine([&](const CLI::App& app) {
    const vlrs::clidoc::CommandDoc program = vlrs::clidoc::Describe(app);
    text = what == "man" ? vlrs::clidoc::ManPage(program, argv[2]) : vlrs::clidoc::BashCompletion(program);
  });
  std::ofstream out(argv[3], std::ios::binary);
  out << text;
  out.close();
  if (!out) {
    std::cerr << "vlrs-cli-doc: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
