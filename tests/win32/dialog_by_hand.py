#!/usr/bin/env python3
"""A person at studio.exe's Customize Doc Tags window under Wine, judged by what the X
screen shows (and, for one table of keys, the same person at studio's terminal dialog in
tmux, the two tag files compared). `studio.exe customize --interactive` (and a session script that ends its
dialog lines with `dialog wait`) leaves the real window to the person; this test is that
person: it finds the window with xdotool, clicks and types with real X input events, and
between the steps takes screenshots of the whole screen (ImageMagick's import), crops the
controls where the window's layout puts them and reads them back with tesseract. Every
screenshot stays in ARTEFACTS, named after its step. Then the tag file must hold what was
typed, and standard output the preview.

    dialog_by_hand.py ARTEFACTS          (run on a display: dialog_on_display.sh)
Environment: STUDIO_EXE, STUDIO, DLL (Scrivlet.dll, registered here), WINEPREFIX.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

ARTEFACTS = sys.argv.pop(1)
STUDIO_EXE = os.environ["STUDIO_EXE"]
STUDIO = os.environ["STUDIO"]
DLL = os.environ["DLL"]
PREFIX = os.environ["WINEPREFIX"]
# tesseract on one thread: its OpenMP threads wait for each other by spinning, which on a
# busy machine makes a read of a few words take many seconds.
os.environ.update(WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", OMP_THREAD_LIMIT="1")

CAPTION = "Customize Doc Tags"
IDE_FOLDER = "Scrivlet dialog by hand"
IDE_PATH = "C:\\" + IDE_FOLDER + "\\Bin"
TAG_FILE = os.path.join(PREFIX, "drive_c", IDE_FOLDER, "Bin", "ScrivletINI.xml")
TRACE_FILE = os.path.join(PREFIX, "drive_c", "AddInLog.txt")
CRLF = "\r\n"
DECLARATION = "bool func(int nF, int nS);"

# The window's layout in twips (left, top, width, height within the client area), drawn at
# the screen's 96 dots per inch: 15 twips to the pixel.
TWIPS_PER_PIXEL = 15
CLIENT = (6585, 3795)
LAYOUT = {
    "lvTags": (30, 15, 2700, 2925),
    "txtVal": (30, 2970, 2700, 375),
    "OKButton": (30, 3375, 1350, 375),
    "rtbPrev": (2760, 15, 3765, 3735),
}
BORDER = 3  # the controls' sunken edges: not read
SCROLL_BAR = 20  # a tall preview's vertical scroll bar, whose arrows OCR would read as letters
ENLARGED = 4  # OCR reads the dialog's small type best four times as large
FRAMES = 8  # screenshots 0.15 s apart: more than a blink of the caret
SETTLE = 30  # seconds the window may take to show what was done, on a busy machine

# Values that OCR reads without doubt, each tag's own.
TAGS = [("General", "Describe it here"), ("DocStart", "Begin doc"), ("Param", "Param"),
        ("RetVal", "Returns"), ("SeeAlso", "See also"), ("DocEnd", "End doc")]


# The person's tasks, the same keys in both hosts: (xdotool's names, tmux's names, then typed).
# The dialog opens on General, its value box with the focus and the caret at its end.
LONG_GENERAL = ("Documents what the method does and why " * 8)[:300]
PERSONS_TASKS = [
    (["shift+Home"], ["S-Home"], LONG_GENERAL),
    (["Down", "shift+Home"], ["Down", "S-Home"], "/**"),
    (["Down", "shift+Tab", "Tab"], ["Down", "BTab", "Tab"], "@param"),  # Tab in: all selected
    (["Down", "shift+Left", "shift+Home"], ["Down", "S-Left", "S-Home"], "@return"),
    (["Down", "shift+Tab"], ["Down", "BTab"], "dx"),  # letters in the list: on the end of its value
    (["Down", "End", "shift+Home"], ["Down", "End", "S-Home"], " */"),
    (["Tab", "Tab", "Return"], ["Tab", "Tab", "Enter"], ""),  # to OK, and press it
]
TASK_VALUES = [LONG_GENERAL, "/**", "@param", "@return", "See alsodx", " */"]


def tag_values(path):
    return [(tag.get("Name"), tag.get("Val")) for tag in ElementTree.parse(path).getroot()]


def write_tag_file(path, tags):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as file:
        file.write('<?xml version="1.0" encoding="UTF-8"?>\n<Tags>\n')
        for name, value in tags:
            file.write(f'  <Tag Name="{name}" Val="{value}"/>\n')
        file.write("</Tags>\n")


def run(*command, timeout=30):
    return subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                          timeout=timeout, check=True).stdout


def preview_of(values):
    """The preview the dialog builds from the six values (all non-empty here)."""
    general, doc_start, param, ret_val, see_also, doc_end = values
    return (general + CRLF * 2 + doc_start + CRLF * 2 + param + " nF " + CRLF * 2 + param +
            " nS " + CRLF * 2 + ret_val + " bool " + CRLF * 2 + see_also + " func2(), func3() " +
            CRLF * 2 + doc_end + CRLF + DECLARATION)


def lines_seen(text):
    """The preview's lines as OCR gives them back: blank lines and end blanks dropped."""
    return [line.strip() for line in text.splitlines() if line.strip()]


class Screen:
    """The X screen: screenshots, kept as artefacts, and what OCR reads in a part of one."""

    def __init__(self, folder):
        self.folder = folder
        self.scratch = tempfile.mkdtemp()

    def shot(self, name, kept=True):
        path = os.path.join(self.folder if kept else self.scratch, name + ".png")
        run("import", "-window", "root", path)
        return path

    def crop(self, shot, rect, name, *operations):
        left, top, width, height = rect
        path = os.path.join(self.scratch, name + ".png")
        run("convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage", *operations, path)
        return path

    def enlarged(self, shot, rect):
        """`rect` of `shot` in grey, as large as OCR reads the dialog's small type best."""
        return self.crop(shot, rect, "enlarged", "-colorspace", "Gray", "-resize", f"{100 * ENLARGED}%")

    def read(self, shot, rect, one_line):
        """The text OCR reads in `rect` of `shot`."""
        return run("tesseract", self.enlarged(shot, rect), "-", "--psm", "7" if one_line else "6").strip()

    def words(self, shot, rect):
        """{word: (x, y)}: the centre on the screen of each word OCR finds in `rect`."""
        left, top = rect[:2]
        found = {}
        for row in run("tesseract", self.enlarged(shot, rect), "-", "--psm", "6", "tsv").splitlines()[1:]:
            cells = row.split("\t")
            if len(cells) == 12 and cells[11].strip():
                x, y, w, h = (int(cell) for cell in cells[6:10])
                found[cells[11].strip()] = (left + (x + w // 2) // ENLARGED, top + (y + h // 2) // ENLARGED)
        return found

    def ink(self, shot, rect):
        """How dark `rect` of `shot` is: the mean of 1 - brightness."""
        left, top, width, height = rect
        return float(run("convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
                         "-colorspace", "Gray", "-format", "%[fx:1-mean]", "info:"))

    def colour(self, shot, rect):
        """The mean (red, green, blue) of `rect` of `shot`, each from 0 to 1."""
        left, top, width, height = rect
        return tuple(float(part) for part in run(
            "convert", shot, "-crop", f"{width}x{height}+{left}+{top}", "+repage",
            "-format", "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]", "info:").split())

    def changes(self, first, second):
        """(width, height) of the box around the pixels in which two crops of one size
        differ, or None where they do not."""
        box = run("convert", first, second, "-compose", "difference", "-composite",
                  "-colorspace", "Gray", "-threshold", "20%", "-format", "%@ %[fx:maxima]", "info:")
        match = re.fullmatch(r"(\d+)x(\d+)\+\d+\+\d+ (\S+)", box.strip())
        if not match or float(match[3]) == 0:
            return None
        return int(match[1]), int(match[2])


def windows_captioned(caption=CAPTION):
    """The ids of the visible X windows captioned `caption`."""
    return subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{caption}$"],
                          capture_output=True, text=True, timeout=10).stdout.split()


class Window:
    """The Customize Doc Tags window (or another) on the screen, found by its caption."""

    def __init__(self, caption=CAPTION, timeout=60):
        self.caption_text = caption
        deadline = time.monotonic() + timeout
        while True:
            found = windows_captioned(caption)
            if found:
                self.id = found[0]
                break
            if time.monotonic() > deadline:
                raise AssertionError(f"no window captioned {caption!r} came up")
            time.sleep(0.1)
        geometry = dict(line.split("=") for line in
                        run("xdotool", "getwindowgeometry", "--shell", self.id).split())
        self.left, self.top = int(geometry["X"]), int(geometry["Y"])
        self.width, self.height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        client_width, client_height = (twips // TWIPS_PER_PIXEL for twips in CLIENT)
        self.frame = (self.width - client_width) // 2  # Wine draws the frame: no window manager
        self.caption = self.height - client_height - 2 * self.frame
        self.client = (self.left + self.frame, self.top + self.frame + self.caption)

    def rect(self, control, inset=BORDER):
        """The control's inside on the screen: (left, top, width, height)."""
        left, top, width, height = (twips // TWIPS_PER_PIXEL for twips in LAYOUT[control])
        return (self.client[0] + left + inset, self.client[1] + top + inset,
                width - 2 * inset, height - 2 * inset)

    def preview_text(self):
        """The preview's inside left of its vertical scroll bar."""
        left, top, width, height = self.rect("rtbPrev")
        return left, top, width - SCROLL_BAR, height

    def centre(self, control):
        left, top, width, height = self.rect(control, 0)
        return left + width // 2, top + height // 2

    def close_box(self):
        """The centre of the caption's close box, at its right end."""
        half = self.caption // 2
        return self.left + self.width - self.frame - half, self.top + self.frame + half

    def caption_bar(self):
        return (self.left + self.frame, self.top + self.frame, self.width - 2 * self.frame, self.caption)

    def still_open(self):
        return self.id in windows_captioned(self.caption_text)


def click(point):
    run("xdotool", "mousemove", "--sync", str(point[0]), str(point[1]), "click", "1")


def keys(*names):
    run("xdotool", "key", "--delay", "60", *names)


def type_text(text, delay=60):
    run("xdotool", "type", "--delay", str(delay), text)


class Tmux:
    """studio's terminal dialog in a tmux of its own, 80 x 24, in a UTF-8 locale."""

    def __init__(self, folder, *command):
        self.folder = folder
        self.socket = os.path.join(folder, "tmux")
        environment = {name: value for name, value in os.environ.items()
                       if name not in ("TMUX", "SCRIVLET_DRIVE_C", "LANG") and not name.startswith("LC_")}
        self.environment = dict(environment, LANG="C.UTF-8")
        self.tmux("new-session", "-d", "-s", "person", "-x", "80", "-y", "24", "--", "sh", "-c",
                  '"$@" >"$0/out" 2>"$0/err"; echo $? >"$0/status.part"; mv "$0/status.part" "$0/status"',
                  folder, *command)

    def tmux(self, *args):
        return subprocess.run(["tmux", "-u", "-f", "/dev/null", "-S", self.socket, *args], env=self.environment,
                              capture_output=True, text=True, timeout=30, check=True).stdout

    def screen(self):
        return self.tmux("capture-pane", "-p", "-t", "person")

    def wait_for(self, text, timeout=30):
        deadline = time.monotonic() + timeout
        while text not in self.screen():
            if time.monotonic() > deadline:
                raise AssertionError(f"the terminal never showed {text!r}:\n{self.screen()}")
            time.sleep(0.05)

    def keys(self, *names):
        for name in names:
            self.tmux("send-keys", "-t", "person", name)

    def type(self, text):
        if text:
            self.tmux("send-keys", "-t", "person", "-l", text)

    def status(self, timeout=60):
        path = os.path.join(self.folder, "status")
        deadline = time.monotonic() + timeout
        while not os.path.exists(path):
            if time.monotonic() > deadline:
                raise AssertionError(f"studio did not end:\n{self.screen()}")
            time.sleep(0.05)
        with open(path) as status:
            return int(status.read())

    def close(self):
        subprocess.run(["tmux", "-f", "/dev/null", "-S", self.socket, "kill-server"], capture_output=True)


class PersonAtTheWindow(unittest.TestCase):
    """Each case: a tag file of known values, studio.exe started in the background, the
    window used as a person uses it, then what studio.exe left behind."""

    @classmethod
    def setUpClass(cls):
        os.makedirs(ARTEFACTS, exist_ok=True)
        run("wine", "regsvr32", "/s", "Z:" + DLL.replace("/", "\\"), timeout=120)

    def setUp(self):
        self.screen = Screen(ARTEFACTS)
        self.work = tempfile.mkdtemp()
        shutil.rmtree(os.path.dirname(os.path.dirname(TAG_FILE)), ignore_errors=True)
        os.makedirs(os.path.dirname(TAG_FILE))
        with open(TAG_FILE, "w", encoding="utf-8") as tags:
            tags.write('<?xml version="1.0" encoding="UTF-8"?>\n<Tags>\n')
            for name, value in TAGS:
                tags.write(f'  <Tag Name="{name}" Val="{value}"/>\n')
            tags.write("</Tags>\n")
        self.studio = None

    def tearDown(self):
        if self.studio and self.studio.poll() is None:
            self.studio.kill()
            self.studio.wait(timeout=30)
        shutil.rmtree(os.path.dirname(os.path.dirname(TAG_FILE)), ignore_errors=True)
        shutil.rmtree(self.work, ignore_errors=True)
        shutil.rmtree(self.screen.scratch, ignore_errors=True)
        if os.path.exists(TRACE_FILE):
            os.remove(TRACE_FILE)

    def launch(self, *arguments):
        self.out = open(os.path.join(self.work, "out"), "wb")
        self.err = open(os.path.join(self.work, "err"), "wb")
        self.studio = subprocess.Popen(["wine", STUDIO_EXE, "--ide-path", IDE_PATH, *arguments],
                                       cwd=self.work, stdin=subprocess.DEVNULL, stdout=self.out,
                                       stderr=self.err)

    def start(self, *arguments):
        self.launch(*arguments)
        return Window()

    def finish(self):
        """studio.exe's exit status and standard output, once the person has closed it."""
        status = self.studio.wait(timeout=60)
        self.out.close()
        self.err.close()
        with open(os.path.join(self.work, "out"), "rb") as out:
            return status, out.read().decode("utf-8")

    def look(self, window, step, value, preview, focus="txtVal"):
        """What the screen shows at `step`: the value box `value` and the preview `preview`,
        with the caret blinking in `focus` (the control with the keyboard focus). A caret is
        read as a stroke: of frames a little apart, each control is read in the one where
        it is plainest, which stays as the step's screenshot. The frames are taken again
        until they show all of it, for SETTLE seconds at the most."""
        boxes = {control: window.rect(control) for control in ("txtVal", "rtbPrev")}
        deadline = time.monotonic() + SETTLE
        while True:
            frames = []
            for number in range(FRAMES):
                frames.append(self.screen.shot(f"frame-{number}", kept=False))
                time.sleep(0.15)
            plainest = {control: min(frames, key=lambda frame: self.screen.ink(frame, box))
                        for control, box in boxes.items()}
            seen_value = self.screen.read(plainest["txtVal"], boxes["txtVal"], True)
            # None: taller than its box, read by the caller
            seen_preview = None if preview is None else lines_seen(
                self.screen.read(plainest["rtbPrev"], boxes["rtbPrev"], False))
            crops = [self.screen.crop(frame, boxes[focus], f"focus-{number}")
                     for number, frame in enumerate(frames)]
            changes = [self.screen.changes(crops[0], crop) for crop in crops[1:]]
            blinks = [change for change in changes if change and change[0] <= 3 and change[1] >= 8]
            shown = seen_value == value and (preview is None or seen_preview == lines_seen(preview)) and blinks
            if shown or time.monotonic() > deadline:
                break
        shot = os.path.join(ARTEFACTS, step + ".png")
        shutil.copy(plainest[focus], shot)
        where = f"(screenshot {shot})"
        self.assertEqual(seen_value, value, f"the value box at {step} {where}")
        if preview is not None:
            self.assertEqual(seen_preview, lines_seen(preview), f"the preview at {step} {where}")
        self.assertTrue(blinks, f"no caret blinks in {focus} at {step}: changes {changes} {where}")
        return shot

    def showing(self, window, step, word):
        """A screenshot, kept as `step`, once the tag list shows `word`, for SETTLE seconds
        at the most: a window is drawn some time after it came up."""
        deadline = time.monotonic() + SETTLE
        while True:
            shot = self.screen.shot(step)
            if word in self.screen.words(shot, window.rect("lvTags")) or time.monotonic() > deadline:
                return shot

    def assertTagFileHolds(self, values):
        tags = ElementTree.parse(TAG_FILE).getroot()
        self.assertEqual([(tag.get("Name"), tag.get("Val")) for tag in tags],
                         [(name, value) for (name, _), value in zip(TAGS, values)])

    def list_word(self, shot, window, word):
        found = self.screen.words(shot, window.rect("lvTags"))
        self.assertIn(word, found, f"the tag list does not show {word!r}: {sorted(found)}")
        return found[word]

    def test_customize_interactive(self):
        values = [value for _, value in TAGS]
        window = self.start("customize", "--interactive")
        opened = self.look(window, "customize-1-opened", "Describe it here", preview_of(values))
        shutil.copy(opened, os.path.join(os.path.dirname(ARTEFACTS), "dialog_screenshot.png"))
        red, _, blue = self.screen.colour(opened, window.caption_bar())
        self.assertGreater(blue - red, 0.25, f"the caption is not in the active colours ({opened})")

        click(self.list_word(opened, window, "Param"))
        clicked = self.look(window, "customize-2-clicked-param", "Param", preview_of(values))

        keys("End", "shift+Home")
        type_text("Argumentx")
        keys("BackSpace")
        values[2] = "Argument"
        self.look(window, "customize-3-typed", "Argument", preview_of(values))

        click(self.list_word(clicked, window, "General"))
        self.look(window, "customize-4-clicked-general", "Describe it here", preview_of(values))

        left, top, width, height = window.rect("rtbPrev")
        click((left + width // 2, top + height - 20))
        type_text("zz")
        self.look(window, "customize-5-typed-into-the-preview", "Describe it here", preview_of(values),
                  focus="rtbPrev")

        self.assertTrue(window.still_open(), "the window closed before the person did")
        click(window.centre("OKButton"))
        status, out = self.finish()
        self.assertEqual(status, 0)
        self.assertEqual(out, preview_of(values) + CRLF)
        self.assertTagFileHolds(values)

    def test_a_value_of_100000_characters_shows_and_takes_a_key(self):
        # The preview shows the value's start; the value box, Wine's edit, cannot show its
        # end (its positions are 16-bit pixels), but holds it whole and types behind it.
        general = ("Documents what the method does and why " * 2600)[:100000]
        values = [general] + [value for _, value in TAGS[1:]]
        write_tag_file(TAG_FILE, list(zip([name for name, _ in TAGS], values)))
        window = self.start("customize", "--interactive")
        deadline = time.monotonic() + 120  # Wine lays the preview out slowly the first time
        while True:
            opened = self.screen.shot("long-value-1-opened")
            words = " ".join(lines_seen(self.screen.read(opened, window.preview_text(), False))[:3]).split()
            if len(words) >= 6 or time.monotonic() > deadline:
                break
            time.sleep(1)
        self.assertGreaterEqual(len(words), 6, f"the preview shows little: {words} ({opened})")
        self.assertEqual(words, general.split()[:len(words)],
                         f"the preview does not show the value's start ({opened})")
        type_text("k")
        time.sleep(1)
        self.assertTrue(window.still_open(), "the window closed before the person did")
        click(window.centre("OKButton"))
        status, _ = self.finish()
        self.assertEqual(status, 0)
        self.assertTagFileHolds([general + "k"] + values[1:])

    def test_the_selection_is_plain_and_the_value_box_keys_are_the_terminals(self):
        # A General long enough that the preview is taller than its box.
        values = [value for _, value in TAGS]
        values[0] = " ".join(["Describe it here"] * 8)
        write_tag_file(TAG_FILE, zip([name for name, _ in TAGS], values))
        window = self.start("customize", "--interactive")
        shot = self.showing(window, "keys-1-opened", "Param")
        _, param_y = self.list_word(shot, window, "Param")
        click(self.list_word(shot, window, "Param"))
        left, top, width, _ = window.rect("lvTags")
        deadline = time.monotonic() + SETTLE
        while True:
            clicked = self.screen.shot("keys-2-clicked-param")
            red, green, blue = self.screen.colour(clicked, (left + 2, param_y - 4, width - 40, 8))
            if blue - red > 0.25 or time.monotonic() > deadline:
                break
        self.assertGreater(blue - red, 0.25,
                           f"the selected tag is not in the highlight colours: {(red, green, blue)} ({clicked})")
        self.assertLess(red + green + blue, 2.4, f"the selected tag is nearly white ({clicked})")

        type_text("s")  # behind the value: the caret stood at its end
        values[2] = "Params"
        self.look(window, "keys-3-typed-after-a-click", "Params", None)
        left, top, width, _ = window.preview_text()
        seen = self.screen.shot("keys-3-preview-top")
        self.assertTrue(self.screen.read(seen, (left, top, width, 18), True).startswith("Describe it here"),
                        f"the preview's first line is not in view after typing ({seen})")

        keys("shift+Tab", "Tab")
        type_text("Y")
        values[2] = "Y"
        self.look(window, "keys-4-tab-in-and-type", "Y", None)
        keys("Down")
        shot = self.look(window, "keys-5-down-from-the-value-box", "Returns", None)
        self.assertTrue(self.screen.read(shot, (left, top, width, 18), True).startswith("Describe it here"),
                        f"the preview's first line is not in view after a tag was shown ({shot})")
        _, _, inside, height = window.rect("rtbPrev")
        scroll_bar = (left + inside - SCROLL_BAR + 6, top, SCROLL_BAR - 10, height)
        self.assertGreater(self.screen.ink(shot, scroll_bar), 0.01,
                           f"the taller preview shows no scroll bar ({shot})")

        click(window.close_box())
        status, out = self.finish()
        self.assertEqual((status, out), (0, preview_of(values) + CRLF))
        self.assertTagFileHolds(values)

    def test_the_persons_tasks_take_the_same_keys_at_the_window_and_at_the_terminal(self):
        window = self.start("customize", "--interactive")
        # The keys go to the window once it has the focus: its caret blinks in the value box.
        self.look(window, "tasks-0-opened", TAGS[0][1], preview_of([value for _, value in TAGS]))
        for number, (window_keys, _, typed) in enumerate(PERSONS_TASKS):
            if number == len(PERSONS_TASKS) - 1:
                shot = self.screen.shot("tasks-done-at-the-window")  # before the last task presses OK
                # DocEnd's edit is below the long General: the preview scrolled down to it.
                seen = lines_seen(self.screen.read(shot, window.preview_text(), False))
                self.assertTrue([line for line in seen if "func3()" in line], f"{seen} ({shot})")
            keys(*window_keys)
            type_text(typed, delay=15)
        status, _ = self.finish()
        self.assertEqual(status, 0)
        at_the_window = tag_values(TAG_FILE)

        drive_c = os.path.join(self.work, "drive_c")
        terminal_tags = os.path.join(drive_c, IDE_FOLDER, "Bin", "ScrivletINI.xml")
        write_tag_file(terminal_tags, TAGS)
        terminal = Tmux(self.work, STUDIO, "--drive-c", drive_c, "--ide-path", IDE_PATH,
                        "customize", "--interactive")
        try:
            terminal.wait_for("bool func(int nF, int nS);")
            for _, terminal_keys, typed in PERSONS_TASKS:
                terminal.keys(*terminal_keys)
                terminal.type(typed)
            self.assertEqual(terminal.status(), 0)
        finally:
            terminal.close()
        self.assertEqual(at_the_window, [(name, value) for (name, _), value in zip(TAGS, TASK_VALUES)])
        self.assertEqual(tag_values(terminal_tags), at_the_window)

    def test_script_waits_for_the_close_box(self):
        with open(os.path.join(self.work, "session.txt"), "w") as script:
            script.write("connect\ncommand CustomizeDoc\ndialog click RetVal\n"
                         "dialog replace Gives back\ndialog wait\nshutdown\ndisconnect\n")
        values = [value for _, value in TAGS]
        values[3] = "Gives back"
        window = self.start("run", "session.txt")
        self.look(window, "script-1-typed-by-the-script", "Gives back", preview_of(values))

        keys("End")
        type_text(" this")
        values[3] = "Gives back this"
        self.look(window, "script-2-typed-by-hand", "Gives back this", preview_of(values))

        click(window.close_box())
        status, out = self.finish()
        self.assertEqual((status, out), (0, ""))
        self.assertTagFileHolds(values)

    def test_the_message_box_waits_for_the_person(self):
        # Three tags are fewer than the dialog's preview needs: its message box comes up
        # instead, and in a run of the person's it stays until they answer it.
        with open(TAG_FILE, "w", encoding="utf-8") as tags:
            tags.write('<?xml version="1.0" encoding="UTF-8"?>\n<Tags>\n')
            for name, value in TAGS[:3]:
                tags.write(f'  <Tag Name="{name}" Val="{value}"/>\n')
            tags.write("</Tags>\n")
        self.launch("customize", "--interactive")
        box = Window(caption="Error Reading xml file")
        time.sleep(2)
        shot = self.screen.shot("message-box-waiting")
        self.assertTrue(box.still_open(), f"the box closed before the person answered it ({shot})")
        self.assertIsNone(self.studio.poll(), "studio.exe ended before the person answered the box")
        keys("Return")
        status, out = self.finish()
        self.assertEqual((status, out), (2, ""))
        with open(os.path.join(self.work, "err"), "rb") as err:
            self.assertIn("Message box (critical stop): Error Reading xml file", err.read().decode("utf-8"))


if __name__ == "__main__":
    unittest.main(verbosity=2)
