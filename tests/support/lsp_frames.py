"""An editor's side of the language server's framing, for the test and benchmark scripts
(the C++ tests have lsp_frames.h): messages framed as an editor sends them, and a server's
output read back, each frame exactly as the server writes it (one header line
"Content-Length: N" ended by CR LF, an empty line, N bytes of UTF-8 JSON).
  framed({"jsonrpc": "2.0", "method": "exit"})
      == b'Content-Length: 33\\r\\n\\r\\n{"jsonrpc":"2.0","method":"exit"}'
  request(1, "shutdown") + notification("exit")    an editor's last two messages
  answer(1, {"applied": True})                      its answer to the server's request 1
  messages_of(out)        the messages of a server's whole output, in order
  read_message(stream)    the next message on a binary stream; None at its end
Text beyond ASCII goes as UTF-8, not as escapes, so that a session tries the server's
reading of it."""
import io
import json

_PREFIX = b"Content-Length: "


def framed(message):
    body = json.dumps(message, ensure_ascii=False, separators=(",", ":")).encode()
    return _PREFIX + b"%d\r\n\r\n" % len(body) + body


def request(id, method, params=None):
    message = {"jsonrpc": "2.0", "id": id, "method": method}
    if params is not None:
        message["params"] = params
    return framed(message)


def notification(method, params=None):
    message = {"jsonrpc": "2.0", "method": method}
    if params is not None:
        message["params"] = params
    return framed(message)


def answer(id, result):
    return framed({"jsonrpc": "2.0", "id": id, "result": result})


def read_message(stream):
    """Raises ValueError where the output is not framed so, or ends inside a frame."""
    head = stream.readline()
    if not head:
        return None
    if not head.startswith(_PREFIX) or not head.endswith(b"\r\n") or not head[len(_PREFIX):-2].isdigit():
        raise ValueError("not a header line: %r" % head)
    if stream.readline() != b"\r\n":
        raise ValueError("no empty line after %r" % head)
    length = int(head[len(_PREFIX):-2])
    body = stream.read(length)
    if len(body) != length:
        raise ValueError("cut short: %d of %d bytes" % (len(body), length))
    return json.loads(body)


def messages_of(out):
    stream = io.BytesIO(out)
    return list(iter(lambda: read_message(stream), None))
