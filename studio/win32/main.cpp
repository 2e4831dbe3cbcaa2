// Windows only: the COM side of studio.exe belongs in studio/win32.
// studio.exe: the stand-in Developer Studio for Windows. It speaks studio's command line
// and runs the same sessions, but reaches the add-in only as the IDE does: Scrivlet.dll,
// found through the registry and driven through COM on this (the interface) thread.

#include <fcntl.h>
#include <io.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/module_identity.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/win32/com/bstr.h"
#include "studio/session/dialog_driver.h"
#include "studio/cli/lsp_command.h"
#include "studio/cli/studio_main.h"
#include "studio/win32/com_binding.h"
#include "studio/win32/console_ended_input.h"
#include "studio/win32/dialog_window_user.h"
#include "studio/win32/message_box_answerer.h"
#include "studio/win32/system_drive_c.h"
#include "studio/win32/wine_arguments.h"

namespace {

// Both hosts read and write the same bytes: no CR added before LF, none taken away.
void binaryStreams() {
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

// Without --drive-c and $SCRIVLET_DRIVE_C, the session's drive C is the system's root.
void systemDriveCByDefault() {
  const char* given = std::getenv("SCRIVLET_DRIVE_C");
  if (!given || !*given) _putenv((std::string("SCRIVLET_DRIVE_C=") + scrivlet::studio::kSystemDriveCRoot).c_str());
}

std::vector<std::string> utf8Arguments(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    args.push_back(scrivlet::toUtf8(scrivlet::win32::toString(argv[i], wcslen(argv[i]))));
  }
  return args;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  using namespace scrivlet;
  binaryStreams();
  systemDriveCByDefault();
  setModuleIdentity({u"studio", 0});
  if (FAILED(OleInitialize(nullptr))) {
    std::cerr << "studio: cannot initialise COM\n";
    return 2;
  }
  int status = 2;
  {
    studio::MessageBoxAnswerer answerer(std::cerr);
    studio::DialogWindowUser dialogs;
    // The window is the person's wherever it is shown, and so are the add-in's boxes then.
    studio::setServerInput([] {
      auto input = std::make_shared<studio::ConsoleEndedInput>(GetStdHandle(STD_INPUT_HANDLE));
      return studio::ServerInput{input, [input] { return input->endingSignal(); }};
    });
    studio::setDialogDriver({[&dialogs](standin::DialogUser user) { dialogs.setUser(std::move(user)); },
                             [&answerer]() -> std::optional<std::string> {
                               answerer.leaveToPerson();
                               return std::nullopt;
                             }});
    const auto args = utf8Arguments(argc, argv);
    status = studio::studioMain(
        args,
        [&dialogs, &args](const studio::Options& options) -> std::unique_ptr<studio::AddinBinding> {
          studio::checkSystemDriveC(options.driveC);
          studio::checkArgumentsAsTyped(args);
          return std::make_unique<studio::ComBinding>(dialogs);
        },
        std::cout, std::cerr);
    studio::setDialogDriver({});
  }
  OleUninitialize();
  return status;
}
