// `studio lsp` as an editor meets it: framed JSON-RPC on its standard input, every answer
// read back from its standard output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "tests/studio/studio_fixture.h"
#include "tests/support/lsp_frames.h"

namespace scrivlet::testing {
namespace {

using Json = nlohmann::ordered_json;

std::string request(const Json& id, const std::string& method, const Json& params = nullptr) {
  Json message = {{"jsonrpc", "2.0"}, {"id", id}, {"method", method}};
  if (!params.is_null()) message["params"] = params;
  return framed(message.dump());
}
std::string notification(const std::string& method, const Json& params) {
  return framed(Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}}.dump());
}
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
std::string zeros(std::size_t count) {
  std::string list = "0";
  for (std::size_t i = 1; i < count; ++i) list += ",0";
  return list;
}

const char kUri[] = "file:///work/a.cpp";
const std::string kDocument = std::string("int a;\n") + kSpecLine + "\n";

Json codeActionParams(const std::string& uri, const Json& line) {
  return {
      {"textDocument", {{"uri", uri}}},
      {"range", {{"start", {{"line", line}, {"character", 0}}}, {"end", {{"line", line}, {"character", 0}}}}},
      {"context", {{"diagnostics", Json::array()}}}};
}
Json command(const std::string& name, const Json& arguments) {
  return {{"command", name}, {"arguments", arguments}};
}
std::string initialize(const Json& id = 1) {
  return request(id, "initialize", {{"capabilities", Json::object()}});
}
std::string openDocument(const std::string& uri = kUri, const std::string& text = kDocument) {
  return notification(
      "textDocument/didOpen",
      {{"textDocument", {{"uri", uri}, {"languageId", "cpp"}, {"version", 1}, {"text", text}}}});
}

class LanguageServerTest : public StudioTest {
 protected:
  // Runs `studio lsp` with `input` on standard input; the messages it wrote, in order,
  // read by a parser of the test's own. A frame that does not parse fails the test.
  std::vector<Json> serve(const std::string& input, std::vector<std::string> options = {},
                          ChildLimits limits = {}) {
    const auto in = write("input", input);
    options.insert(options.begin(), {"--drive-c", driveC().string()});
    options.push_back("lsp");
    limits.input = in;
    run = StudioChild(options, limits).wait();
    std::vector<Json> messages;
    const auto bodies = bodiesOf(run.out);
    EXPECT_TRUE(bodies) << run.out.substr(0, 200);
    for (const auto& body : bodies.value_or(std::vector<std::string>{})) messages.push_back(Json::parse(body));
    return messages;
  }

  // The messages other than the Output window's lines.
  static std::vector<Json> answers(const std::vector<Json>& messages) {
    std::vector<Json> kept;
    for (const auto& message : messages) {
      if (message.value("method", "") != "window/logMessage") kept.push_back(message);
    }
    return kept;
  }

  ChildRun run;
};

// Each bad input gets its answer, or none where the protocol wants none, and the server
// goes on: the code action asked after it (id "after N") is answered as ever.
TEST_F(LanguageServerTest, AnswersEveryBadInputAndGoesOn) {
  struct Row {
    const char* what;
    std::string input;
    std::vector<std::pair<Json, int>> errors;  // (id, code) of each error answer
  };
  const std::string bigHeader = "Content-Length: " + std::to_string((64u << 20) + 1) + "\r\n\r\n";
  const std::vector<Row> rows = {
      {"malformed JSON", framed("{\"jsonrpc\":\"2.0\",\"id\":3,"), {{nullptr, -32700}}},
      {"JSON that is not an object", framed("[1,2]"), {{nullptr, -32600}}},
      {"no jsonrpc member (the shutdown is not done)",
       framed("{\"id\":4,\"method\":\"shutdown\"}"),
       {{nullptr, -32600}}},
      {"an id that is an object",
       framed("{\"jsonrpc\":\"2.0\",\"id\":{},\"method\":\"shutdown\"}"),
       {{nullptr, -32600}}},
      {"an unknown request", request(5, "textDocument/hover", codeActionParams(kUri, 1)), {{5, -32601}}},
      {"an unknown notification", notification("$/unknown", Json::object()), {}},
      {"a cancellation", notification("$/cancelRequest", {{"id", 5}}), {}},
      {"a second initialize", initialize(6), {{6, -32600}}},
      {"a document that is not open",
       request(7, "textDocument/codeAction", codeActionParams("file:///b.cpp", 1)),
       {{7, -32602}}},
      {"a document opened before initialize (dropped)",
       request(8, "textDocument/codeAction", codeActionParams("file:///early.cpp", 0)),
       {{8, -32602}}},
      {"a line after the last",
       request(9, "textDocument/codeAction", codeActionParams(kUri, 3)),
       {{9, -32602}}},
      {"a negative line", request(10, "textDocument/codeAction", codeActionParams(kUri, -1)), {{10, -32602}}},
      {"a line that is a string",
       request(11, "textDocument/codeAction", codeActionParams(kUri, "1")),
       {{11, -32602}}},
      {"a command of no name",
       request(12, "workspace/executeCommand", command("scrivlet.nothing", Json::array())),
       {{12, -32602}}},
      {"a document command without its line",
       request(13, "workspace/executeCommand", command("scrivlet.document", {kUri})),
       {{13, -32602}}},
      {"a tag value that is no text",
       request(14, "workspace/executeCommand", command("scrivlet.customize", {{{"Param", 1}}})),
       {{14, -32602}}},
      {"nesting 1,000 deep",
       framed("{\"jsonrpc\":\"2.0\",\"id\":15,\"method\":\"x\",\"params\":" + nested(1000) + "}"),
       {{nullptr, -32600}}},
      {"nesting 60 deep",
       framed("{\"jsonrpc\":\"2.0\",\"id\":16,\"method\":\"x\",\"params\":" + nested(60) + "}"),
       {{16, -32601}}},
      {"a text that is not UTF-8",
       framed("{\"jsonrpc\":\"2.0\",\"id\":17,\"method\":\"x\xFF\"}"),
       {{nullptr, -32700}}},
      {"no Content-Length",
       "Content-Type: x\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":18,\"method\":\"shutdown\"}",
       {{nullptr, -32600}}},
      {"a Content-Length that is no number", "Content-Length: many\r\n\r\n{}", {{nullptr, -32600}}},
      {"a Content-Length too short",
       "Content-Length: 5\r\n\r\n{\"jsonrpc\":\"2.0\",\"id\":19,\"method\":\"shutdown\"}",
       {{nullptr, -32700}, {nullptr, -32600}}},
      {"a header line of 5,000 bytes",
       "X-Padding: " + std::string(5000, 'x') + "\r\n\r\n",
       {{nullptr, -32600}}},
      {"a message larger than 64 MiB", bigHeader + std::string((64u << 20) + 1, ' '), {{nullptr, -32600}}},
      {"more than 1,048,576 values",
       framed("{\"jsonrpc\":\"2.0\",\"id\":20,\"method\":\"x\",\"params\":[" + zeros(1u << 20) + "]}"),
       {{nullptr, -32600}}},
      {"a key given twice: the later value", framed("{\"jsonrpc\":\"2.0\",\"id\":21,\"method\":\"x\",\"id\":22}"),
       {{22, -32601}}},
      {"a response to no request of the server's",
       framed("{\"jsonrpc\":\"2.0\",\"id\":99,\"result\":null}"),
       {}},
  };

  std::string input = request("early", "textDocument/codeAction", codeActionParams(kUri, 1)) +
                      openDocument("file:///early.cpp", "x\n") + initialize() +
                      notification("initialized", Json::object()) + openDocument();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    input += rows[i].input +
             request("after " + std::to_string(i), "textDocument/codeAction", codeActionParams(kUri, 1));
  }
  input += request("down", "shutdown") +
           request("late", "textDocument/codeAction", codeActionParams(kUri, 1)) +
           notification("exit", nullptr);
  const auto messages = answers(serve(input));
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;

  ASSERT_GE(messages.size(), 2u);
  EXPECT_EQ(messages[0]["id"], "early");
  EXPECT_EQ(messages[0]["error"]["code"], -32002);
  EXPECT_EQ(messages[1]["id"], 1);
  EXPECT_EQ(messages[1]["result"]["serverInfo"]["name"], "studio");
  std::size_t at = 2;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(rows[i].what);
    for (const auto& [id, code] : rows[i].errors) {
      ASSERT_LT(at, messages.size());
      EXPECT_EQ(messages[at]["id"], id) << messages[at].dump();
      EXPECT_EQ(messages[at]["error"]["code"], code) << messages[at].dump();
      ++at;
    }
    ASSERT_LT(at, messages.size());
    EXPECT_EQ(messages[at]["id"], "after " + std::to_string(i)) << messages[at].dump();
    EXPECT_EQ(messages[at]["result"][0]["title"], "Document method (Scrivlet)") << messages[at].dump();
    ++at;
  }
  ASSERT_EQ(messages.size(), at + 2);
  EXPECT_EQ(messages[at]["id"], "down");
  EXPECT_TRUE(messages[at].contains("result"));
  EXPECT_EQ(messages[at + 1]["id"], "late");
  EXPECT_EQ(messages[at + 1]["error"]["code"], -32600);
  // Listing actions ran nothing: the trace has no line of the command Scrivlet.
  EXPECT_EQ(traceFile().find("Scrivlet()"), std::string::npos);
}

// The person picks the action: the header comes as an edit of the buffer's own lines, the
// document as the IDE holds it is what `studio document` writes.
// The server's version is the product's, the one `studio --version` says (the DLL's version
// block writes it its own way, 1.01, for the IDE).
TEST_F(LanguageServerTest, TheServerIsStudioOfTheProductsVersion) {
  const auto messages = answers(serve(initialize() + request(2, "shutdown") + notification("exit", nullptr)));
  ASSERT_EQ(messages.size(), 2u);
  const auto version = studio({"--version"});
  ASSERT_EQ(version.status, 0);
  const std::string lead = "studio (Scrivlet) ";
  ASSERT_EQ(version.out.rfind(lead, 0), 0u) << version.out;
  const auto end = version.out.find_first_of(" \n", lead.size());
  EXPECT_EQ(messages[0]["result"]["serverInfo"]["version"], version.out.substr(lead.size(), end - lead.size()));
  EXPECT_EQ(messages[0]["result"]["serverInfo"]["name"], "studio");
}

TEST_F(LanguageServerTest, DocumentsTheMethodAsStudioDocumentDoes) {
  const std::string text = "int a;\r\n\tbool func(int nF, int nS);\r\n}";
  const auto messages =
      answers(serve(initialize() + openDocument(kUri, text) +
                    request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 1})) +
                    request(3, "shutdown") + notification("exit", nullptr)));
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(messages.size(), 4u);
  const auto& edit = messages[1];
  EXPECT_EQ(edit["method"], "workspace/applyEdit");
  const auto& change = edit["params"]["edit"]["changes"][kUri][0];
  EXPECT_EQ(change["range"],
            Json::parse(R"({"start":{"line":1,"character":0},"end":{"line":1,"character":0}})"));
  std::string documented = text;
  documented.insert(8, change["newText"].get<std::string>());
  const auto file = write("a.cpp", text);
  const auto reference = runStudio({"--drive-c", (folder.path() / "reference").string(), "-q", "document",
                                    file.string(), "--line", "2", "--stdout"});
  EXPECT_EQ(reference.out, documented);
  EXPECT_EQ(messages[2], Json::parse(R"({"jsonrpc":"2.0","id":2,"result":null})"));
}

// Incremental changes in UTF-16 units move the method: the action follows the text.
TEST_F(LanguageServerTest, FollowsIncrementalChanges) {
  const std::string text = "// \xF0\x9F\x98\x80\nint a;\n";
  const Json change = {
      {"textDocument", {{"uri", kUri}, {"version", 2}}},
      {"contentChanges",
       {{{"range", {{"start", {{"line", 0}, {"character", 5}}}, {"end", {{"line", 1}, {"character", 3}}}}},
         {"text", std::string("\n") + kSpecLine + "\n"}}}}};
  const auto messages =
      answers(serve(initialize() + openDocument(kUri, text) + notification("textDocument/didChange", change) +
                    request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 1})) +
                    request(3, "shutdown") + notification("exit", nullptr)));
  ASSERT_EQ(messages.size(), 4u);
  const auto& typed = messages[1]["params"]["edit"]["changes"][kUri][0];
  EXPECT_EQ(typed["range"]["start"]["line"], 1);
  EXPECT_EQ(typed["newText"].get<std::string>().rfind("// Method Description: \n/*\nParameter: nF", 0), 0u)
      << typed.dump();
}

// A change without a range is the whole new text, and a change after it applies to it.
TEST_F(LanguageServerTest, TakesAWholeNewText) {
  const Json whole = {{"textDocument", {{"uri", kUri}, {"version", 2}}},
                      {"contentChanges",
                       {{{"text", std::string("x\r") + kSpecLine + "\n"}},
                        {{"range", {{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", 0}, {"character", 1}}}}},
                         {"text", "int b;"}}}}};
  const auto messages =
      answers(serve(initialize() + openDocument(kUri, "int a;\n") + notification("textDocument/didChange", whole) +
                    request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 1})) +
                    request(3, "shutdown") + notification("exit", nullptr)));
  ASSERT_EQ(messages.size(), 4u);
  const auto& typed = messages[1]["params"]["edit"]["changes"][kUri][0];
  EXPECT_EQ(typed["range"]["start"], Json::parse(R"({"line":1,"character":0})")) << typed.dump();
  EXPECT_EQ(typed["newText"].get<std::string>().rfind("// Method Description: \n/*\nParameter: nF", 0), 0u)
      << typed.dump();
}

// What the add-in says reaches the editor: its message box, its failure with number and
// text, and why nothing was typed.
TEST_F(LanguageServerTest, ShowsTheAddinsMessagesAndFailures) {
  std::filesystem::create_directories(driveC() / "AddInLog.txt");  // the trace cannot be written
  const auto failing =
      answers(serve(initialize() + openDocument() +
                    request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 1})) +
                    request(3, "shutdown") + notification("exit", nullptr)));
  ASSERT_EQ(failing.size(), 5u);
  EXPECT_EQ(failing[0]["method"], "window/showMessage");
  EXPECT_EQ(failing[0]["params"]["message"].get<std::string>().rfind("Scrivlet: ", 0), 0u)
      << failing[0].dump();
  EXPECT_EQ(failing[2]["id"], 2);
  EXPECT_EQ(failing[2]["error"], Json::parse(R"({"code":-32803,
      "message":"command Scrivlet failed: error 70 from Scrivlet: Permission denied",
      "data":{"number":70,"source":"Scrivlet","description":"Permission denied"}})"));
  // The shutdown's save cannot trace either: the user is told, and the shutdown fails.
  EXPECT_EQ(failing[3]["params"]["message"].get<std::string>().rfind("Scrivlet: The tags were not saved to ", 0), 0u)
      << failing[3].dump();
  EXPECT_EQ(failing[4]["id"], 3);
  EXPECT_EQ(failing[4]["error"]["data"]["number"], 70) << failing[4].dump();

  std::filesystem::remove(driveC() / "AddInLog.txt");
  const auto untyped =
      answers(serve(initialize() + openDocument(kUri, "int a;\n") +
                    request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 0})) +
                    request(3, "shutdown") + notification("exit", nullptr)));
  ASSERT_EQ(untyped.size(), 4u);
  EXPECT_EQ(untyped[1], Json::parse(R"({"jsonrpc":"2.0","method":"window/showMessage","params":{"type":2,
      "message":"no header typed at line 1: no ')' within the 27 lines from here: String is not a method, ignore request"}})"));
  EXPECT_EQ(untyped[2]["result"], nullptr);

  const auto refused = answers(
      serve(initialize() + request(3, "shutdown") + notification("exit", nullptr), {"--cookie", "40000"}));
  ASSERT_EQ(refused.size(), 3u);
  EXPECT_EQ(refused[0]["params"]["message"], "OnConnection failed: error 6 from Scrivlet: Overflow");
  EXPECT_EQ(refused[0]["params"]["type"], 1);
}

// A message within the bound that memory cannot hold is answered as an error, and the session
// goes on: the tags typed before it are saved at the shutdown.
TEST_F(LanguageServerTest, AMessageThatMemoryCannotHoldIsAnsweredAndTheSessionGoesOn) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit";
#endif
  const std::string text(60u << 20, 'x');
  ChildLimits limits;
  limits.memoryLimit = 100u << 20;
  const auto messages = answers(serve(
      initialize() + request(2, "workspace/executeCommand", command("scrivlet.customize", {{{"Param", "@p"}}})) +
          openDocument("file:///big.cpp", text) + request(3, "textDocument/codeAction", codeActionParams("file:///big.cpp", 0)) +
          request(4, "shutdown") + notification("exit", nullptr),
      {}, limits));
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(messages.size(), 5u);
  EXPECT_EQ(messages[1]["id"], 2);
  EXPECT_EQ(messages[2]["id"], nullptr);
  EXPECT_NE(messages[2]["error"]["message"].get<std::string>().find("out of memory"), std::string::npos)
      << messages[2].dump();
  EXPECT_EQ(messages[3]["error"]["code"], -32602) << "the big document was not opened: " << messages[3].dump();
  EXPECT_EQ(messages[4], Json::parse(R"({"jsonrpc":"2.0","id":4,"result":null})"));
  const auto tags = readBytes(ideFolder() / "ScrivletINI.xml");
  EXPECT_NE(tags.find("Val=\"@p\""), std::string::npos) << tags;
}

// The tags typed through scrivlet.customize are saved when the add-in is let go: at the
// shutdown, or at the disconnection when the editor went away without one, which the
// server's status then tells.
TEST_F(LanguageServerTest, KeepsTheTagsTypedWhateverTheEditorsEnd) {
  const auto tagFile = ideFolder() / "ScrivletINI.xml";
  const auto customize = [](const std::string& value) {
    return request(2, "workspace/executeCommand", command("scrivlet.customize", {{{"Param", value}}}));
  };
  const auto preview = request(3, "workspace/executeCommand", command("scrivlet.preview", Json::array()));
  const std::string typed = "/*\r\n@p nF \r\n\r\n@p nS \r\n\r\n*/\r\nbool func(int nF, int nS);\r\n";

  auto messages = answers(serve(initialize() + customize("@p") + preview));  // then standard input ends
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1]["result"], typed);
  EXPECT_EQ(messages[2]["result"], typed);
  EXPECT_NE(readBytes(tagFile).find("Val=\"@p\""), std::string::npos) << readBytes(tagFile);

  messages = answers(serve(initialize() + preview + notification("exit", nullptr)));
  EXPECT_EQ(run.status, 1);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1]["result"], typed);

  messages =
      answers(serve(initialize() + customize("") + request(4, "shutdown") + notification("exit", nullptr)));
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(readBytes(tagFile).find("@p"), std::string::npos) << readBytes(tagFile);
}

}  // namespace
}  // namespace scrivlet::testing

namespace scrivlet::testing {
namespace {

// initializationOptions.parser picks the reader of the declaration, as --parser does.
TEST_F(LanguageServerTest, TheParserInInitializationOptionsIsTheRunsReader) {
  const std::string text = "int f(const char* p);\r\n";
  const struct {
    const char* parser;
    const char* line;
  } rows[] = {{"exact", "Parameter: p - N.A. "}, {"heuristic", "Parameter: char* - N.A. "}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.parser);
    const auto init = request(1, "initialize",
                              {{"capabilities", Json::object()}, {"initializationOptions", {{"parser", row.parser}}}});
    const auto messages =
        answers(serve(init + openDocument(kUri, text) +
                      request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 0})) +
                      request(3, "shutdown") + notification("exit", nullptr)));
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(messages.size(), 4u);
    const auto typed = messages[1]["params"]["edit"]["changes"][kUri][0]["newText"].get<std::string>();
    EXPECT_NE(typed.find(row.line), std::string::npos) << typed;
    const auto file = write("a.cpp", text);
    const auto reference = runStudio({"--drive-c", (folder.path() / row.parser).string(), "-q", "--parser",
                                      row.parser, "document", file.string(), "--line", "1", "--stdout"});
    EXPECT_EQ(reference.out, typed + text);
  }
  const auto refused = answers(serve(request(1, "initialize", {{"capabilities", Json::object()},
                                                               {"initializationOptions", {{"parser", "fast"}}}})));
  ASSERT_FALSE(refused.empty());
  EXPECT_EQ(refused[0]["error"]["code"], -32602) << refused[0].dump();
}

}  // namespace
}  // namespace scrivlet::testing

namespace scrivlet::testing {
namespace {

// What the client declares decides the edit's form: versioned where it takes
// documentChanges, the header as the command's answer (and a message) where it declares
// that it applies no edit, plain changes otherwise. A buffer without a line break gets the
// header in LF; the preview comes in the breaks of the client's buffers.
TEST_F(LanguageServerTest, TheEditTakesTheFormTheClientDeclares) {
  const Json versioned = {{"workspace", {{"applyEdit", true}, {"workspaceEdit", {{"documentChanges", true}}}}}};
  const Json noEdits = {{"workspace", {{"applyEdit", false}}}};
  const Json change = {{"textDocument", {{"uri", kUri}, {"version", 7}}},
                       {"contentChanges", Json::array({{{"text", "int a;\nbool func(int nF, int nS);\n"}}})}};
  const struct {
    const char* what;
    Json capabilities;
    std::string text;
    bool changed;  // a didChange to version 7 before the command
    const char* form;
    std::string header;
  } rows[] = {
      {"versioned (the change makes it LF)", versioned, "int a;\r\nbool func(int nF, int nS);\r\n", true,
       "documentChanges", "\n"},
      {"no edits, an LF buffer", noEdits, "int a;\nbool func(int nF, int nS);\n", false, "answer", "\n"},
      {"no break in the buffer", Json::object(), "bool func(int nF, int nS);", false, "changes", "\n"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const auto line = row.text.rfind("bool", 0) == 0 ? 0 : 1;
    const auto messages = answers(serve(
        request(1, "initialize", {{"capabilities", row.capabilities}}) + openDocument(kUri, row.text) +
        (row.changed ? notification("textDocument/didChange", change) : "") +
        request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, line})) +
        request(3, "workspace/executeCommand", command("scrivlet.preview", Json::array())) +
        request(4, "shutdown") + notification("exit", nullptr)));
    EXPECT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(messages.size(), 5u);
    Json typed;
    const std::string form = row.form;
    if (form == "answer") {
      EXPECT_EQ(messages[1]["method"], "window/showMessage");
      EXPECT_NE(messages[1]["params"]["message"].get<std::string>().find("the command's answer"), std::string::npos);
      EXPECT_EQ(messages[2]["result"]["uri"], kUri);
      typed = messages[2]["result"]["edits"][0];
    } else {
      ASSERT_EQ(messages[1]["method"], "workspace/applyEdit");
      const auto& edit = messages[1]["params"]["edit"];
      EXPECT_EQ(edit.contains("documentChanges"), form == "documentChanges") << edit.dump();
      if (form == "documentChanges") {
        EXPECT_EQ(edit["documentChanges"][0]["textDocument"], Json({{"uri", kUri}, {"version", 7}}));
        typed = edit["documentChanges"][0]["edits"][0];
      } else {
        typed = edit["changes"][kUri][0];
      }
      EXPECT_EQ(messages[2]["result"], nullptr);
    }
    const auto newText = typed["newText"].get<std::string>();
    EXPECT_EQ(newText.rfind("// Method Description: " + row.header, 0), 0u) << newText;
    EXPECT_EQ(newText.find(row.header == "\n" ? "\r" : "\n\n"), std::string::npos) << newText;
    EXPECT_EQ(typed["range"]["start"], Json({{"line", line}, {"character", 0}}));
    // The preview's breaks: the buffer's first, CR LF or LF; the IDE's CR LF where it has none.
    const auto preview = messages[3]["result"].get<std::string>();
    const bool crlf = row.text.find("\r\n") != std::string::npos || row.text.find('\n') == std::string::npos;
    EXPECT_EQ(preview.find("\r\n") != std::string::npos, crlf) << preview;
    EXPECT_NE(preview.find("*/"), std::string::npos) << preview;
  }
}

}  // namespace
}  // namespace scrivlet::testing

namespace scrivlet::testing {
namespace {

// The Output window's lines reach the editor once, in its log at log level, and not on
// standard error as well, which editors file as errors.
TEST_F(LanguageServerTest, TheOutputWindowGoesToTheLogOnly) {
  const auto messages =
      serve(initialize() + openDocument() +
            request(2, "workspace/executeCommand", command("scrivlet.document", {kUri, 1})) +
            request(3, "shutdown") + notification("exit", nullptr));
  EXPECT_EQ(run.status, 0);
  std::size_t logged = 0;
  for (const auto& message : messages) {
    if (message.value("method", "") != "window/logMessage") continue;
    ++logged;
    EXPECT_EQ(message["params"]["type"], 4) << message.dump();
  }
  EXPECT_GT(logged, 10u);
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace scrivlet::testing

namespace scrivlet::testing {
namespace {

// The action is offered where the add-in may type a header, not on a line that opens with
// "//" behind blanks, which either reader takes for a comment; a blank line above a method
// and a tab before "//" are documented (the add-in joins the lines below), so offered.
TEST_F(LanguageServerTest, NoActionOnACommentLine) {
  const struct {
    const char* line;
    bool offered;
  } rows[] = {{"// c", false}, {"   // c", false}, {"", true}, {"\t// c", true}, {"int g(int y);", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.line);
    const std::string text = std::string("int a;\n") + row.line + "\nint f(int x);\n";
    const auto messages = answers(serve(initialize() + openDocument(kUri, text) +
                                        request(2, "textDocument/codeAction", codeActionParams(kUri, 1)) +
                                        request(3, "shutdown") + notification("exit", nullptr)));
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[1]["result"].size(), row.offered ? 1u : 0u) << messages[1].dump();
    for (const auto parser : {"heuristic", "exact"}) {
      const auto file = write("a.cpp", text);
      const auto typed = runStudio({"--drive-c", (folder.path() / parser).string(), "-q", "--parser", parser,
                                    "document", file.string(), "--line", "2", "--stdout"});
      EXPECT_EQ(typed.status, row.offered ? 0 : 3) << parser;
    }
  }
}

// The action is offered exactly on the lines where `studio document` types a header, under
// each reader: the server reads the lines as the command would, running nothing of it.
class CodeActionLinesTest : public LanguageServerTest {
 protected:
  // For each line of `text`, whether the server offers the action and whether the command
  // types, under `parser`.
  void expectOfferedWhereTyped(const std::string& text, std::size_t lines, const std::string& parser) {
    std::string input = initialize() + openDocument(kUri, text);
    for (std::size_t line = 0; line < lines; ++line) {
      input += request(static_cast<int>(line) + 2, "textDocument/codeAction",
                       codeActionParams(kUri, static_cast<int>(line)));
    }
    const auto messages = answers(serve(input + request(0, "shutdown") + notification("exit", nullptr),
                                        {"--parser", parser}));
    ASSERT_EQ(messages.size(), lines + 2);
    const auto file = write("a.cpp", text);
    for (std::size_t line = 0; line < lines; ++line) {
      SCOPED_TRACE(parser + " line " + std::to_string(line + 1));
      const auto typed = runStudio({"--drive-c", (folder.path() / parser).string(), "-q", "--parser", parser,
                                    "document", file.string(), "--line", std::to_string(line + 1), "--stdout"});
      ASSERT_TRUE(typed.status == 0 || typed.status == 3) << typed.err;
      EXPECT_EQ(messages[line + 1]["result"].size(), typed.status == 0 ? 1u : 0u) << messages[line + 1].dump();
    }
  }
};

TEST_F(CodeActionLinesTest, OfferedWhereTheCommandTypes) {
  // Each text's line 2 is the one asked about, and every other line too.
  const char* const texts[] = {
      "int a;\n// c\nint f(int x);\n",
      "int a;\n   // c\nint f(int x);\n",
      "int a;\n\nint f(int x);\n",           // a blank line above a method: joined to it
      "int a;\n\t// c\nint f(int x);\n",
      "#include <stdio.h>\n#include \"a.h\"\nint f(int x);\n",
      "int a;\n\n\n\n\nint a;\n\n",       // blank lines far from any method
      "void g() {\n  x = f(1);\n  return g(2);\n}\n",
      "template <class T>\nT max(T a, T b);\n",
      "template <class T,\n          class U>\ninline\nvoid\nf(T a);\n",  // read from its template line
      "int f(a, b)\nint a;\nint b;\n{\n  return a;\n}\n",  // K&R
      "void f(int);\nvoid g(int,\n       int b);\n{\n",
      "int a;\nint f(int x,\n\n\n      int y);",      // no break at the end
  };
  for (const auto* text : texts) {
    SCOPED_TRACE(text);
    const auto lines = static_cast<std::size_t>(std::count(text, text + std::strlen(text), '\n')) + 1;
    for (const std::string parser : {"heuristic", "exact"}) expectOfferedWhereTyped(text, lines, parser);
  }
}

// A real header of this machine, line by line from its top: its licence comment, its
// #include and #define lines, typedefs, a struct and the first of its declarations.
TEST_F(CodeActionLinesTest, OfferedWhereTheCommandTypesInARealHeader) {
  const std::filesystem::path header = "/usr/include/zlib.h";
  if (!std::filesystem::exists(header)) GTEST_SKIP() << header << " is not installed";
  std::ifstream in(header, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const std::string parser : {"heuristic", "exact"}) expectOfferedWhereTyped(text, 400, parser);
}

}  // namespace
}  // namespace scrivlet::testing
