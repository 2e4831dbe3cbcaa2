#include "studio/lsp/json_rpc.h"

#include <gtest/gtest.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#include "studio/session/host_error.h"

namespace scrivlet::studio::lsp {
namespace {

// Messages handed over one at a time, and what the envelope wrote, parsed.
class ListTransport : public Transport {
 public:
  explicit ListTransport(std::deque<Frame> in) : in_(std::move(in)) {}
  Frame next() override {
    if (in_.empty()) return {};
    auto frame = std::move(in_.front());
    in_.pop_front();
    return frame;
  }
  void write(std::string_view message) override { written.push_back(Json::parse(message)); }
  std::vector<Json> written;

 private:
  std::deque<Frame> in_;
};

Frame message(std::string body) { return {Frame::Kind::Message, std::move(body)}; }

void serveAll(JsonRpc& rpc) {
  while (rpc.serveOne()) {}
}

TEST(JsonRpc, DispatchesByTheMethodTableAndAnswersWithTheId) {
  ListTransport transport({message(R"({"jsonrpc":"2.0","id":7,"method":"echo","params":{"x":1}})"),
                           message(R"({"jsonrpc":"2.0","id":"s","method":"nothing"})"),
                           message(R"({"jsonrpc":"2.0","method":"note","params":[2]})"),
                           message(R"({"jsonrpc":"2.0","method":"unknown"})")});
  JsonRpc rpc(transport);
  Json noted;
  rpc.requests["echo"] = [](const Json& params) { return params; };
  rpc.notifications["note"] = [&](Json& params) { noted = params; };
  serveAll(rpc);
  ASSERT_EQ(transport.written.size(), 2u);  // a notification, known or not, gets no answer
  EXPECT_EQ(transport.written[0].dump(), R"({"jsonrpc":"2.0","id":7,"result":{"x":1}})");
  EXPECT_EQ(transport.written[1]["id"], "s");
  EXPECT_EQ(transport.written[1]["error"]["code"], kMethodNotFound);
  EXPECT_EQ(transport.written[1]["error"]["message"], "no method nothing");
  EXPECT_EQ(noted.dump(), "[2]");
}

TEST(JsonRpc, EachFailureIsTheRequestsErrorOfItsKind) {
  const struct {
    const char* name;
    std::function<Json(const Json&)> handler;
    int code;
    const char* text;
  } cases[] = {
      {"its own error", [](const Json&) -> Json { throw RpcError{kRequestFailed, "no", {{"n", 6}}}; }, kRequestFailed, "no"},
      {"the IDE's", [](const Json&) -> Json { throw HostError("cannot write 'a.cpp'"); }, kRequestFailed,
       "cannot write 'a.cpp'"},
      {"a JSON type", [](const Json& params) -> Json { return params.at("x").get<int>(); }, kInvalidParams, nullptr},
      {"memory", [](const Json&) -> Json { throw std::bad_alloc(); }, kInternalError, "out of memory"},
      {"anything else", [](const Json&) -> Json { throw std::runtime_error("odd"); }, kInternalError, "odd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ListTransport transport({message(R"({"jsonrpc":"2.0","id":1,"method":"m","params":{"x":"s"}})")});
    JsonRpc rpc(transport);
    rpc.requests["m"] = c.handler;
    serveAll(rpc);
    ASSERT_EQ(transport.written.size(), 1u);
    EXPECT_EQ(transport.written[0]["id"], 1);
    EXPECT_EQ(transport.written[0]["error"]["code"], c.code);
    if (c.text) {
      EXPECT_EQ(transport.written[0]["error"]["message"], c.text);
    }
  }
}

TEST(JsonRpc, BadMessagesAreAnsweredAndTheReadingGoesOn) {
  const struct {
    Frame frame;
    Json id;
    int code;
  } cases[] = {
      {{Frame::Kind::Refused, "a header without Content-Length"}, nullptr, kInvalidRequest},
      {message("{"), nullptr, kParseError},
      {message(R"({"id":1,"method":"m"})"), nullptr, kInvalidRequest},
      {message(R"({"jsonrpc":"2.0","id":[1],"method":"m"})"), nullptr, kInvalidRequest},
      {message(R"({"jsonrpc":"2.0","id":2})"), 2, kInvalidRequest},
      {message(R"({"jsonrpc":"2.0","id":3,"method":"m","params":5})"), 3, kInvalidRequest},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame.text);
    ListTransport transport({c.frame, message(R"({"jsonrpc":"2.0","id":9,"method":"m"})")});
    JsonRpc rpc(transport);
    rpc.requests["m"] = [](const Json&) { return Json("ok"); };
    serveAll(rpc);
    ASSERT_EQ(transport.written.size(), 2u);
    EXPECT_EQ(transport.written[0]["id"], c.id);
    EXPECT_EQ(transport.written[0]["error"]["code"], c.code);
    EXPECT_EQ(transport.written[1]["result"], "ok");
  }
}

TEST(JsonRpc, TheServerAdmitsWhatItTakesNowAndHearsTheAnswersToItsRequests) {
  ListTransport transport({message(R"({"jsonrpc":"2.0","id":1,"method":"late"})"),
                           message(R"({"jsonrpc":"2.0","method":"dropped"})"),
                           message(R"({"jsonrpc":"2.0","id":1,"result":{"applied":true}})")});
  JsonRpc rpc(transport);
  bool heard = false;
  rpc.requests["late"] = [](const Json&) { return Json(); };
  rpc.notifications["dropped"] = [&](Json&) { heard = true; };
  rpc.admitRequest = [](const std::string&) { throw RpcError{kServerNotInitialized, "the server is not initialized"}; };
  rpc.admitNotification = [](const std::string&) { return false; };
  std::vector<std::int64_t> answers;
  rpc.answered = [&](std::int64_t id, const Json& answer) {
    answers.push_back(id);
    EXPECT_TRUE(answer["result"]["applied"]);
  };
  int before = 0;
  rpc.beforeSending = [&] { ++before; };
  EXPECT_EQ(rpc.request("workspace/applyEdit", Json::object()), 1);
  serveAll(rpc);
  EXPECT_FALSE(heard);
  EXPECT_EQ(answers, std::vector<std::int64_t>{1});
  ASSERT_EQ(transport.written.size(), 2u);
  EXPECT_EQ(transport.written[0]["method"], "workspace/applyEdit");
  EXPECT_EQ(transport.written[1]["error"]["code"], kServerNotInitialized);
  EXPECT_EQ(before, 2);
  rpc.close();
  rpc.notify("window/logMessage", Json::object());
  EXPECT_EQ(transport.written.size(), 2u);  // nothing once closed
}

TEST(JsonRpc, ANotificationsFailureGoesToTheLog) {
  ListTransport transport({message(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{}})")});
  JsonRpc rpc(transport);
  rpc.notifications["textDocument/didOpen"] = [](Json&) { throw RpcError{kInvalidParams, "'textDocument' is missing"}; };
  serveAll(rpc);
  ASSERT_EQ(transport.written.size(), 1u);
  EXPECT_EQ(transport.written[0].dump(),
            R"({"jsonrpc":"2.0","method":"window/logMessage","params":{"type":1,"message":"textDocument/didOpen: 'textDocument' is missing"}})");
}

}  // namespace
}  // namespace scrivlet::studio::lsp
