// studio_manual_page VERSION DATE OUTPUT: writes the manual page studio(1) of studio's help
// (studio/manual_page.h); a build step, not installed.

#include <fstream>
#include <iostream>

#include "studio/cli/help.h"
#include "studio/manual_page.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: studio_manual_page VERSION DATE OUTPUT\n";
    return 2;
  }
  using namespace scrivlet::studio;
  std::ofstream out(argv[3], std::ios::binary);
  out << manualPage(readHelp(helpText()), argv[1], argv[2]);
  out.close();
  if (!out) {
    std::cerr << "studio_manual_page: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
