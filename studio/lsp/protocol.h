#pragma once
// The protocol's messages as this server reads and writes them, each read in one place and
// checked there: a member missing or of the wrong type throws RpcError InvalidParams
// ("'uri' is missing", "line must be an integer"). Texts are moved out of the message, not
// copied: a document of megabytes is held once.
//   const auto params = readCodeActionParams(json);   // {uri, line 4, kindWanted true}
//   rpc.request("workspace/applyEdit", applyEditParams("Document method (Scrivlet)", edit));

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "studio/lsp/json_reading.h"
#include "studio/lsp/json_rpc.h"
#include "studio/lsp/text_positions.h"

namespace scrivlet::studio::lsp {

// The kind of the one code action the server offers.
inline constexpr const char* kActionKind = "refactor.rewrite";
// The server's commands, for workspace/executeCommand.
inline constexpr const char* kDocumentCommand = "scrivlet.document";
inline constexpr const char* kCustomizeCommand = "scrivlet.customize";
inline constexpr const char* kPreviewCommand = "scrivlet.preview";

// initialize's params: what the client offers and declares.
struct InitializeParams {
  PositionEncoding encoding = PositionEncoding::Utf16;  // the best it offers for UTF-8 buffers
  const char* encodingName = "utf-16";
  bool applyEdit = true;         // a client that says nothing of it is taken to apply edits
  bool documentChanges = false;  // its edits may carry the document's version
  std::optional<std::string> parser;  // initializationOptions.parser: "exact" or "heuristic"
};
InitializeParams readInitializeParams(const Json& params);

struct InitializeResult {
  const char* encodingName;
  std::vector<std::string> commands;  // executeCommandProvider's
  std::string version;                // serverInfo's
};
Json jsonOf(const InitializeResult& result);

struct TextDocumentItem {  // didOpen's
  std::string uri;
  Json version;
  std::string text;
};
TextDocumentItem readDidOpenParams(Json& params);

struct Range {
  Position start;
  Position end;
};

struct ContentChange {
  std::optional<Range> range;  // none: the whole text
  std::string text;
};
struct DidChangeParams {
  std::string uri;
  Json version;
  std::vector<ContentChange> changes;
};
DidChangeParams readDidChangeParams(Json& params);

std::string readDidCloseUri(const Json& params);

struct CodeActionParams {
  std::string uri;
  Json line;         // the range's start line, as the client gave it
  bool kindWanted;   // kActionKind passes the client's `only` filter
};
CodeActionParams readCodeActionParams(const Json& params);
// The one action offered: a command of `command` with [uri, line].
Json codeActionOffered(const std::string& title, const std::string& command, const std::string& uri, std::int64_t line);

struct ExecuteCommandParams {
  std::string command;
  Json arguments;  // an array
};
ExecuteCommandParams readExecuteCommandParams(const Json& params);

// The commands' arguments: scrivlet.document's [uri, line]; scrivlet.customize's
// [{tag name: value, ...}], the pairs in order; scrivlet.preview's [].
struct DocumentArguments {
  std::string uri;
  Json line;
};
DocumentArguments readDocumentArguments(const Json& arguments);
std::vector<std::pair<std::string, std::string>> readCustomizeArguments(const Json& arguments);
void readPreviewArguments(const Json& arguments);

// A value of the JSON as the protocol wants it, `what` naming it in the error.
const std::string& textOf(const Json& value, const char* what);
std::int64_t integerOf(const Json& value, const char* what);
RpcError invalidParams(const std::string& what);

struct TextEdit {
  Range range;
  std::string newText;
};
Json jsonOf(const TextEdit& edit);
// One edit of one document as a WorkspaceEdit: by documentChanges with its version where the
// client takes them, else by changes.
Json workspaceEditOf(const std::string& uri, const Json& version, const TextEdit& edit, bool documentChanges);
Json applyEditParams(const std::string& label, Json workspaceEdit);
// window/showMessage's and window/logMessage's params.
Json messageParams(int type, const std::string& message);

}  // namespace scrivlet::studio::lsp
