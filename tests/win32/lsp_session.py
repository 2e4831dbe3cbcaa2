#!/usr/bin/env python3
"""One editor's session with `studio lsp`, recorded: what the editor sends, framed, in the
order an editor sends it (its answer to each workspace/applyEdit included, and the changes
it then makes to the buffer), with a few bad messages among them. And the checks on what
the server answered, so that two hosts that are wrong alike do not pass.
  lsp_session.py record CLAMP_CPP > session.lsp
  lsp_session.py check CLAMP_CPP < server.out
  lsp_session.py record-bare > session.lsp      (initialize, shutdown, exit)
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from lsp_frames import answer, messages_of, notification, request  # noqa: E402

URI_A = "file:///work/clamp.cpp"
URI_B = "file:///work/zoom.h"
# CR LF breaks, a tab, text beyond ASCII before the method on its line's neighbour.
ZOOM = "// Vue \u00e9largie \U0001F50D\r\n\tvoid Zoom(double dFactor, const char* pszWhy);\r\n"


def code_action(id, uri, line):
    at = {"line": line, "character": 0}
    return request(id, "textDocument/codeAction",
                   {"textDocument": {"uri": uri}, "range": {"start": at, "end": at}, "context": {"diagnostics": []}})


def execute(id, command, arguments):
    return request(id, "workspace/executeCommand", {"command": command, "arguments": arguments})


def record(clamp):
    return b"".join([
        request(1, "initialize", {"processId": None, "rootUri": "file:///work",
                                  "capabilities": {"general": {"positionEncodings": ["utf-16"]}}}),
        notification("initialized", {}),
        notification("textDocument/didOpen", {"textDocument": {"uri": URI_A, "languageId": "cpp", "version": 1,
                                                               "text": clamp}}),
        code_action(2, URI_A, 5),
        execute(3, "scrivlet.document", [URI_A, 5]),
        answer(1, {"applied": True}),
        b"Content-Length: 3\r\n\r\n{x}",
        request(4, "textDocument/hover", {"textDocument": {"uri": URI_A}, "position": {"line": 0, "character": 0}}),
        execute(5, "scrivlet.customize", [{"Param": "@param", "RetVal": "@return"}]),
        notification("textDocument/didOpen", {"textDocument": {"uri": URI_B, "languageId": "cpp", "version": 1,
                                                               "text": ZOOM}}),
        notification("textDocument/didChange", {
            "textDocument": {"uri": URI_B, "version": 2},
            "contentChanges": [{"range": {"start": {"line": 0, "character": 15},
                                          "end": {"line": 0, "character": 17}}, "text": "!"}]}),
        code_action(6, URI_B, 1),
        execute(7, "scrivlet.document", [URI_B, 1]),
        answer(2, {"applied": True}),
        execute(8, "scrivlet.preview", []),
        execute(9, "scrivlet.document", [URI_B, 0]),
        request(10, "shutdown"),
        notification("exit"),
    ])


def check(clamp, out):
    messages = messages_of(out)
    answers = [m for m in messages if m.get("method") != "window/logMessage"]
    by_id = {m["id"]: m for m in answers if "method" not in m}
    edits = [m for m in answers if m.get("method") == "workspace/applyEdit"]
    shown = [m["params"]["message"] for m in answers if m.get("method") == "window/showMessage"]
    assert by_id[1]["result"]["capabilities"]["positionEncoding"] == "utf-16", by_id[1]
    assert by_id[2]["result"][0]["command"]["arguments"] == [URI_A, 5], by_id[2]
    assert by_id[4]["error"]["code"] == -32601, by_id[4]
    assert any(m.get("id") is None and m.get("error", {}).get("code") == -32700 for m in answers), answers
    assert [e["id"] for e in edits] == [1, 2], edits
    first = edits[0]["params"]["edit"]["changes"][URI_A][0]
    assert first["range"]["start"] == {"line": 5, "character": 0}, first
    assert "Parameter: nHigh - N.A. \n" in first["newText"], first
    second = edits[1]["params"]["edit"]["changes"][URI_B][0]
    assert second["range"]["start"] == {"line": 1, "character": 0}, second
    assert second["newText"].startswith("\t// Method Description: \r\n\t/*\r\n\t@param dFactor"), second
    assert "\t@return void - N.A.\r\n" in second["newText"], second
    assert "@param nF" in by_id[5]["result"] and by_id[8]["result"] == by_id[5]["result"], by_id[8]
    assert shown == ["no header typed at line 1: the line starts with a comment: String is not a method, ignore request"], shown
    assert by_id[10]["result"] is None
    assert sum(1 for m in messages if m.get("method") == "window/logMessage") > 20


if __name__ == "__main__":
    if sys.argv[1] == "record-bare":
        sys.stdout.buffer.write(request(1, "initialize", {"capabilities": {}}) + request(2, "shutdown") +
                                notification("exit"))
        sys.exit(0)
    mode, clamp_path = sys.argv[1:3]
    clamp = open(clamp_path, encoding="utf-8", newline="").read()
    if mode == "record":
        sys.stdout.buffer.write(record(clamp))
    else:
        check(clamp, sys.stdin.buffer.read())
