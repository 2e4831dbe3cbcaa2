#include "studio/lsp/json_rpc.h"

#include <exception>
#include <new>
#include <utility>

#include "studio/session/host_error.h"

namespace scrivlet::studio::lsp {

bool JsonRpc::serveOne() {
  auto frame = transport_.next();
  if (frame.kind == Frame::Kind::End) return false;
  if (frame.kind == Frame::Kind::Refused) {
    sendError(nullptr, kInvalidRequest, frame.text);
  } else {
    handle(std::move(frame.text));
  }
  return true;
}

void JsonRpc::handle(std::string body) {
  Json message;
  try {
    message = readMessageJson(body);
    body = std::string();  // a document's text is held once, by the document
  } catch (const std::bad_alloc&) {
    return sendError(nullptr, kInternalError, "out of memory reading a message of " + std::to_string(body.size()) + " bytes");
  } catch (const JsonTooLarge& refused) {
    return sendError(nullptr, kInvalidRequest, refused.what());
  } catch (const JsonSyntaxError& error) {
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
      if (id->is_number_integer() && answered) answered(id->get<std::int64_t>(), message);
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

void JsonRpc::handleRequest(const Json& id, const std::string& method, const Json& params) {
  try {
    if (admitRequest) admitRequest(method);
    const auto found = requests.find(method);
    if (found == requests.end()) throw RpcError{kMethodNotFound, "no method " + method};
    Json result = found->second(params);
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

void JsonRpc::handleNotification(const std::string& method, Json& params) {
  if (admitNotification && !admitNotification(method)) return;
  const auto found = notifications.find(method);
  // Requests are answered in order before the next message is read, so a $/cancelRequest
  // always comes too late; it and every other notification unknown here need nothing.
  if (found == notifications.end()) return;
  const auto log = [&](const std::string& why) {
    notify("window/logMessage", {{"type", kMessageError}, {"message", method + ": " + why}});
  };
  try {
    found->second(params);
  } catch (const RpcError& error) {
    log(error.message);
  } catch (const Json::exception& error) {
    log(error.what());
  } catch (const std::bad_alloc&) {
    log("out of memory");
  }
}

void JsonRpc::notify(const std::string& method, Json params) {
  send({{"jsonrpc", "2.0"}, {"method", method}, {"params", std::move(params)}});
}

std::int64_t JsonRpc::request(const std::string& method, Json params) {
  const auto id = nextRequestId_++;
  send({{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", std::move(params)}});
  return id;
}

void JsonRpc::sendError(const Json& id, int code, const std::string& message, const Json& data) {
  Json error = {{"code", code}, {"message", message}};
  if (!data.is_null()) error["data"] = data;
  send({{"jsonrpc", "2.0"}, {"id", id}, {"error", std::move(error)}});
}

void JsonRpc::send(const Json& message) {
  if (beforeSending) beforeSending();
  write(message);
}

void JsonRpc::write(const Json& message) {
  if (closed_) return;
  transport_.write(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace scrivlet::studio::lsp
