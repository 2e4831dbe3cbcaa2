#!/usr/bin/env python3
"""Scrivlet.dll imports only Windows system DLLs and msvcrt (the C++ runtime is linked in)
and exports exactly the four functions of an in-process server, undecorated.

    check_imports.py OBJDUMP DLL
"""

import re
import subprocess
import sys
import unittest

OBJDUMP, DLL = sys.argv[1:3]

SYSTEM = {"kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "advapi32.dll", "ole32.dll",
          "oleaut32.dll", "msvcrt.dll"}
EXPORTS = ["DllCanUnloadNow", "DllGetClassObject", "DllRegisterServer", "DllUnregisterServer"]


def headers():
    return subprocess.run([OBJDUMP, "-p", DLL], capture_output=True, text=True, check=True).stdout


class ImportsAndExports(unittest.TestCase):
    def test_imports_only_system_dlls(self):
        imported = {name.lower() for name in re.findall(r"DLL Name: (\S+)", headers())}
        self.assertTrue(imported, "no import table")
        self.assertLessEqual(imported, SYSTEM)
        for runtime in ("libgcc", "libstdc++", "libwinpthread"):
            self.assertFalse([name for name in imported if name.startswith(runtime)], runtime)

    def test_exports_the_four_server_functions(self):
        text = headers()
        table = text[text.index("[Ordinal/Name Pointer] Table"):]
        exported = re.findall(r"^\s*\[\s*\d+\]\s+(\S+)$", table, re.MULTILINE)
        self.assertEqual(sorted(exported), EXPORTS)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
