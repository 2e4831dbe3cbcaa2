#include "studio/lsp/language_server.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "core/text.h"
#include "documenting/header_at_line.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/standin_ide/text_editor.h"
#include "scrivlet_version.h"
#include "studio/actions/customize_tags.h"
#include "studio/actions/document_method.h"
#include "studio/lsp/file_uri.h"
#include "studio/lsp/typed_edit.h"
#include "studio/session/host_error.h"
#include "studio/session/input_reading.h"

namespace scrivlet::studio::lsp {
namespace {

constexpr const char* kActionTitle = "Document method (Scrivlet)";

// Where a buffer has no line break to follow: the platform's.
#ifdef _WIN32
constexpr const char* kPlatformBreak = "\r\n";
#else
constexpr const char* kPlatformBreak = "\n";
#endif

// A document's text, refused when it is too large to hold.
std::string heldText(std::string text) {
  if (text.size() > OpenDocument::kMostBytes) throw invalidParams("a document of 4 GiB or more");
  return text;
}

// The first line break of `text` (CR LF, LF or a lone CR); empty when it has none.
std::string firstBreakOf(std::string_view text) {
  const auto at = text.find_first_of("\r\n");
  if (at == std::string_view::npos) return {};
  if (text[at] == '\n') return "\n";
  return at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n" : "\r";
}

// `text` with each CR LF made `lineBreak`.
std::string withBreaks(std::string_view text, const std::string& lineBreak) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      out += lineBreak;
      ++at;
    } else {
      out += text[at];
    }
  }
  return out;
}

// While it lives, the host's message boxes go to `show` as well.
class MessageBoxesShown {
 public:
  explicit MessageBoxesShown(standin::MessageBoxWatcher show) {
    standin::setMessageBoxWatcher(std::move(show));
  }
  ~MessageBoxesShown() { standin::setMessageBoxWatcher({}); }
  MessageBoxesShown(const MessageBoxesShown&) = delete;
  MessageBoxesShown& operator=(const MessageBoxesShown&) = delete;
};

}  // namespace

LanguageServer::LanguageServer(Session& session, Transport& transport, bool quiet)
    : session_(session), transport_(transport), rpc_(transport), quiet_(quiet) {
  rpc_.requests = {
      {"initialize", [this](const Json& params) { return initialize(params); }},
      {"shutdown", [this](const Json&) { return shutdown(); }},
      {"textDocument/codeAction", [this](const Json& params) { return codeAction(params); }},
      {"workspace/executeCommand", [this](const Json& params) { return executeCommand(params); }},
  };
  rpc_.notifications = {
      {"exit", [this](Json&) { state_ = State::Exited; }},
      {"textDocument/didOpen", [this](Json& params) { didOpen(params); }},
      {"textDocument/didChange", [this](Json& params) { didChange(params); }},
      {"textDocument/didClose", [this](Json& params) { didClose(params); }},
  };
  rpc_.admitRequest = [this](const std::string& method) { admit(method); };
  // Before initialize and after shutdown notifications are dropped, as the protocol asks.
  rpc_.admitNotification = [this](const std::string& method) { return method == "exit" || state_ == State::Running; };
  rpc_.answered = [this](std::int64_t id, const Json& answer) { editAnswered(id, answer); };
  rpc_.beforeSending = [this] { sendOutputWindow(); };
}

int LanguageServer::serve() {
  const MessageBoxesShown shown([this](const String& text, const String& title, bool criticalStop) {
    showMessage(criticalStop ? kMessageError : kMessageInfo,
                toUtf8(title) + ": " + toUtf8(replaceAll(text, u"\r\n", u"\n")));
  });
  while (state_ != State::Exited && rpc_.serveOne()) sendOutputWindow();
  const int signal = transport_.endingSignal();
  // The editor is going (a hang-up, a kill): what shutdown would save is saved.
  if (signal != 0 && state_ == State::Running) {
    state_ = State::ShutDown;
    if (!session_.shutdown()) showFailure("BeforeApplicationShutDown");
    sendOutputWindow();
  }
  end();
  if (signal != 0) return 128 + signal;
  return shutdownAsked_ ? 0 : 1;
}

void LanguageServer::admit(const std::string& method) const {
  if (state_ == State::Uninitialized && method != "initialize") {
    throw RpcError{kServerNotInitialized, "the server is not initialized"};
  }
  if (state_ == State::ShutDown) throw RpcError{kInvalidRequest, "the server is shut down"};
  if (method == "initialize" && state_ != State::Uninitialized) {
    throw RpcError{kInvalidRequest, "the server is initialized already"};
  }
}

Json LanguageServer::initialize(const Json& params) {
  client_ = readInitializeParams(params);
  if (client_.parser) session_.useParser(*client_.parser);
  const bool connected = session_.connect();  // HostError: nothing started, initialize may come again
  connected_ = true;
  state_ = State::Running;
  if (!connected) showFailure("OnConnection");
  return jsonOf(InitializeResult{client_.encodingName, {kDocumentCommand, kCustomizeCommand, kPreviewCommand},
                                 SCRIVLET_VERSION});
}

Json LanguageServer::shutdown() {
  state_ = State::ShutDown;
  shutdownAsked_ = true;
  if (!session_.shutdown()) throw addinFailure("BeforeApplicationShutDown");
  return nullptr;
}

OpenDocument& LanguageServer::openDocument(const std::string& uri) {
  const auto found = documents_.find(uri);
  if (found == documents_.end()) throw invalidParams("the document " + uri + " is not open");
  return found->second;
}

std::int64_t LanguageServer::lineOf(const OpenDocument& document, const Json& line) {
  const auto number = integerOf(line, "line");
  const auto lines = document.lineCount();
  if (number < 0 || static_cast<std::size_t>(number) >= lines) {
    throw invalidParams("line " + std::to_string(number) + " is not within 0 to " +
                        std::to_string(lines - 1));
  }
  return number;
}

bool LanguageServer::typesHeaderAt(OpenDocument& document, std::size_t line) {
  // The command reads at most 27 lines, two characters to the right each, so 60 lines
  // hold all it may reach; the exact reader also reads up to 26 template lines above.
  constexpr std::size_t kReach = 60;
  constexpr std::size_t kAbove = 26;
  const auto top = line >= kAbove ? line - kAbove : 0;
  const auto from = document.lineStart(top);
  const auto editor = standin::TextEditor::fromBytes(document.bytes(from, document.lineStart(line + kReach)),
                                                     standin::LoneCr::EndsLine);
  const LineSource lineText = [&](std::size_t n) -> std::optional<String> {
    if (n >= editor->lineCount()) return std::nullopt;
    editor->moveToLine(n + 1);
    editor->SelectLine();
    return editor->Text();
  };
  const auto& parser = session_.parser();
  if (parser) return scrivlet::typesHeaderAt(lineText, line - top, *parser == "exact");
  return scrivlet::typesHeaderAt(lineText, line - top, false) || scrivlet::typesHeaderAt(lineText, line - top, true);
}

Json LanguageServer::codeAction(const Json& params) {
  const auto asked = readCodeActionParams(params);
  auto& document = openDocument(asked.uri);
  const auto line = lineOf(document, asked.line);
  if (!asked.kindWanted || !typesHeaderAt(document, static_cast<std::size_t>(line))) return Json::array();
  return codeActionOffered(kActionTitle, kDocumentCommand, asked.uri, line);
}

Json LanguageServer::executeCommand(const Json& params) {
  const auto asked = readExecuteCommandParams(params);
  if (asked.command == kDocumentCommand) return documentMethod(asked.arguments);
  if (asked.command == kCustomizeCommand) return customize(asked.arguments, true);
  if (asked.command == kPreviewCommand) return customize(asked.arguments, false);
  throw invalidParams("no command " + asked.command);
}

Json LanguageServer::documentMethod(const Json& arguments) {
  const auto asked = readDocumentArguments(arguments);
  const auto& uri = asked.uri;
  auto& document = openDocument(uri);
  const auto line = lineOf(document, asked.line);
  const auto before = document.text();
  const auto file = fileOfUri(uri);

  // The IDE's editor ends lines where the client does, so that its line is the person's.
  const auto editor = standin::TextEditor::fromBytes(before, standin::LoneCr::EndsLine);
  session_.open(std::filesystem::u8path(uri), editor);
  std::optional<standin::TextEditor::EditedLines> typed;
  DocumentedMethod documented;
  try {
    sendOutputWindow();  // what came before goes first
    documented = studio::documentMethod(session_, line + 1, [this](const String& printed) { log(printed); });
    if (documented.typed) {
      typed = editor->editedLines();
      // The client writes the file in its own encoding, which may not hold what was typed.
      if (file && std::filesystem::exists(*file)) editor->checkTypedText({encodingOfFile(*file), false, {}});
    }
  } catch (const standin::UnencodableText& refused) {
    session_.close();
    showMessage(kMessageError, "cannot write " + quoted(*file) + ": " + refused.what());
    return nullptr;
  } catch (...) {
    session_.close();
    throw;
  }
  session_.close();
  if (!documented.ran) throw addinFailure("command Scrivlet");
  if (!typed) {
    showMessage(kMessageWarning, "no header typed at line " + std::to_string(line + 1) + ": " +
                                     toUtf8(*documented.whyNothingWasTyped));
    return nullptr;
  }
  auto edit =
      typedEdit(before, document.lineStart(typed->firstLine), document.lineStart(typed->endLine), typed->bytes);
  // The IDE types CR LF where the buffer has no break to follow; the editor's platform's then.
  if (firstBreakOf(before).empty()) edit.text = withBreaks(edit.text, kPlatformBreak);
  const TextEdit textEdit{{document.positionOf(edit.from, client_.encoding), document.positionOf(edit.to, client_.encoding)},
                          std::move(edit.text)};
  if (!client_.applyEdit) {
    // An edit the client said it cannot apply would be lost: the header is the answer instead.
    showMessage(kMessageInfo, "the editor takes no edits from the server: the header for line " +
                                  std::to_string(line + 1) + " is the command's answer");
    return {{"uri", uri}, {"edits", Json::array({jsonOf(textEdit)})}};
  }
  pendingEdits_.insert(rpc_.request(
      "workspace/applyEdit",
      applyEditParams(kActionTitle, workspaceEditOf(uri, versions_[uri], textEdit, client_.documentChanges))));
  return nullptr;
}

Json LanguageServer::customize(const Json& arguments, bool typed) {
  std::vector<TagSetting> settings;
  if (typed) {
    for (const auto& [name, value] : readCustomizeArguments(arguments)) settings.push_back({fromUtf8(name), fromUtf8(value)});
  } else {
    readPreviewArguments(arguments);
  }
  std::ostringstream preview;
  const auto outcome = customizeTags(
      session_, std::move(settings),
      typed ? standin::DialogAction::Kind::ClickOK : standin::DialogAction::Kind::ClickCancel, preview);
  if (!outcome.ran) throw addinFailure("command CustomizeDoc");
  if (outcome.problem) throw RpcError{kRequestFailed, *outcome.problem};
  // In the breaks of the client's first buffer that has one, so that it shows no stray CR;
  // the IDE's CR LF until then.
  return clientBreak_.empty() ? preview.str() : withBreaks(preview.str(), clientBreak_);
}

void LanguageServer::didOpen(Json& params) {
  auto opened = readDidOpenParams(params);
  versions_.insert_or_assign(opened.uri, std::move(opened.version));
  if (clientBreak_.empty()) clientBreak_ = firstBreakOf(opened.text);  // one form for the session's previews
  documents_.insert_or_assign(opened.uri, OpenDocument(heldText(std::move(opened.text))));
}

void LanguageServer::didChange(Json& params) {
  auto changed = readDidChangeParams(params);
  auto& document = openDocument(changed.uri);
  versions_[changed.uri] = std::move(changed.version);
  // In order, each in place: a change costs what it changes; a whole text is taken, not copied.
  for (auto& change : changed.changes) {
    if (!change.range) {
      document = OpenDocument(heldText(std::move(change.text)));
      continue;
    }
    const auto from = document.offsetOf(change.range->start, client_.encoding);
    const auto to = document.offsetOf(change.range->end, client_.encoding);
    if (to < from) throw invalidParams("a range that ends before it starts");
    if (document.size() - (to - from) > OpenDocument::kMostBytes - change.text.size()) {
      throw invalidParams("a document of 4 GiB or more");
    }
    document.replace(from, to, change.text);
  }
}

void LanguageServer::didClose(const Json& params) {
  const auto uri = readDidCloseUri(params);
  documents_.erase(uri);
  versions_.erase(uri);
}

void LanguageServer::editAnswered(std::int64_t id, const Json& answer) {
  if (pendingEdits_.erase(id) == 0) return;
  const auto result = answer.value("result", Json::object());
  if (answer.contains("error") || (result.is_object() && !result.value("applied", true))) {
    showMessage(kMessageWarning, "the editor did not take the header");
  }
}

void LanguageServer::end() {
  state_ = State::Exited;
  rpc_.close();  // the client is gone or going: nothing more is written
  if (connected_) {
    connected_ = false;
    session_.disconnect();  // a failure is reported on standard error by the session
  }
}

RpcError LanguageServer::addinFailure(const std::string& call) const {
  const auto& failure = session_.lastFailure();
  if (!failure) return {kRequestFailed, call + " failed"};
  return {kRequestFailed,
          call + " failed: error " + std::to_string(failure->number()) + " from " +
              toUtf8(failure->source()) + ": " + toUtf8(failure->description()),
          {{"number", failure->number()},
           {"source", toUtf8(failure->source())},
           {"description", toUtf8(failure->description())}}};
}

void LanguageServer::showFailure(const std::string& call) {
  showMessage(kMessageError, addinFailure(call).message);
}

void LanguageServer::showMessage(int type, const std::string& message) {
  rpc_.notify("window/showMessage", messageParams(type, message));
}

void LanguageServer::sendOutputWindow() {
  // Once in the editor's log the lines are let go: a day's session holds no history.
  for (const auto& line : session_.outputWindow()) log(line);
  session_.forgetOutputWindow();
}

void LanguageServer::log(const String& outputLine) {
  if (quiet_) return;
  rpc_.write({{"jsonrpc", "2.0"}, {"method", "window/logMessage"}, {"params", messageParams(kMessageLog, toUtf8(outputLine))}});
}

void serveWithoutAddin(Transport& transport, const std::string& reason) {
  try {
    JsonRpc rpc(transport);
    bool exited = false;
    rpc.requests = {
        {"initialize",
         [&](const Json&) -> Json {
           rpc.notify("window/showMessage", messageParams(kMessageError, "studio lsp: " + reason));
           throw RpcError{kRequestFailed, reason};
         }},
        {"shutdown", [](const Json&) -> Json { return nullptr; }},
    };
    rpc.notifications = {{"exit", [&](Json&) { exited = true; }}};
    rpc.admitRequest = [](const std::string& method) {
      if (method != "initialize" && method != "shutdown") {
        throw RpcError{kServerNotInitialized, "the server is not initialized"};
      }
    };
    while (!exited && rpc.serveOne()) {}
  } catch (...) {
    // The editor is gone or the memory is: standard error still says why.
  }
}

}  // namespace scrivlet::studio::lsp
