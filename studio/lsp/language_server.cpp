#include "studio/lsp/language_server.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "core/text.h"
#include "documenting/header_at_line.h"
#include "platform/standin_ide/standin_application.h"
#include "platform/standin_ide/text_editor.h"
#include "scrivlet_version.h"
#include "studio/actions/customize_tags.h"
#include "studio/actions/document_method.h"
#include "studio/session/host_error.h"
#include "studio/session/input_reading.h"
#include "studio/lsp/file_uri.h"
#include "studio/lsp/typed_edit.h"

namespace scrivlet::studio::lsp {
namespace {

constexpr int kParseError = -32700;
constexpr int kInvalidRequest = -32600;
constexpr int kMethodNotFound = -32601;
constexpr int kInvalidParams = -32602;
constexpr int kInternalError = -32603;
constexpr int kServerNotInitialized = -32002;
constexpr int kRequestFailed = -32803;

constexpr int kMessageError = 1;
constexpr int kMessageWarning = 2;
constexpr int kMessageInfo = 3;
constexpr int kMessageLog = 4;

constexpr int kSyncIncremental = 2;

constexpr const char* kActionTitle = "Document method (Scrivlet)";
constexpr const char* kActionKind = "refactor.rewrite";
constexpr const char* kDocumentCommand = "scrivlet.document";
constexpr const char* kCustomizeCommand = "scrivlet.customize";
constexpr const char* kPreviewCommand = "scrivlet.preview";

// Where a buffer has no line break to follow: the platform's.
#ifdef _WIN32
constexpr const char* kPlatformBreak = "\r\n";
#else
constexpr const char* kPlatformBreak = "\n";
#endif

RpcError invalidParams(const std::string& what) { return {kInvalidParams, what}; }

const Json& member(const Json& object, const char* name) {
  if (!object.is_object()) throw invalidParams(std::string("an object with '") + name + "' is missing");
  const auto found = object.find(name);
  if (found == object.end()) throw invalidParams(std::string("'") + name + "' is missing");
  return *found;
}

const std::string& textOf(const Json& value, const char* what) {
  if (!value.is_string()) throw invalidParams(std::string(what) + " must be a string");
  return value.get_ref<const std::string&>();
}

std::int64_t integerOf(const Json& value, const char* what) {
  if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX)) {
    throw invalidParams(std::string(what) + " must be an integer");
  }
  return value.get<std::int64_t>();
}

// A document's text, refused when it is too large to hold.
std::string heldText(std::string text) {
  if (text.size() > OpenDocument::kMostBytes) throw invalidParams("a document of 4 GiB or more");
  return text;
}

Position positionFrom(const Json& position) {
  return {integerOf(member(position, "line"), "line"), integerOf(member(position, "character"), "character")};
}

Json jsonOf(Position position) { return {{"line", position.line}, {"character", position.character}}; }

// The encoding the client offers that suits a UTF-8 buffer best; UTF-16 when it offers none.
PositionEncoding chooseEncoding(const Json& params, const char*& name) {
  name = "utf-16";
  const auto capabilities =
      params.is_object() ? params.value("capabilities", Json::object()) : Json::object();
  const auto general =
      capabilities.is_object() ? capabilities.value("general", Json::object()) : Json::object();
  const auto offered =
      general.is_object() ? general.value("positionEncodings", Json::array()) : Json::array();
  if (!offered.is_array()) return PositionEncoding::Utf16;
  const auto offers = [&offered](const char* encoding) {
    for (const auto& item : offered) {
      if (item == encoding) return true;
    }
    return false;
  };
  if (offers("utf-8")) {
    name = "utf-8";
    return PositionEncoding::Utf8;
  }
  if (offers("utf-32")) {
    name = "utf-32";
    return PositionEncoding::Utf32;
  }
  return PositionEncoding::Utf16;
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

// The capability at `path` in the client's capabilities; null when it is not declared.
Json declared(const Json& params, std::initializer_list<const char*> path) {
  if (!params.is_object() || !params.contains("capabilities")) return nullptr;
  const Json* at = &params["capabilities"];
  for (const char* name : path) {
    if (!at->is_object() || !at->contains(name)) return nullptr;
    at = &(*at)[name];
  }
  return *at;
}

// Whether a code action of kind kActionKind passes the client's `only` filter.
bool kindWanted(const Json& params) {
  const auto context = params.value("context", Json::object());
  if (!context.is_object() || !context.contains("only")) return true;
  const auto& only = context["only"];
  if (!only.is_array()) throw invalidParams("context.only must be an array");
  const std::string kind = kActionKind;
  for (const auto& wanted : only) {
    const auto& prefix = textOf(wanted, "a code action kind");
    if (kind == prefix || kind.rfind(prefix + ".", 0) == 0) return true;
  }
  return false;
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

LanguageServer::LanguageServer(Session& session, std::streambuf& in, std::ostream& out, bool quiet,
                               std::function<int()> endingSignal)
    : session_(session), reader_(in), out_(out), quiet_(quiet), endingSignal_(std::move(endingSignal)) {}

int LanguageServer::serve() {
  const MessageBoxesShown shown([this](const String& text, const String& title, bool criticalStop) {
    showMessage(criticalStop ? kMessageError : kMessageInfo,
                toUtf8(title) + ": " + toUtf8(replaceAll(text, u"\r\n", u"\n")));
  });
  while (state_ != State::Exited) {
    auto frame = reader_.next();
    if (frame.kind == Frame::Kind::End) break;
    if (frame.kind == Frame::Kind::Refused) {
      sendError(nullptr, kInvalidRequest, frame.text);
    } else {
      handle(std::move(frame.text));
    }
    sendOutputWindow();
  }
  const int signal = endingSignal_ ? endingSignal_() : 0;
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

void LanguageServer::handle(std::string body) {
  Json message;
  try {
    message = readMessageJson(body);
    body = std::string();  // a document's text is held once, by the document
  } catch (const std::bad_alloc&) {
    return sendError(nullptr, kInternalError, "out of memory reading a message of " + std::to_string(body.size()) + " bytes");
  } catch (const JsonTooLarge& refused) {
    return sendError(nullptr, kInvalidRequest, refused.what());
  } catch (const Json::exception& error) {
    return sendError(nullptr, kParseError, error.what());
  }
  if (!message.is_object() || message.value("jsonrpc", Json()) != "2.0") {
    return sendError(nullptr, kInvalidRequest, "not a JSON-RPC 2.0 message");
  }
  const auto id = message.find("id");
  if (id != message.end() && !id->is_number_integer() && !id->is_string()) {
    return sendError(nullptr, kInvalidRequest, "an id must be an integer or a string");
  }
  const Json idOrNull = id != message.end() ? *id : Json();
  const auto method = message.find("method");
  if (method == message.end()) {
    if (id != message.end() && (message.contains("result") || message.contains("error"))) {
      if (!id->is_number_integer() || pendingEdits_.erase(id->get<std::int64_t>()) == 0) return;
      const auto result = message.value("result", Json::object());
      if (message.contains("error") || (result.is_object() && !result.value("applied", true))) {
        showMessage(kMessageWarning, "the editor did not take the header");
      }
      return;
    }
    return sendError(idOrNull, kInvalidRequest, "neither a request nor a notification");
  }
  const auto given = message.find("params");
  Json params = given != message.end() ? std::move(*given) : Json();
  if (!method->is_string() || !(params.is_null() || params.is_object() || params.is_array())) {
    return sendError(idOrNull, kInvalidRequest, "a method must be a string and its params structured");
  }
  if (id != message.end()) return handleRequest(*id, method->get<std::string>(), params);
  handleNotification(method->get<std::string>(), params);
}

void LanguageServer::handleRequest(const Json& id, const std::string& method, const Json& params) {
  try {
    Json result = request(method, params);
    send({{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(result)}});
  } catch (const RpcError& error) {
    sendError(id, error.code, error.message, error.data);
  } catch (const HostError& error) {
    sendError(id, kRequestFailed, error.what());
  } catch (const Json::exception& error) {
    sendError(id, kInvalidParams, error.what());
  } catch (const std::bad_alloc&) {
    sendError(id, kInternalError, "out of memory");
  } catch (const std::exception& error) {
    sendError(id, kInternalError, error.what());
  }
}

Json LanguageServer::request(const std::string& method, const Json& params) {
  if (state_ == State::Uninitialized && method != "initialize") {
    throw RpcError{kServerNotInitialized, "the server is not initialized"};
  }
  if (state_ == State::ShutDown) throw RpcError{kInvalidRequest, "the server is shut down"};
  if (method == "initialize") {
    if (state_ != State::Uninitialized) throw RpcError{kInvalidRequest, "the server is initialized already"};
    return initialize(params);
  }
  if (method == "shutdown") {
    state_ = State::ShutDown;
    shutdownAsked_ = true;
    if (!session_.shutdown()) throw addinFailure("BeforeApplicationShutDown");
    return nullptr;
  }
  if (method == "textDocument/codeAction") return codeAction(params);
  if (method == "workspace/executeCommand") return executeCommand(params);
  throw RpcError{kMethodNotFound, "no method " + method};
}

void LanguageServer::handleNotification(const std::string& method, Json& params) {
  if (method == "exit") {
    state_ = State::Exited;
    return;
  }
  if (state_ != State::Running) return;  // dropped, as the protocol asks
  try {
    if (method == "textDocument/didOpen") {
      const auto& document = member(params, "textDocument");
      const auto& uri = textOf(member(document, "uri"), "uri");
      textOf(member(document, "text"), "text");
      auto& text = params["textDocument"]["text"];
      versions_.insert_or_assign(uri, document.value("version", Json()));
      const auto lineBreak = firstBreakOf(text.get_ref<const std::string&>());
      if (clientBreak_.empty()) clientBreak_ = lineBreak;  // one form for the session's previews
      documents_.insert_or_assign(uri, OpenDocument(heldText(std::move(text.get_ref<std::string&>()))));
    } else if (method == "textDocument/didChange") {
      didChange(params);
    } else if (method == "textDocument/didClose") {
      const auto& uri = textOf(member(member(params, "textDocument"), "uri"), "uri");
      documents_.erase(uri);
      versions_.erase(uri);
    }
    // Requests are answered in order before the next message is read, so a $/cancelRequest
    // always comes too late; it and every other notification need nothing.
  } catch (const RpcError& error) {
    notify("window/logMessage", {{"type", kMessageError}, {"message", method + ": " + error.message}});
  } catch (const Json::exception& error) {
    notify("window/logMessage", {{"type", kMessageError}, {"message", method + ": " + error.what()}});
  } catch (const std::bad_alloc&) {
    notify("window/logMessage", {{"type", kMessageError}, {"message", method + ": out of memory"}});
  }
}

Json LanguageServer::initialize(const Json& params) {
  const char* encodingName = nullptr;
  encoding_ = chooseEncoding(params, encodingName);
  // A client that says nothing of applyEdit is taken to apply edits, as clients that omit
  // their capabilities do; one that declares it false gets the header as the answer.
  applyEdit_ = declared(params, {"workspace", "applyEdit"}) != false;
  documentChanges_ = declared(params, {"workspace", "workspaceEdit", "documentChanges"}) == true;
  if (params.contains("initializationOptions") && params["initializationOptions"].is_object() &&
      params["initializationOptions"].contains("parser")) {
    const auto& parser = params["initializationOptions"]["parser"];
    if (!parser.is_string() || (parser != "exact" && parser != "heuristic")) {
      throw invalidParams("initializationOptions.parser: not \"exact\" or \"heuristic\"");
    }
    session_.useParser(parser.get<std::string>());
  }
  const bool connected = session_.connect();  // HostError: nothing started, initialize may come again
  connected_ = true;
  state_ = State::Running;
  if (!connected) showFailure("OnConnection");
  return {
      {"capabilities",
       {{"positionEncoding", encodingName},
        {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}}},
        {"codeActionProvider", {{"codeActionKinds", {kActionKind}}}},
        {"executeCommandProvider", {{"commands", {kDocumentCommand, kCustomizeCommand, kPreviewCommand}}}}}},
      {"serverInfo", {{"name", "studio"}, {"version", SCRIVLET_VERSION_TEXT}}}};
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
  // hold all it may reach.
  constexpr std::size_t kReach = 60;
  const auto from = document.lineStart(line);
  const auto editor = standin::TextEditor::fromBytes(document.bytes(from, document.lineStart(line + kReach)),
                                                     standin::LoneCr::EndsLine);
  const LineSource lineText = [&](std::size_t n) -> std::optional<String> {
    if (n >= editor->lineCount()) return std::nullopt;
    editor->moveToLine(n + 1);
    editor->SelectLine();
    return editor->Text();
  };
  const auto& parser = session_.parser();
  if (parser) return scrivlet::typesHeaderAt(lineText, 0, *parser == "exact");
  return scrivlet::typesHeaderAt(lineText, 0, false) || scrivlet::typesHeaderAt(lineText, 0, true);
}

Json LanguageServer::codeAction(const Json& params) {
  const auto& uri = textOf(member(member(params, "textDocument"), "uri"), "uri");
  auto& document = openDocument(uri);
  const auto line = lineOf(document, member(member(member(params, "range"), "start"), "line"));
  if (!kindWanted(params)) return Json::array();
  if (!typesHeaderAt(document, static_cast<std::size_t>(line))) return Json::array();
  return Json::array(
      {{{"title", kActionTitle},
        {"kind", kActionKind},
        {"command", {{"title", kActionTitle}, {"command", kDocumentCommand}, {"arguments", {uri, line}}}}}});
}

Json LanguageServer::executeCommand(const Json& params) {
  const auto& command = textOf(member(params, "command"), "command");
  const auto arguments = params.value("arguments", Json::array());
  if (!arguments.is_array()) throw invalidParams("arguments must be an array");
  if (command == kDocumentCommand) return documentMethod(arguments);
  if (command == kCustomizeCommand) return customize(arguments, true);
  if (command == kPreviewCommand) return customize(arguments, false);
  throw invalidParams("no command " + command);
}

Json LanguageServer::documentMethod(const Json& arguments) {
  if (arguments.size() != 2) throw invalidParams(std::string(kDocumentCommand) + " takes [uri, line]");
  const auto& uri = textOf(arguments[0], "uri");
  auto& document = openDocument(uri);
  const auto line = lineOf(document, arguments[1]);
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
  const Json textEdit = {{"range",
                          {{"start", jsonOf(document.positionOf(edit.from, encoding_))},
                           {"end", jsonOf(document.positionOf(edit.to, encoding_))}}},
                         {"newText", edit.text}};
  if (!applyEdit_) {
    // An edit the client said it cannot apply would be lost: the header is the answer instead.
    showMessage(kMessageInfo, "the editor takes no edits from the server: the header for line " +
                                  std::to_string(line + 1) + " is the command's answer");
    return {{"uri", uri}, {"edits", Json::array({textEdit})}};
  }
  Json workspaceEdit;
  if (documentChanges_) {
    workspaceEdit = {{"documentChanges",
                      Json::array({{{"textDocument", {{"uri", uri}, {"version", versions_[uri]}}},
                                    {"edits", Json::array({textEdit})}}})}};
  } else {
    workspaceEdit = {{"changes", {{uri, Json::array({textEdit})}}}};
  }
  const auto id = nextRequestId_++;
  pendingEdits_.insert(id);
  send({{"jsonrpc", "2.0"},
        {"id", id},
        {"method", "workspace/applyEdit"},
        {"params", {{"label", kActionTitle}, {"edit", std::move(workspaceEdit)}}}});
  return nullptr;
}

Json LanguageServer::customize(const Json& arguments, bool typed) {
  std::vector<TagSetting> settings;
  if (typed) {
    if (arguments.size() != 1 || !arguments[0].is_object()) {
      throw invalidParams(std::string(kCustomizeCommand) + " takes [{tag name: value, ...}]");
    }
    for (const auto& [name, value] : arguments[0].items()) {
      settings.push_back({fromUtf8(name), fromUtf8(textOf(value, "a tag's value"))});
    }
  } else if (!arguments.empty()) {
    throw invalidParams(std::string(kPreviewCommand) + " takes no arguments");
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

void LanguageServer::didChange(Json& params) {
  const auto& uri = textOf(member(member(params, "textDocument"), "uri"), "uri");
  auto& document = openDocument(uri);
  versions_[uri] = member(params, "textDocument").value("version", Json());
  if (!member(params, "contentChanges").is_array()) throw invalidParams("contentChanges must be an array");
  auto& changes = params["contentChanges"];
  for (const auto& change : changes) textOf(member(change, "text"), "text");
  // In order, each in place: a change costs what it changes; a whole text is taken, not copied.
  for (auto& change : changes) {
    auto& replacement = change["text"].get_ref<std::string&>();
    if (!change.contains("range")) {
      document = OpenDocument(heldText(std::move(replacement)));
      continue;
    }
    const auto& range = member(change, "range");
    const auto from = document.offsetOf(positionFrom(member(range, "start")), encoding_);
    const auto to = document.offsetOf(positionFrom(member(range, "end")), encoding_);
    if (to < from) throw invalidParams("a range that ends before it starts");
    if (document.size() - (to - from) > OpenDocument::kMostBytes - replacement.size()) {
      throw invalidParams("a document of 4 GiB or more");
    }
    document.replace(from, to, replacement);
  }
}

void LanguageServer::end() {
  state_ = State::Exited;  // the client is gone or going: nothing more is written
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
  notify("window/showMessage", {{"type", type}, {"message", message}});
}

void LanguageServer::notify(const std::string& method, Json params) {
  send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

void LanguageServer::sendError(const Json& id, int code, const std::string& message, const Json& data) {
  Json error = {{"code", code}, {"message", message}};
  if (!data.is_null()) error["data"] = data;
  send({{"jsonrpc", "2.0"}, {"id", id}, {"error", std::move(error)}});
}

void LanguageServer::send(const Json& message) {
  sendOutputWindow();
  write(message);
}

void LanguageServer::sendOutputWindow() {
  // Once in the editor's log the lines are let go: a day's session holds no history.
  for (const auto& line : session_.outputWindow()) log(line);
  session_.forgetOutputWindow();
}

void LanguageServer::log(const String& outputLine) {
  if (quiet_) return;
  write({{"jsonrpc", "2.0"}, {"method", "window/logMessage"}, {"params", {{"type", kMessageLog}, {"message", toUtf8(outputLine)}}}});
}

void LanguageServer::write(const Json& message) {
  if (state_ == State::Exited) return;
  writeFrame(out_, message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

void serveWithoutAddin(std::streambuf& in, std::ostream& out, const std::string& reason) {
  try {
    FrameReader reader(in);
    const auto write = [&out](const Json& message) {
      writeFrame(out, message.dump(-1, ' ', false, Json::error_handler_t::replace));
    };
    for (auto frame = reader.next(); frame.kind != Frame::Kind::End; frame = reader.next()) {
      if (frame.kind == Frame::Kind::Refused) continue;
      Json message;
      try {
        message = readMessageJson(frame.text);
      } catch (const std::exception&) {
        continue;
      }
      if (!message.is_object()) continue;
      const auto method = message.value("method", Json());
      if (method == "exit") return;
      if (!message.contains("id") || !method.is_string()) continue;
      const auto& id = message["id"];
      if (method == "initialize") {
        write({{"jsonrpc", "2.0"},
               {"method", "window/showMessage"},
               {"params", {{"type", kMessageError}, {"message", "studio lsp: " + reason}}}});
        write({{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", kRequestFailed}, {"message", reason}}}});
      } else if (method == "shutdown") {
        write({{"jsonrpc", "2.0"}, {"id", id}, {"result", nullptr}});
      } else {
        write({{"jsonrpc", "2.0"},
               {"id", id},
               {"error", {{"code", kServerNotInitialized}, {"message", "the server is not initialized"}}}});
      }
    }
  } catch (...) {
    // The editor is gone or the memory is: standard error still says why.
  }
}

}  // namespace scrivlet::studio::lsp
