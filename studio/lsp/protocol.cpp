#include "studio/lsp/protocol.h"

#include <cstdint>
#include <initializer_list>
#include <utility>

namespace scrivlet::studio::lsp {
namespace {

constexpr int kSyncIncremental = 2;

const Json& member(const Json& object, const char* name) {
  if (!object.is_object()) throw invalidParams(std::string("an object with '") + name + "' is missing");
  const auto found = object.find(name);
  if (found == object.end()) throw invalidParams(std::string("'") + name + "' is missing");
  return *found;
}

// The same, to take its value: `object` is checked as above first.
Json& member(Json& object, const char* name) {
  member(static_cast<const Json&>(object), name);
  return object[name];
}

// A string member's value, moved out of the message.
std::string takeText(Json& object, const char* name) {
  auto& value = member(object, name);
  textOf(value, name);
  return std::move(value.get_ref<std::string&>());
}

Position positionFrom(const Json& position) {
  return {integerOf(member(position, "line"), "line"), integerOf(member(position, "character"), "character")};
}

Json jsonOf(Position position) { return {{"line", position.line}, {"character", position.character}}; }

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

// The encoding the client offers that suits a UTF-8 buffer best; UTF-16 when it offers none.
void chooseEncoding(const Json& params, InitializeParams& read) {
  const auto offered = declared(params, {"general", "positionEncodings"});
  if (!offered.is_array()) return;
  const auto offers = [&offered](const char* encoding) {
    for (const auto& item : offered) {
      if (item == encoding) return true;
    }
    return false;
  };
  if (offers("utf-8")) {
    read.encoding = PositionEncoding::Utf8;
    read.encodingName = "utf-8";
  } else if (offers("utf-32")) {
    read.encoding = PositionEncoding::Utf32;
    read.encodingName = "utf-32";
  }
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

}  // namespace

RpcError invalidParams(const std::string& what) { return {kInvalidParams, what}; }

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

InitializeParams readInitializeParams(const Json& params) {
  InitializeParams read;
  chooseEncoding(params, read);
  // A client that declares applyEdit false gets the header as the answer.
  read.applyEdit = declared(params, {"workspace", "applyEdit"}) != false;
  read.documentChanges = declared(params, {"workspace", "workspaceEdit", "documentChanges"}) == true;
  if (params.is_object() && params.contains("initializationOptions") && params["initializationOptions"].is_object() &&
      params["initializationOptions"].contains("parser")) {
    const auto& parser = params["initializationOptions"]["parser"];
    if (!parser.is_string() || (parser != "exact" && parser != "heuristic")) {
      throw invalidParams("initializationOptions.parser: not \"exact\" or \"heuristic\"");
    }
    read.parser = parser.get<std::string>();
  }
  return read;
}

Json jsonOf(const InitializeResult& result) {
  return {{"capabilities",
           {{"positionEncoding", result.encodingName},
            {"textDocumentSync", {{"openClose", true}, {"change", kSyncIncremental}}},
            {"codeActionProvider", {{"codeActionKinds", {kActionKind}}}},
            {"executeCommandProvider", {{"commands", result.commands}}}}},
          {"serverInfo", {{"name", "studio"}, {"version", result.version}}}};
}

TextDocumentItem readDidOpenParams(Json& params) {
  auto& document = member(params, "textDocument");
  const auto& uri = textOf(member(document, "uri"), "uri");
  return {uri, document.value("version", Json()), takeText(document, "text")};
}

DidChangeParams readDidChangeParams(Json& params) {
  const auto& document = member(params, "textDocument");
  DidChangeParams read{textOf(member(document, "uri"), "uri"), document.value("version", Json()), {}};
  auto& changes = member(params, "contentChanges");
  if (!changes.is_array()) throw invalidParams("contentChanges must be an array");
  for (const auto& change : changes) textOf(member(change, "text"), "text");
  read.changes.reserve(changes.size());
  for (auto& change : changes) {
    std::optional<Range> range;
    if (change.contains("range")) {
      const auto& given = member(change, "range");
      range = Range{positionFrom(member(given, "start")), positionFrom(member(given, "end"))};
    }
    read.changes.push_back({range, takeText(change, "text")});
  }
  return read;
}

std::string readDidCloseUri(const Json& params) {
  return textOf(member(member(params, "textDocument"), "uri"), "uri");
}

CodeActionParams readCodeActionParams(const Json& params) {
  return {textOf(member(member(params, "textDocument"), "uri"), "uri"),
          member(member(member(params, "range"), "start"), "line"), kindWanted(params)};
}

Json codeActionOffered(const std::string& title, const std::string& command, const std::string& uri,
                       std::int64_t line) {
  return Json::array({{{"title", title},
                       {"kind", kActionKind},
                       {"command", {{"title", title}, {"command", command}, {"arguments", {uri, line}}}}}});
}

ExecuteCommandParams readExecuteCommandParams(const Json& params) {
  ExecuteCommandParams read{textOf(member(params, "command"), "command"), params.value("arguments", Json::array())};
  if (!read.arguments.is_array()) throw invalidParams("arguments must be an array");
  return read;
}

DocumentArguments readDocumentArguments(const Json& arguments) {
  if (arguments.size() != 2) throw invalidParams(std::string(kDocumentCommand) + " takes [uri, line]");
  return {textOf(arguments[0], "uri"), arguments[1]};
}

std::vector<std::pair<std::string, std::string>> readCustomizeArguments(const Json& arguments) {
  if (arguments.size() != 1 || !arguments[0].is_object()) {
    throw invalidParams(std::string(kCustomizeCommand) + " takes [{tag name: value, ...}]");
  }
  std::vector<std::pair<std::string, std::string>> settings;
  for (const auto& [name, value] : arguments[0].items()) settings.emplace_back(name, textOf(value, "a tag's value"));
  return settings;
}

void readPreviewArguments(const Json& arguments) {
  if (!arguments.empty()) throw invalidParams(std::string(kPreviewCommand) + " takes no arguments");
}

Json jsonOf(const TextEdit& edit) {
  return {{"range", {{"start", jsonOf(edit.range.start)}, {"end", jsonOf(edit.range.end)}}}, {"newText", edit.newText}};
}

Json workspaceEditOf(const std::string& uri, const Json& version, const TextEdit& edit, bool documentChanges) {
  if (documentChanges) {
    return {{"documentChanges",
             Json::array({{{"textDocument", {{"uri", uri}, {"version", version}}}, {"edits", Json::array({jsonOf(edit)})}}})}};
  }
  return {{"changes", {{uri, Json::array({jsonOf(edit)})}}}};
}

Json applyEditParams(const std::string& label, Json workspaceEdit) {
  return {{"label", label}, {"edit", std::move(workspaceEdit)}};
}

Json messageParams(int type, const std::string& message) { return {{"type", type}, {"message", message}}; }

}  // namespace scrivlet::studio::lsp
