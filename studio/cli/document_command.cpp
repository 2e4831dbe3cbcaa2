#include "studio/cli/document_command.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>

#include "platform/standin_ide/text_editor.h"
#include "studio/session/host_error.h"
#include "studio/actions/document_method.h"

namespace scrivlet::studio {
namespace {

// The IDE's line numbers are 16 bits wide: the command cannot reach a line beyond this one.
constexpr std::int64_t kLastReachableLine = 32767;

// FILE as the editor's document; one that cannot be read for its size or for memory goes to
// standard output as it is, when that is where the document goes.
std::shared_ptr<standin::TextEditor> readDocumentOf(const std::filesystem::path& file, bool toStdout) {
  std::string why;
  try {
    return readDocument(file);
  } catch (const InputTooLarge& refused) {
    if (!toStdout) throw;
    why = refused.what();
  } catch (const std::bad_alloc&) {
    if (!toStdout) throw;
    why = "out of memory";
  }
  throw FilterError(why, [file](std::ostream& out) { passFileThrough(file, out); });
}

}  // namespace

SubcommandRun prepareDocument(const Options&, const std::vector<std::string>& args) {
  std::optional<std::filesystem::path> file;
  std::optional<std::string> lineText;
  bool toStdout = false;
  bool operandsOnly = false;  // after "--"
  // A slip in a filter's command line still gives the editor its buffer back.
  const bool filterAsked = std::find(args.begin(), args.end(), "-") != args.end();
  const auto refuse = [&](const std::string& why) {
    if (filterAsked) throw FilterError(why, passStandardInputThrough);
    throw UsageError(why);
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const bool option = !operandsOnly && args[i].size() > 1 && args[i][0] == '-';
    if (option && args[i] == "--") {
      operandsOnly = true;
    } else if (option && isOptionNamed(args[i], "--line")) {
      lineText = optionValue(args, i);
      if (!lineText) refuse("--line needs a value");
    } else if (option && args[i] == "--stdout") {
      toStdout = true;
    } else if (option) {
      refuse("document: unknown option '" + args[i] + "'");
    } else if (file) {
      refuse("document: one FILE only, not also '" + args[i] + "'");
    } else {
      file = std::filesystem::u8path(args[i]);
    }
  }
  if (!file) refuse("document: FILE is missing");
  if (!lineText) refuse("document: --line N is missing");
  const bool filter = *file == "-";
  toStdout = toStdout || filter;
  // The run's one editor, opened in the session once it has started. It alone holds the
  // document: what standard output is owed when nothing is typed is the text it opened.
  // FILE is held from its reading to its replacement, which is refused if it changed since.
  HeldDocument document;
  if (!toStdout) {
    document = lockAndReadDocument(*file);
  } else {
    document.editor = filter ? readStandardInputDocument() : readDocumentOf(*file, toStdout);
  }
  const auto held = document.held;
  const auto editor = document.editor;
  const auto lines = editor->lineCount();
  std::int64_t line = 0;
  try {
    line = parseInteger(*lineText, "--line", 1, static_cast<std::int64_t>(lines));
    if (line > kLastReachableLine) {
      throw HostError("line " + std::to_string(line) + " is beyond the last line the IDE can reach (" +
                      std::to_string(kLastReachableLine) + ")");
    }
  } catch (const HostError& refused) {
    if (toStdout) {
      throw FilterError(refused.what(), [editor](std::ostream& out) {
        editor->writeOpenedBytes([&](std::string_view block) {
          out.write(block.data(), static_cast<std::streamsize>(block.size()));
        });
      });
    }
    throw;
  }

  // The lock is held to the end of the run, its shutdown's save of the tags included.
  auto unstarted = [editor, toStdout](std::ostream& out, const std::string&) {
    if (!toStdout) return;
    editor->writeOpenedBytes([&](std::string_view block) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    });
    out.flush();
  };
  return {[file = *file, editor, line, toStdout, held](Session& session, std::ostream& out) {
    bool documentOut = false;  // the document, documented or as it came, is on standard output
    // Whatever fails once the input is read, standard output gets the document as it came:
    // an editor's filter must never replace the buffer by nothing.
    const auto giveBack = [&] {
      if (!toStdout || documentOut || !out) return;
      documentOut = true;
      editor->writeOpenedBytes([&](std::string_view block) { writeStandardOutput(out, block, "the document"); });
    };
    try {
      DocumentedMethod documented;
      if (session.connect()) {
        session.open(file, editor, held);
        documented = documentMethod(session, line);
      }
      std::optional<HostError> writeFailure;
      const auto attempt = [&](const std::function<void()>& write) {
        try {
          write();
        } catch (const HostError& failure) {
          if (!writeFailure) writeFailure = failure;
        }
      };
      if (documented.typed) {
        attempt([&] {
          toStdout ? session.write(out) : session.write();
          documentOut = toStdout;
        });
      }
      if (!documented.typed || writeFailure) attempt(giveBack);
      session.shutdown();
      session.disconnect();
      if (writeFailure) throw *writeFailure;
      if (!documented.whyNothingWasTyped) return session.status();
      session.report("no header typed at line " + std::to_string(line) + ": " + toUtf8(*documented.whyNothingWasTyped));
      return session.status() == 0 ? 3 : session.status();
    } catch (...) {
      giveBack();
      throw;
    }
  }, unstarted};
}

}  // namespace scrivlet::studio
