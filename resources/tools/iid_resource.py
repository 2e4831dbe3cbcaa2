#!/usr/bin/env python3
"""Writes an interface-identity resource: a 32-bit little-endian 16, then the interface's
IID in GUID memory layout (first three fields little-endian), 20 bytes in all. The IID
is read from the interface's uuid attribute in the IDL, so it is written down once.

    iid_resource.py scrivlet.idl _DSAddin iid_dsaddin.bin
"""

import re
import struct
import sys
import uuid


def interface_iid(idl_text, name):
    pattern = r"\[([^\[\]]*)\]\s*interface\s+" + re.escape(name) + r"\s*:"
    found = re.search(pattern, idl_text)
    if not found:
        raise LookupError(f"no interface {name} with attributes")
    iid = re.search(r"\buuid\(\s*([0-9A-Fa-f-]{36})\s*\)", found.group(1))
    if not iid:
        raise LookupError(f"interface {name} has no uuid")
    return uuid.UUID(iid.group(1))


def main(argv):
    if len(argv) != 4:
        print("usage: iid_resource.py IDL INTERFACE OUT", file=sys.stderr)
        return 2
    with open(argv[1], encoding="utf-8") as source:
        try:
            iid = interface_iid(source.read(), argv[2])
        except LookupError as error:
            print(f"{argv[1]}: {error}", file=sys.stderr)
            return 1
    with open(argv[3], "wb") as target:
        target.write(struct.pack("<I", 16) + iid.bytes_le)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
