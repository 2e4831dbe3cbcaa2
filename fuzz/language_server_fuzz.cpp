// `studio lsp` reading any bytes as its standard input: the server must end (libFuzzer's
// timeout catches a hang) with the protocol's status, and everything it wrote must be
// frames whose bodies are JSON-RPC 2.0 messages. The add-in runs in this process on a drive
// C in a temporary folder, its trace file started afresh for each input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "diagnostics/file_system.h"
#include "fuzz/fuzz_support.h"
#include "platform/standin_ide/drive_c.h"
#include "platform/linux/drive_c_file_system.h"
#include "platform/linux/loomtree_libxml2.h"
#include "studio/direct_binding.h"
#include "studio/lsp/language_server.h"
#include "studio/session/session.h"
#include "tags/loomtree.h"
#include "tags/message_box.h"
#include "tests/support/lsp_frames.h"
#include "tests/support/temp_folder.h"

namespace {

using namespace scrivlet;

struct Platform {
  Platform() : driveC(folder.path()) {
    setFileSystemObjectFactory(standin::driveCFileSystem(driveC));
    setLoomtreeFactory(standin::libxml2Loomtree(driveC));
    setMessageBoxHandler({});
    options.driveC = folder.path();
    options.quiet = true;
  }
  testing::TempFolder folder;
  standin::DriveC driveC;
  studio::Options options;
};

// The frames of `out`, each a JSON-RPC 2.0 object; false at the first that is not.
bool wellFramed(const std::string& out) {
  const auto bodies = testing::bodiesOf(out);
  if (!bodies) return false;
  for (const auto& body : *bodies) {
    const auto message = studio::lsp::Json::parse(body, nullptr, false);
    if (!message.is_object() || message.value("jsonrpc", "") != "2.0") return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Platform platform;
  std::filesystem::remove(platform.folder.path() / "AddInLog.txt");
  std::stringbuf in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream out;
  std::ostringstream screen;
  int status = -1;
  {
    studio::DirectBinding binding;
    studio::Session session(platform.options, binding, screen);
    studio::lsp::StreamTransport transport(in, out);
    studio::lsp::LanguageServer server(session, transport, true);
    status = server.serve();
  }
  const auto detail = fromUtf8(out.str().substr(0, 4000));
  fuzz::check(status == 0 || status == 1, "the status is the protocol's", detail);
  fuzz::check(wellFramed(out.str()), "every frame written is a JSON-RPC 2.0 message", detail);
  return 0;
}
