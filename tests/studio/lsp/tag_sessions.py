#!/usr/bin/env python3
"""Tags that a person sets through the language server survive every way the editor ends,
and two sessions on one tag file keep each other's edits. Run for one host:
  tag_sessions.py signals WORK SERVER...     (SERVER: the command that starts the host,
  tag_sessions.py race WORK SERVER...         e.g. `studio -q --drive-c C` or
                                              `wine studio.exe -q --drive-c C`)
WORK is a folder made afresh; SERVER is given `lsp` or `customize ...` after it, with WORK/c as
drive C, or with the drive C that $WINE_DRIVE_C names (a Wine prefix's drive_c). `signals` kills the server with SIGHUP, SIGTERM and SIGINT after a
scrivlet.customize; `race` runs `customize` in a second process while the server lives.
SIGNALS_CAUGHT lists the signals the host can catch (all three natively; Wine ends a
Windows process at once on SIGHUP and SIGTERM), which must end it as shutdown and exit do.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import threading

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support"))
from lsp_frames import answer, notification, read_message, request  # noqa: E402

IDE_FOLDER = "Scrivlet tag sessions"
WINE_DRIVE_C = os.environ.get("WINE_DRIVE_C")
URI = "file:///work/clamp.cpp"
CLAMP = "int clamp(int nValue, int nLow, int nHigh);\n"


class Server:
    def __init__(self, command, cwd):
        self.process = subprocess.Popen(command + host_options(cwd) + ["lsp"], cwd=cwd, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.messages = []
        self.arrived = threading.Condition()
        threading.Thread(target=self._read, daemon=True).start()
        self.next_id = 1

    def _read(self):
        while True:
            message = read_message(self.process.stdout)
            with self.arrived:
                if message is None:
                    self.arrived.notify_all()
                    return
                self.messages.append(message)
                self.arrived.notify_all()

    def send(self, framed):
        self.process.stdin.write(framed)
        self.process.stdin.flush()

    def request(self, method, params):
        id = self.next_id
        self.next_id += 1
        self.send(request(id, method, params))
        with self.arrived:
            if not self.arrived.wait_for(lambda: self._answer(id) is not None or self.process.poll() is not None,
                                         timeout=120):
                fail("no answer to %s" % method)
        answer = self._answer(id)
        if answer is None or "error" in answer:
            fail("%s failed: %s" % (method, answer))
        return answer["result"]

    def _answer(self, id):
        for message in self.messages:
            if message.get("id") == id and "method" not in message:
                return message
        return None

    def edits(self):
        return [m for m in self.messages if m.get("method") == "workspace/applyEdit"]

    def start(self):
        self.request("initialize", {"processId": None, "capabilities": {}})
        self.send(notification("initialized", {}))

    def customize(self, values):
        return self.request("workspace/executeCommand", {"command": "scrivlet.customize", "arguments": [values]})

    def header(self):
        """The header typed above clamp, as the edit the server asks the editor to make."""
        before = len(self.edits())
        self.request("workspace/executeCommand", {"command": "scrivlet.document", "arguments": [URI, 0]})
        edits = self.edits()
        if len(edits) != before + 1:
            fail("no header typed")
        edit = edits[-1]
        self.send(answer(edit["id"], {"applied": True}))
        return edit["params"]["edit"]["changes"][URI][0]["newText"]

    def end(self):
        self.request("shutdown", None)
        self.send(notification("exit"))
        return self.process.wait(timeout=120)


def fail(why):
    print("FAIL: " + why)
    sys.exit(1)


def drive_c(work):
    return WINE_DRIVE_C or os.path.join(work, "c")


def ide_folder(work):
    """Each case's own IDE folder: its name under WORK."""
    return os.path.join(IDE_FOLDER, os.path.basename(work))


def host_options(work):
    options = ["-q", "--ide-path", "C:\\" + ide_folder(work).replace("/", "\\")]
    return options if WINE_DRIVE_C else options + ["--drive-c", drive_c(work)]


def tag_values(work):
    with open(os.path.join(drive_c(work), ide_folder(work), "ScrivletINI.xml"), encoding="utf-8") as file:
        text = file.read()
    return dict(re.findall(r'<Tag Name="([^"]*)" Val="([^"]*)"', text))


def trace(work):
    with open(os.path.join(drive_c(work), "AddInLog.txt"), encoding="cp1252") as file:
        return file.read().splitlines()


def signals(work, command):
    caught = os.environ.get("SIGNALS_CAUGHT", "HUP TERM INT").split()
    for name in ["HUP", "TERM", "INT"]:
        number = getattr(signal, "SIG" + name)
        folder = os.path.join(work, name)
        os.makedirs(folder)
        server = Server(command, folder)
        server.start()
        server.customize({"Param": "@param " + name})
        traced = len(trace(folder))
        server.process.send_signal(number)
        status = server.process.wait(timeout=120)
        if tag_values(folder).get("Param") != "@param " + name:
            fail("SIG%s: the tag set through the server was lost: %s" % (name, tag_values(folder)))
        after = [line for line in trace(folder)[traced:]]
        if name in caught:
            if status != 128 + number:
                fail("SIG%s: status %s, not %d" % (name, status, 128 + number))
            # The shutdown's save ran to its end before the server went.
            if not after or not after[0].startswith("Method: save()     Message: Start") or \
                    not after[-1].startswith("Method: getTagsAsXML()     Message: Children Number: 6"):
                fail("SIG%s: the shutdown did not save: %s" % (name, after))
        print("ok: SIG%s, status %s, Param kept" % (name, status))


def race(work, command):
    folder = os.path.join(work, "race")
    os.makedirs(folder)

    def customize_elsewhere(name, value):
        run = subprocess.run(command + host_options(folder) + ["customize", "--set", "%s=%s" % (name, value)],
                             cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if run.returncode != 0:
            fail("customize %s=%s: status %d %s" % (name, value, run.returncode, run.stderr))

    server = Server(command, folder)
    server.start()
    server.send(notification("textDocument/didOpen",
                             {"textDocument": {"uri": URI, "languageId": "cpp", "version": 1, "text": CLAMP}}))
    server.customize({"Param": "In: "})
    # Another process changes a tag while the server lives: the next header has it.
    customize_elsewhere("RetVal", "Gives: ")
    header = server.header()
    if not re.search(r"^In: +nValue", header, re.M) or not re.search(r"^Gives: +int", header, re.M):
        fail("the server did not take the tag file in: %r" % header)
    # Both sessions' edits are in the file, each written over what the other saved.
    customize_elsewhere("DocEnd", "*** end ***")
    server.customize({"General": "Does: "})
    customize_elsewhere("SeeAlso", "Also: ")
    status = server.end()
    if status != 0:
        fail("the server ended with status %s" % status)
    values = tag_values(folder)
    expected = {"General": "Does: ", "Param": "In: ", "RetVal": "Gives: ", "SeeAlso": "Also: ",
                "DocEnd": "*** end ***"}
    for name, value in expected.items():
        if values.get(name) != value:
            fail("%s is %r in the tag file, not %r: %s" % (name, values.get(name), value, values))
    print("ok: two sessions on one tag file kept each other's edits")


if __name__ == "__main__":
    mode, work, command = sys.argv[1], os.path.abspath(sys.argv[2]), sys.argv[3:]
    command = [os.path.abspath(part) if os.path.exists(part) else part for part in command]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    shutil.rmtree(os.path.join(drive_c(work), IDE_FOLDER), ignore_errors=True)
    try:
        {"signals": signals, "race": race}[mode](work, command)
    finally:
        if WINE_DRIVE_C:
            shutil.rmtree(os.path.join(WINE_DRIVE_C, IDE_FOLDER), ignore_errors=True)
