#pragma once
// The stand-in IDE as a language server (JSON-RPC 2.0 over studio/lsp/message_framing.h):
// the editor is the IDE. `initialize` connects the add-in; an open text document is a
// document the IDE holds; the code action "Document method (Scrivlet)" on a line, once the
// person picks it (workspace/executeCommand "scrivlet.document" [uri, line]), runs the
// command Scrivlet with the caret at the start of that line, and what it typed goes back
// as one workspace/applyEdit of whole lines. "scrivlet.customize" [{"Param": "@param"}]
// types the values in the Customize Doc Tags dialog and closes it with OK,
// "scrivlet.preview" [] closes it with Cancel; both answer with the preview as
// `customize` prints it. `shutdown` is the IDE's shutdown (the tags are saved), `exit`
// (or the end of input) the disconnection.
//
// The Output window's lines go out as window/logMessage (unless quiet) and are not kept
// after, the add-in's message boxes as window/showMessage, a failure of the add-in as an
// error answer (RequestFailed, "error 6 from Scrivlet: Overflow", data {number, source,
// description}), or as window/showMessage where no request asked for the call.
//
// Every bad message gets its answer and the server reads on: ParseError, InvalidRequest
// (also for a frame the reader refused, and JSON nested deeper than kMaxDepth), a request
// before initialize (ServerNotInitialized) or after shutdown (InvalidRequest), an unknown
// method (MethodNotFound; an unknown notification is ignored), InvalidParams for a
// document that is not open or a line that it does not have.
// A signal that ended the input (`endingSignal` gives its number) ends the server as
// `shutdown` then `exit` would, whatever the client said before.
//   LanguageServer server(session, *std::cin.rdbuf(), std::cout, options.quiet);
//   return server.serve();     // 0 after shutdown then exit, 1 otherwise, 128 + a signal

#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <set>
#include <streambuf>
#include <string>

#include "studio/lsp/json_reading.h"
#include "studio/lsp/message_framing.h"
#include "studio/lsp/open_document.h"
#include "studio/lsp/text_positions.h"
#include "studio/session/session.h"

namespace scrivlet::studio::lsp {

// The error answer that a request gets: the protocol's code, its message and data.
struct RpcError {
  int code;
  std::string message;
  Json data = nullptr;
};

class LanguageServer {
 public:
  LanguageServer(Session& session, std::streambuf& in, std::ostream& out, bool quiet,
                 std::function<int()> endingSignal = {});

  // Serves until exit or the end of input; the exit status the protocol asks for.
  int serve();

 private:
  enum class State { Uninitialized, Running, ShutDown, Exited };

  void handle(std::string body);
  void handleRequest(const Json& id, const std::string& method, const Json& params);
  void handleNotification(const std::string& method, Json& params);
  Json request(const std::string& method, const Json& params);

  Json initialize(const Json& params);
  Json codeAction(const Json& params);
  Json executeCommand(const Json& params);
  Json documentMethod(const Json& arguments);
  Json customize(const Json& arguments, bool typed);
  void didChange(Json& params);
  void end();

  OpenDocument& openDocument(const std::string& uri);
  static std::int64_t lineOf(const OpenDocument& document, const Json& line);
  // Whether the command would type a header at line `line`, under the session's reader
  // (under either, when the tag file's setting decides): read from the lines it may reach
  // only, with nothing of the add-in run.
  bool typesHeaderAt(OpenDocument& document, std::size_t line);
  RpcError addinFailure(const std::string& call) const;

  void send(const Json& message);  // after the Output window's lines not sent yet
  void write(const Json& message);
  void sendError(const Json& id, int code, const std::string& message, const Json& data = nullptr);
  void notify(const std::string& method, Json params);
  void showMessage(int type, const std::string& message);
  void showFailure(const std::string& call);
  void sendOutputWindow();
  void log(const String& outputLine);  // one Output window line, as window/logMessage

  Session& session_;
  FrameReader reader_;
  std::ostream& out_;
  bool quiet_;
  std::function<int()> endingSignal_;
  State state_ = State::Uninitialized;
  bool connected_ = false;
  bool shutdownAsked_ = false;
  PositionEncoding encoding_ = PositionEncoding::Utf16;
  std::map<std::string, OpenDocument> documents_;  // by uri
  std::map<std::string, Json> versions_;           // by uri: the client's version of each
  bool applyEdit_ = true;                          // the client applies workspace/applyEdit
  bool documentChanges_ = false;                   // its edits may carry the document's version
  std::string clientBreak_;                        // the line break of the client's first buffer
  std::int64_t nextRequestId_ = 1;
  std::set<std::int64_t> pendingEdits_;
};

// Where the add-in cannot be had at all (studio.exe with Scrivlet.dll not registered):
// serves until exit or the end of input, answering initialize with `reason` as its error and
// as a message the person sees, shutdown as ever and every other request with
// ServerNotInitialized. It does not throw.
void serveWithoutAddin(std::streambuf& in, std::ostream& out, const std::string& reason);

}  // namespace scrivlet::studio::lsp
