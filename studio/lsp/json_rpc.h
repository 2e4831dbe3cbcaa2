#pragma once
// JSON-RPC 2.0 over a transport: each message read, told apart (a request, a notification,
// an answer to a request of ours), and handed to the method of that name in a table; a
// request's result or error goes back with its id. The server fills the tables and says
// which methods it takes now (`admitRequest` throws the error a refused request gets;
// `admitNotification` false drops one, as the protocol asks).
//   JsonRpc rpc(transport);
//   rpc.requests["shutdown"] = [&](const Json&) -> Json { return nullptr; };
//   rpc.notifications["exit"] = [&](Json&) { running = false; };
//   while (running && rpc.serveOne()) {}
//
// Every bad message gets its answer: ParseError, InvalidRequest (also for a frame the
// transport refused, an id neither integer nor string, params neither object nor array),
// MethodNotFound (an unknown notification is dropped). A handler's failure is the request's
// error: RpcError as it stands, HostError as RequestFailed, a JSON type error as
// InvalidParams, memory and anything else as InternalError. A notification's failure
// goes to the client's log: "textDocument/didOpen: 'uri' is missing".

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "studio/lsp/json_reading.h"
#include "studio/lsp/transport.h"

namespace scrivlet::studio::lsp {

inline constexpr int kParseError = -32700;
inline constexpr int kInvalidRequest = -32600;
inline constexpr int kMethodNotFound = -32601;
inline constexpr int kInvalidParams = -32602;
inline constexpr int kInternalError = -32603;
inline constexpr int kServerNotInitialized = -32002;
inline constexpr int kRequestFailed = -32803;

// window/logMessage's and window/showMessage's types.
inline constexpr int kMessageError = 1;
inline constexpr int kMessageWarning = 2;
inline constexpr int kMessageInfo = 3;
inline constexpr int kMessageLog = 4;

// The error answer that a request gets: the protocol's code, its message and data.
struct RpcError {
  int code;
  std::string message;
  Json data = nullptr;
};

class JsonRpc {
 public:
  using Request = std::function<Json(const Json& params)>;
  using Notification = std::function<void(Json& params)>;  // may take the params' values
  // An answer to a request of ours: its id and the whole message (result or error).
  using Answer = std::function<void(std::int64_t id, const Json& message)>;

  explicit JsonRpc(Transport& transport) : transport_(transport) {}

  std::map<std::string, Request> requests;
  std::map<std::string, Notification> notifications;
  Answer answered;
  std::function<void(const std::string& method)> admitRequest;
  std::function<bool(const std::string& method)> admitNotification;
  // Called before each message goes out, to send what must come first.
  std::function<void()> beforeSending;

  // Reads and handles the next message; false once the input has ended.
  bool serveOne();

  void notify(const std::string& method, Json params);
  // Sends a request; its answer goes to `answered`. Returns its id.
  std::int64_t request(const std::string& method, Json params);
  // Once closed, nothing more is written: the client is gone or going.
  void close() { closed_ = true; }
  // A message as it stands, with nothing sent before it.
  void write(const Json& message);

 private:
  void handle(std::string body);
  void handleRequest(const Json& id, const std::string& method, const Json& params);
  void handleNotification(const std::string& method, Json& params);
  void send(const Json& message);
  void sendError(const Json& id, int code, const std::string& message, const Json& data = nullptr);

  Transport& transport_;
  std::int64_t nextRequestId_ = 1;
  bool closed_ = false;
};

}  // namespace scrivlet::studio::lsp
