// studio: the stand-in Developer Studio for this machine, with the add-in in-process.

#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/file_system.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/drive_c_file_system.h"
#include "platform/linux/loomtree_libxml2.h"
#include "platform/linux/signal_ended_input.h"
#include "platform/terminal/terminal_signals.h"
#include "studio/session/dialog_driver.h"
#include "studio/direct_binding.h"
#include "studio/cli/lsp_command.h"
#include "studio/cli/studio_main.h"
#include "studio/terminal_person.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"

namespace {

using namespace scrivlet;

// studio's ports, all wired here: the person's dialogs and message boxes from the start (a run
// that leaves the dialog to the person says so before it starts), the files of drive C once
// the options have named it.
studio::BindingFactory wiredPorts(studio::TerminalPerson& person) {
  studio::setDialogDriver(person.dialogDriver());
  setMessageBoxHandler(person.messageBoxes());
  studio::setServerInput([] {
    auto input = std::make_shared<standin::SignalEndedInput>(STDIN_FILENO);
    return studio::ServerInput{input, [input] { return input->endingSignal(); }};
  });
  return [](const studio::Options& options) -> std::unique_ptr<studio::AddinBinding> {
    const standin::DriveC driveC(options.driveC);
    setFileSystemObjectFactory(standin::driveCFileSystem(driveC));
    setLoomtreeFactory(standin::libxml2Loomtree(driveC));
    return std::make_unique<studio::DirectBinding>();
  };
}

}  // namespace

int main(int argc, char** argv) {
  // A file-size limit then fails a write with "File too large" instead of ending the process.
  ::signal(SIGXFSZ, SIG_IGN);
  // A language client that has gone away fails the write instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  studio::TerminalPerson person(std::cerr);
  const int status = studio::studioMain(args, wiredPorts(person), std::cout, person.errors());
  // A person who interrupted the dialog ended the session as its close box would; the
  // status says it was cut short, as a shell's does.
  if (const int signal = standin::TerminalSignals::interruption()) return 128 + signal;
  return status;
}
