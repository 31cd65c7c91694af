// Prints the man page's OPTIONS section, made from the command line's table as --help is; the
// build puts it into the page (cmake/MakeManPage.cmake).
#include <cstdio>
#include <string>

#include "cli/CommandHelp.h"

int main() {
  const std::string options = cli::ManPageOptions();
  return std::fwrite(options.data(), 1, options.size(), stdout) == options.size() ? 0 : 1;
}
