#include "studio/document_command.h"

#include <cstdint>
#include <filesystem>
#include <optional>

#include "platform/standin/text_editor.h"
#include "studio/host_error.h"

namespace scrivlet::studio {
namespace {

constexpr StringView kMessage = u"     Message: ";
constexpr StringView kError = u"Error: ";
constexpr StringView kNotAMethod = u"String is not a method, ignore request";

}  // namespace

String whyNothingWasTyped(const std::vector<String>& lines, std::size_t from) {
  std::optional<String> reason;
  for (auto i = from; i < lines.size(); ++i) {
    const auto at = lines[i].find(kMessage);
    if (at == String::npos) continue;
    const auto message = StringView(lines[i]).substr(at + kMessage.size());
    if (startsWith(message, kError)) {
      reason = String(message.substr(kError.size()));
    } else if (message == kNotAMethod && !reason) {
      reason = String(message);
    }
  }
  return reason.value_or(u"the signature was not understood");
}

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
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      throw UsageError("document: unknown option " + args[i]);
    } else if (file) {
      throw UsageError("document: one FILE only, not also '" + args[i] + "'");
    } else {
      file = std::filesystem::u8path(args[i]);
    }
  }
  if (!file) throw UsageError("document: FILE is missing");
  if (!lineText) throw UsageError("document: --line N is missing");
  const bool filter = *file == "-";
  const auto bytes = filter ? readStandardInput() : readFile(*file);
  const auto lines = standin::TextEditor::fromBytes(bytes)->lineCount();
  const auto line = parseInteger(*lineText, "--line", 1, static_cast<std::int64_t>(lines));

  return [file = *file, bytes, line, toStdout = toStdout || filter](Session& session, std::ostream& out) {
    bool typed = false;
    std::optional<String> reason;
    std::optional<HostError> writeFailure;
    if (session.connect()) {
      session.open(file, bytes);
      session.caret(line);
      const auto traced = session.outputWindow().size();
      if (session.command(u"Scrivlet")) {
        typed = session.changed();
        if (!typed) reason = whyNothingWasTyped(session.outputWindow(), traced);
      }
    }
    try {
      if (typed && toStdout) {
        session.write(out);
      } else if (typed) {
        session.write();
      } else if (toStdout) {
        writeStandardOutput(out, bytes, "the document");
      }
    } catch (const HostError& failure) {
      writeFailure = failure;
    }
    session.shutdown();
    session.disconnect();
    if (writeFailure) throw *writeFailure;
    if (!reason) return session.status();
    session.report("no header typed at line " + std::to_string(line) + ": " + toUtf8(*reason));
    return session.status() == 0 ? 3 : session.status();
  };
}

}  // namespace scrivlet::studio
