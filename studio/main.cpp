// studio: the stand-in Developer Studio for this machine, with the add-in in-process.

#include <signal.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "diagnostics/file_system.h"
#include "platform/standin/drive_c.h"
#include "platform/standin/drive_c_file_system.h"
#include "platform/standin/loomtree_libxml2.h"
#include "platform/standin/terminal_signals.h"
#include "studio/dialog_user.h"
#include "studio/direct_binding.h"
#include "studio/studio_main.h"
#include "studio/terminal_person.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"

int main(int argc, char** argv) {
  using namespace scrivlet;
  // A file-size limit then fails a write with "File too large" instead of ending the process.
  ::signal(SIGXFSZ, SIG_IGN);
  // A language client that has gone away fails the write instead of ending the process.
  ::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string> args(argv + 1, argv + argc);
  studio::TerminalPerson person(std::cerr);
  studio::setDialogDriver(person.dialogDriver());
  const int status = studio::studioMain(
      args,
      [&person](const studio::Options& options) -> std::unique_ptr<studio::AddinBinding> {
        const standin::DriveC driveC(options.driveC);
        setFileSystemObjectFactory(standin::driveCFileSystem(driveC));
        setLoomtreeFactory(standin::libxml2Loomtree(driveC));
        setMessageBoxHandler(person.messageBoxes());
        return std::make_unique<studio::DirectBinding>();
      },
      std::cout, person.errors());
  // A person who interrupted the dialog ended the session as its close box would; the
  // status says it was cut short, as a shell's does.
  if (const int signal = standin::TerminalSignals::interruption()) return 128 + signal;
  return status;
}
