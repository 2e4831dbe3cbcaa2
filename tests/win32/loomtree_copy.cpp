// loomtree_copy IN OUT: loads the tag file IN through Loomtree over MSXML and saves its
// tree to OUT, for tag_file_across_hosts_test (run under Wine). Exit status 0 on success;
// a failure is printed as "error <number>: <description>".
#include <windows.h>

#include <ole2.h>

#include <cstdio>

#include "core/error.h"
#include "platform/win32/com/bstr.h"
#include "platform/win32/msxml_loomtree.h"

int wmain(int argc, wchar_t** argv) {
  using namespace scrivlet;
  if (argc != 3) {
    std::fprintf(stderr, "usage: loomtree_copy IN OUT\n");
    return 2;
  }
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 2;
  int status = 0;
  try {
    setLoomtreeFactory(win32::msxmlLoomtree());
    auto parser = createLoomtreeParser();
    parser->loadFile(win32::toString(argv[1], wcslen(argv[1])), -1);
    auto copy = createLoomtreeParser();
    copy->setRoot(parser->getElement(u"Tags"));
    copy->saveFile(win32::toString(argv[2], wcslen(argv[2])));
  } catch (const Error& error) {
    std::fprintf(stderr, "error %d: %s\n", static_cast<int>(error.number()), error.what());
    status = 1;
  }
  setLoomtreeFactory({});
  CoUninitialize();
  return status;
}
