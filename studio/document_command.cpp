#include "studio/document_command.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/standin/text_editor.h"
#include "studio/host_error.h"

namespace scrivlet::studio {

SubcommandRun prepareDocument(const Options&, const std::vector<std::string>& args) {
  std::optional<std::filesystem::path> file;
  std::optional<std::string> lineText;
  bool toStdout = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--line") {
      if (i + 1 >= args.size()) throw UsageError("--line needs a value");
      lineText = args[++i];
    } else if (args[i] == "--stdout") {
      toStdout = true;
    } else if (args[i].rfind("--", 0) == 0) {
      throw UsageError("document: unknown option " + args[i]);
    } else if (file) {
      throw UsageError("document: one FILE only, not also '" + args[i] + "'");
    } else {
      file = std::filesystem::u8path(args[i]);
    }
  }
  if (!file) throw UsageError("document: FILE is missing");
  if (!lineText) throw UsageError("document: --line N is missing");
  const auto lines = standin::TextEditor::fromBytes(readFile(*file))->lineCount();
  const auto line = parseInteger(*lineText, "--line", 1, static_cast<std::int64_t>(lines));

  return [file = *file, line, toStdout](Session& session, std::ostream& out) {
    if (session.connect()) {
      session.open(file);
      session.caret(line);
      if (session.command(u"Scrivlet")) {
        if (toStdout) {
          session.write(out);
        } else {
          session.write();
        }
      }
    }
    session.shutdown();
    session.disconnect();
    return session.status();
  };
}

}  // namespace scrivlet::studio
