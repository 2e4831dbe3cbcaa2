#!/usr/bin/env python3
"""The input of a language server session as an editor sends it, for scripts/bench-wine:
initialize, a class of SIZE bytes opened (a method on line 5,000 or in the middle), KEYS
keystrokes (didChange of one character: 200 typed into a line in the middle of the
document and taken away again, one at a time, over and over), ACTIONS times the person's
pick of the action on the method (and the editor's answer to its edit, not applied: each
types the same header again), shutdown and exit.
  lsp_session_input.py SIZE KEYS ACTIONS > session.in"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'tests', 'support'))
from lsp_frames import answer, notification, request  # noqa: E402


def main():
    size, keys, actions = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])
    lines = ['class Big {\n', ' public:\n']
    total = sum(map(len, lines))
    method = None
    while total < size:
        if method is None and (total >= size // 2 or len(lines) == 5000):
            method = len(lines)
            lines.append('  bool func(int nF, int nS);\n')
        else:
            lines.append('  int member%d;\n' % len(lines))
        total += len(lines[-1])
    lines.append('};\n')
    uri = 'file:///bench/big.cpp'
    middle = len(lines) // 2
    out = sys.stdout.buffer
    out.write(request(1, 'initialize', {'capabilities': {}}))
    out.write(notification('textDocument/didOpen', {
        'textDocument': {'uri': uri, 'languageId': 'cpp', 'version': 1, 'text': ''.join(lines)}}))
    typed = 200
    for key in range(keys):
        step = key % (2 * typed)
        at = 2 + step if step < typed else 2 + 2 * typed - step - 1
        end = at if step < typed else at + 1
        out.write(notification('textDocument/didChange', {
            'textDocument': {'uri': uri, 'version': key + 2},
            'contentChanges': [{'range': {'start': {'line': middle, 'character': at},
                                          'end': {'line': middle, 'character': end}},
                                'text': 'x' if step < typed else ''}]}))
    for action in range(actions):
        out.write(request('pick', 'workspace/executeCommand', {
            'command': 'scrivlet.document', 'arguments': [uri, method]}))
        out.write(answer(action + 1, {'applied': True}))
    out.write(request(2, 'shutdown'))
    out.write(notification('exit'))


main()
