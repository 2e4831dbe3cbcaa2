#pragma once
// The stand-in IDE as a language server (JSON-RPC 2.0, studio/lsp/json_rpc.h, over a
// transport): the editor is the IDE. `initialize` connects the add-in; an open text
// document is a document the IDE holds; the code action "Document method (Scrivlet)" on a
// line, once the person picks it (workspace/executeCommand "scrivlet.document" [uri, line]),
// runs the action documentMethod (studio/actions/document_method.h) with the caret at the
// start of that line, and what it typed goes back as one workspace/applyEdit of whole lines.
// "scrivlet.customize" [{"Param": "@param"}] types the values in the Customize Doc Tags
// dialog and closes it with OK, "scrivlet.preview" [] closes it with Cancel; both answer
// with the preview as `customize` prints it. `shutdown` is the IDE's shutdown (the tags are
// saved), `exit` (or the end of input) the disconnection.
//
// The Output window's lines go out as window/logMessage as they are printed (unless quiet)
// and are not kept, the add-in's message boxes as window/showMessage, a failure of the
// add-in as an error answer (RequestFailed, "error 6 from Scrivlet: Overflow", data
// {number, source, description}), or as window/showMessage where no request asked for the
// call.
//
// Every bad message gets its answer and the server reads on (json_rpc.h); besides, a
// request before initialize gets ServerNotInitialized, after shutdown InvalidRequest, and
// InvalidParams a document that is not open or a line that it does not have.
// A signal that ended the input (the transport's endingSignal) ends the server as
// `shutdown` then `exit` would, whatever the client said before.
//   StreamTransport transport(*std::cin.rdbuf(), std::cout);
//   LanguageServer server(session, transport, options.quiet);
//   return server.serve();     // 0 after shutdown then exit, 1 otherwise, 128 + a signal

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "studio/lsp/json_rpc.h"
#include "studio/lsp/open_document.h"
#include "studio/lsp/protocol.h"
#include "studio/lsp/transport.h"
#include "studio/session/session.h"

namespace scrivlet::studio::lsp {

class LanguageServer {
 public:
  LanguageServer(Session& session, Transport& transport, bool quiet);

  // Serves until exit or the end of input; the exit status the protocol asks for.
  int serve();

 private:
  enum class State { Uninitialized, Running, ShutDown, Exited };

  // Requests.
  Json initialize(const Json& params);
  Json shutdown();
  Json codeAction(const Json& params);
  Json executeCommand(const Json& params);
  Json documentMethod(const Json& arguments);
  Json customize(const Json& arguments, bool typed);
  // Notifications.
  void didOpen(Json& params);
  void didChange(Json& params);
  void didClose(const Json& params);
  void editAnswered(std::int64_t id, const Json& answer);

  void admit(const std::string& method) const;
  void end();

  OpenDocument& openDocument(const std::string& uri);
  static std::int64_t lineOf(const OpenDocument& document, const Json& line);
  // Whether the command would type a header at line `line`, under the session's reader
  // (under either, when the tag file's setting decides): read from the lines it may reach
  // only, with nothing of the add-in run.
  bool typesHeaderAt(OpenDocument& document, std::size_t line);
  RpcError addinFailure(const std::string& call) const;

  void showMessage(int type, const std::string& message);
  void showFailure(const std::string& call);
  void sendOutputWindow();
  void log(const String& outputLine);  // one Output window line, as window/logMessage

  Session& session_;
  Transport& transport_;
  JsonRpc rpc_;
  bool quiet_;
  State state_ = State::Uninitialized;
  bool connected_ = false;
  bool shutdownAsked_ = false;
  InitializeParams client_;                        // what the client offered and declared
  std::map<std::string, OpenDocument> documents_;  // by uri
  std::map<std::string, Json> versions_;           // by uri: the client's version of each
  std::string clientBreak_;                        // the line break of the client's first buffer
  std::set<std::int64_t> pendingEdits_;
};

// Where the add-in cannot be had at all (studio.exe with Scrivlet.dll not registered):
// serves until exit or the end of input, answering initialize with `reason` as its error and
// as a message the person sees, shutdown as ever and every other request with
// ServerNotInitialized. It does not throw.
void serveWithoutAddin(Transport& transport, const std::string& reason);

}  // namespace scrivlet::studio::lsp
