#!/usr/bin/env python3
"""Scrivlet-Setup-VERSION.exe end to end in a fresh Wine prefix of its own, where
Developer Studio's setup has recorded its folder (VsCommonDir) and made MSDev98\\Bin:

1. installed silently for the person alone (/S /CURRENTUSER): the DLL among the IDE's
   add-ins and the tag file in its program folder, byte for byte as built; the person's
   classes, the IDE's add-in entry and the uninstaller's entry in the list of programs,
   and no machine key; the uninstaller removes all of it but the tag file;
2. installed for the machine (/S /ALLUSERS, as the prefix's user is an administrator) over
   the person's own tag file, which it leaves as it was; `studio.exe document` types the
   header through the installed DLL with the person's tags, as `studio` does with them;
   the uninstaller with /REMOVETAGS leaves the prefix's files and registry as they were
   before the first installation (the add-in's own trace file aside);
3. installed where the registry refuses the IDE's add-in entry: status 3, and again
   nothing left;
4. installed for a person whose rights do not reach MSDev98\\AddIns and Bin (as Program
   Files on Windows Vista and later): the DLL in the person's own programs folder and the
   tag file in the VirtualStore, where the IDE run without elevation reads it; the
   uninstaller with /REMOVETAGS leaves nothing;
5. the IDE's folder found where Visual C++'s setup recorded it (VsCommonDir, else beside
   Visual C++'s ProductDir), else in Program Files.

Wine's COM reads only the machine's classes, so the person's registration is checked by
its keys, and the machine's by a session.

    installer_test.py WINE WINESERVER SETUP_EXE DLL TAG_FILE STUDIO_EXE STUDIO VOLATILE_KEY_EXE \
                      MAKE_PREFIX PREFIX
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import registry_values

WINE, WINESERVER, SETUP, DLL, TAG_FILE, STUDIO_EXE, STUDIO, VOLATILE_KEY, MAKE_PREFIX, PREFIX = sys.argv[1:11]

ADDIN = "{82304381-4B72-4F0C-8CE5-62C5F68620E9}"
ADDINS_KEY = r"HKCU\Software\Microsoft\DevStudio\6.0\AddIns\Scrivlet.DSAddin"
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Scrivlet"
MSDEV = r"C:\VS6\Common\MSDev98"
DRIVE_C = os.path.join(PREFIX, "drive_c")
UNIX_MSDEV = os.path.join(DRIVE_C, "VS6", "Common", "MSDev98")
INSTALLED_DLL = os.path.join(UNIX_MSDEV, "AddIns", "Scrivlet.dll")
INSTALLED_TAGS = os.path.join(UNIX_MSDEV, "Bin", "ScrivletINI.xml")
UNINSTALLER = os.path.join(UNIX_MSDEV, "AddIns", "Scrivlet-Uninstall.exe")
TRACE = os.path.join(DRIVE_C, "AddInLog.txt")
PERSONS_TAGS = ('<?xml version="1.0" encoding="UTF-8"?>\n<Tags>\n  <Tag Name="General" Val=""/>\n'
                '  <Tag Name="DocStart" Val="/**"/>\n  <Tag Name="Param" Val="@param"/>\n'
                '  <Tag Name="RetVal" Val="@return"/>\n  <Tag Name="SeeAlso" Val=""/>\n'
                '  <Tag Name="DocEnd" Val="*/"/>\n</Tags>\n').encode()
ENVIRONMENT = dict(os.environ, WINEPREFIX=PREFIX, WINEARCH="win32", WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY="")


def run(*arguments, cwd=None):
    """A program's run, its output through files: the wine server and the services it
    starts keep inherited pipes open for seconds after it ends."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        done = subprocess.run(list(arguments), stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                              env=ENVIRONMENT, cwd=cwd)
        out.seek(0)
        err.seek(0)
        return subprocess.CompletedProcess(done.args, done.returncode, out.read().decode(errors="replace"),
                                           err.read().decode(errors="replace"))


def wine(*arguments, cwd=None):
    return run(WINE, *arguments, cwd=cwd)


def settled():
    """Waits for every process of the prefix, the uninstaller's copy of itself included."""
    run(WINESERVER, "-w")


def values(key):
    """The values of `key` alone, {name: data}; None when the key is absent."""
    return registry_values.values(wine, key)


def registry():
    """Every key and value of the machine's and the person's registry, as `reg export`
    writes them, less what Wine itself changes as programs run."""
    lines = set()
    with tempfile.TemporaryDirectory() as folder:
        for root in ("HKLM", "HKCU"):
            exported = os.path.join(folder, root + ".reg")
            wine("reg", "export", root, "Z:" + exported.replace("/", "\\"), "/y")
            with open(exported, encoding="utf-16") as text:
                key = None
                for line in text.read().splitlines():
                    if line.startswith("["):
                        key = line
                        lines.add(key)
                    elif line and key and not key.startswith(WINE_OWN):
                        lines.add(key + " " + line)
    return {line for line in lines if not line.startswith(WINE_OWN)}


# Keys that Wine rewrites on its own as programs run: its device map, its own settings,
# the display it looks for when a window opens, the times and counters of the system, and
# the volatile key that the service manager writes as it starts beside a wine server's
# first program (an export run meanwhile finds it, or not yet).
WINE_OWN = ("[HKEY_LOCAL_MACHINE\\Hardware", "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Video",
            "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Class",
            "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\ServiceCurrent",
            "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Control\\Session Manager",
            "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Perflib",
            "[HKEY_LOCAL_MACHINE\\System\\CurrentControlSet\\Services\\Tcpip",
            "[HKEY_CURRENT_USER\\Software\\Wine", "[HKEY_CURRENT_USER\\Volatile Environment")


def files():
    """Every file and folder of drive C, less the temporary ones and Wine's own."""
    found = set()
    for folder, folders, names in os.walk(DRIVE_C):
        relative = os.path.relpath(folder, DRIVE_C)
        if relative.split(os.sep)[0] == "windows" or os.sep + "Temp" in os.sep + relative:
            continue
        found.update(os.path.join(relative, name) for name in folders + names)
    return found


def unwritable(folder):
    """No new file in `folder`, for root too (which the mode does not stop)."""
    if os.geteuid() == 0:
        subprocess.run(["chattr", "+i", folder], check=True)
    else:
        os.chmod(folder, 0o555)


def writable(folder):
    if os.geteuid() == 0:
        subprocess.run(["chattr", "-i", folder], check=True)
    else:
        os.chmod(folder, 0o755)


def read(path):
    with open(path, "rb") as file:
        return file.read()


class Installer(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        made = run(MAKE_PREFIX, PREFIX)
        assert made.returncode == 0, made.stderr
        # Developer Studio, as far as Setup looks for it.
        os.makedirs(os.path.join(UNIX_MSDEV, "Bin"))
        wine("reg", "add", r"HKLM\Software\Microsoft\VisualStudio\6.0\Setup", "/v", "VsCommonDir",
             "/d", r"C:\VS6\Common", "/f")
        settled()
        cls.files_before = files()
        cls.registry_before = registry()

    @classmethod
    def tearDownClass(cls):
        run(WINESERVER, "-k")

    def assert_nothing_left(self, but=()):
        settled()
        self.assertEqual(sorted(files() - self.files_before), sorted(but), "files left")
        self.assertEqual(sorted(self.files_before - files()), [], "files taken")
        registry_now = registry()
        self.assertEqual(sorted(registry_now - self.registry_before), [], "keys and values left")
        self.assertEqual(sorted(self.registry_before - registry_now), [], "keys and values taken")

    def test_1_for_the_person_alone(self):
        installed = wine(SETUP, "/S", "/CURRENTUSER")
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        settled()
        self.assertEqual(read(INSTALLED_DLL), read(DLL))
        self.assertEqual(read(INSTALLED_TAGS), read(TAG_FILE))
        dll = MSDEV + r"\AddIns\Scrivlet.dll"
        expected = {
            "HKCU\\Software\\Classes\\CLSID\\" + ADDIN + r"\InprocServer32": {"(Default)": dll},
            r"HKCU\Software\Classes\Scrivlet.DSAddin\CLSID": {"(Default)": ADDIN},
            ADDINS_KEY: {"(Default)": "1", "DisplayName": "Scrivlet", "Filename": dll},
            "HKCU\\" + UNINSTALL: {"DisplayVersion": os.path.basename(SETUP)[len("Scrivlet-Setup-"):-len(".exe")],
                                   "UninstallString": '"' + MSDEV + r'\AddIns\Scrivlet-Uninstall.exe" /CURRENTUSER',
                                   "QuietUninstallString":
                                       '"' + MSDEV + r'\AddIns\Scrivlet-Uninstall.exe" /S /CURRENTUSER'},
        }
        for key, wanted in expected.items():
            with self.subTest(key=key):
                found = values(key) or {}
                for name, data in wanted.items():
                    self.assertEqual(found.get(name), data, name)
        self.assertTrue((values("HKCU\\" + UNINSTALL) or {}).get("DisplayName"), "listed among the programs")
        for key in ("HKCR\\CLSID\\" + ADDIN, r"HKCR\Scrivlet.DSAddin", "HKLM\\" + UNINSTALL):
            with self.subTest(not_the_machines=key):
                self.assertIsNone(values(key))

        removed = wine(UNINSTALLER, "/S", "/CURRENTUSER")
        self.assertEqual(removed.returncode, 0, removed.stderr)
        self.assert_nothing_left(but=[os.path.relpath(INSTALLED_TAGS, DRIVE_C)])
        self.assertEqual(read(INSTALLED_TAGS), read(TAG_FILE), "the tags kept as they were")

    def test_2_for_the_machine_over_the_persons_tags(self):
        with open(INSTALLED_TAGS, "wb") as file:
            file.write(PERSONS_TAGS)
        installed = wine(SETUP, "/S", "/ALLUSERS")
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        settled()
        self.assertEqual(read(INSTALLED_TAGS), PERSONS_TAGS, "the person's tags not written over")
        self.assertEqual(read(INSTALLED_DLL), read(DLL))
        self.assertEqual((values("HKCR\\CLSID\\" + ADDIN + r"\InprocServer32") or {}).get("(Default)"),
                         MSDEV + r"\AddIns\Scrivlet.dll")
        self.assertTrue((values("HKLM\\" + UNINSTALL) or {}).get("UninstallString"), "listed for the machine")

        self.assertEqual(self.document_with_studio_exe(), self.document_with_studio())

        removed = wine(UNINSTALLER, "/S", "/ALLUSERS", "/REMOVETAGS")
        self.assertEqual(removed.returncode, 0, removed.stderr)
        settled()
        os.remove(TRACE)
        self.assert_nothing_left()

    def test_3_a_failing_registration_leaves_nothing(self):
        """In the IDE's folder, and where Setup makes every folder (no IDE found)."""
        for folder in ([], ["/D=C:\\Program Files\\Microsoft Visual Studio\\Common\\MSDev98"]):
            with self.subTest(folder=folder):
                made = wine(VOLATILE_KEY, r"Software\Microsoft\DevStudio\6.0\AddIns")
                try:
                    self.assertEqual(made.returncode, 0, made.stderr)
                    installed = wine(SETUP, "/S", "/CURRENTUSER", *folder)
                    self.assertEqual(installed.returncode, 3, "the registration's failure")
                    settled()
                finally:
                    wine("reg", "delete", r"HKCU\Software\Microsoft\DevStudio", "/f")
                self.assert_nothing_left()

    def test_4_for_a_person_without_rights_to_the_ides_folders(self):
        local = wine("cmd", "/c", "echo %LOCALAPPDATA%").stdout.strip()
        unix_local = wine("winepath", "-u", local).stdout.strip()
        dll = os.path.join(unix_local, "Programs", "Scrivlet", "Scrivlet.dll")
        tags = os.path.join(unix_local, "VirtualStore", "VS6", "Common", "MSDev98", "Bin", "ScrivletINI.xml")
        addins = os.path.dirname(INSTALLED_DLL)
        os.mkdir(addins)
        protected = [addins, os.path.dirname(INSTALLED_TAGS)]
        try:
            for folder in protected:
                unwritable(folder)
            installed = wine(SETUP, "/S", "/CURRENTUSER")
            self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
            settled()
            self.assertEqual(read(dll), read(DLL))
            self.assertEqual(read(tags), read(TAG_FILE))
            self.assertEqual((values("HKCU\\Software\\Classes\\CLSID\\" + ADDIN + r"\InprocServer32") or {})
                             .get("(Default)"), local + r"\Programs\Scrivlet\Scrivlet.dll")
            removed = wine(os.path.join(os.path.dirname(dll), "Scrivlet-Uninstall.exe"), "/S", "/REMOVETAGS")
            self.assertEqual(removed.returncode, 0, removed.stderr)
            settled()
        finally:
            for folder in protected:
                writable(folder)
            os.rmdir(addins)
        self.assert_nothing_left()

    def test_5_where_setup_finds_the_ide(self):
        setup_key = r"HKLM\Software\Microsoft\VisualStudio\6.0\Setup"
        product_key = r"HKLM\Software\Microsoft\DevStudio\6.0\Products\Microsoft Visual C++"
        program_files = os.path.join(DRIVE_C, "Program Files", "Microsoft Visual Studio", "Common", "MSDev98")
        cases = [("VsCommonDir", [(setup_key, "VsCommonDir", r"C:\VS6\Common")], UNIX_MSDEV),
                 ("ProductDir", [(product_key, "ProductDir", r"C:\VS6\VC98")], UNIX_MSDEV),
                 ("a stale VsCommonDir, then ProductDir",
                  [(setup_key, "VsCommonDir", r"C:\Gone\Common"), (product_key, "ProductDir", r"C:\VS6\VC98")],
                  UNIX_MSDEV),
                 ("neither", [], program_files)]
        try:
            for name, recorded, folder in cases:
                with self.subTest(found_by=name):
                    wine("reg", "delete", setup_key, "/f")
                    for key, value, data in recorded:
                        wine("reg", "add", key, "/v", value, "/d", data, "/f")
                    installed = wine(SETUP, "/S", "/CURRENTUSER")
                    self.assertEqual(installed.returncode, 0, installed.stderr)
                    settled()
                    self.assertTrue(os.path.isfile(os.path.join(folder, "AddIns", "Scrivlet.dll")), folder)
                    removed = wine(os.path.join(folder, "AddIns", "Scrivlet-Uninstall.exe"), "/S", "/REMOVETAGS")
                    self.assertEqual(removed.returncode, 0, removed.stderr)
                    settled()
                    wine("reg", "delete", r"HKLM\Software\Microsoft\DevStudio", "/f")
        finally:
            wine("reg", "add", setup_key, "/v", "VsCommonDir", "/d", r"C:\VS6\Common", "/f")
        self.assert_nothing_left()

    def document_with_studio_exe(self):
        """`studio.exe document` of the sample declaration, the IDE's folder the installer's."""
        with tempfile.TemporaryDirectory() as folder:
            document = os.path.join(folder, "doc.cpp")
            with open(document, "w", newline="") as text:
                text.write("bool func(int nF, int nS);\n")
            done = wine(STUDIO_EXE, "--ide-path", MSDEV + r"\Bin", "document", "doc.cpp", "--line", "1", cwd=folder)
            self.assertEqual(done.returncode, 0, done.stderr)
            return read(document)

    def document_with_studio(self):
        """What `studio` types with the person's tags, in a drive C of its own."""
        with tempfile.TemporaryDirectory() as drive_c:
            bin_folder = os.path.join(drive_c, "VS6", "Common", "MSDev98", "Bin")
            os.makedirs(bin_folder)
            shutil.copy(INSTALLED_TAGS, bin_folder)
            document = os.path.join(drive_c, "doc.cpp")
            with open(document, "w", newline="") as text:
                text.write("bool func(int nF, int nS);\n")
            done = run(STUDIO, "--drive-c", drive_c, "--ide-path", MSDEV + r"\Bin", "document", document,
                       "--line", "1")
            self.assertEqual(done.returncode, 0, done.stderr)
            typed = read(document)
            self.assertIn(b"@param nF", typed, "the person's Param tag")
            return typed


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
