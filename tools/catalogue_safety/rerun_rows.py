#!/usr/bin/env python3
"""Runs the built program on a private X server through each way a catalogue
used to be lost, typing and clicking as a user would (XTest), and prints for
each case what happened and the data file's size and SHA-256 before and
after. Needs Xvfb, libX11 and libXtst; run as root to have the cases that
need another user (they run as "nobody").

    tools/catalogue_safety/rerun_rows.py build/app/brinekeg
"""
import ctypes, hashlib, os, pwd, shutil, signal, subprocess, sys, tempfile, time

PROGRAM = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/app/brinekeg")
DISPLAY_NUMBER = 1137 + os.getpid() % 1000
DISPLAY = ":%d" % DISPLAY_NUMBER

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]


class Screen:
    def __init__(self):
        self.server = None
        self.display = None

    def start(self):
        socket = "/tmp/.X11-unix/X%d" % DISPLAY_NUMBER
        self.server = subprocess.Popen(["Xvfb", DISPLAY, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            if os.path.exists(socket):
                self.display = x11.XOpenDisplay(DISPLAY.encode())
                if self.display:
                    break
            time.sleep(0.05)
        # Keys go where the pointer is: the middle, where boxes and dialogs stand.
        xtst.XTestFakeMotionEvent(self.display, 0, 512, 384, 0)
        x11.XFlush(self.display)

    def stop(self):
        if self.display:
            x11.XCloseDisplay(self.display)
            self.display = None
        if self.server:
            self.server.kill()
            self.server.wait()
            self.server = None
        time.sleep(0.2)

    def click(self, x, y):
        xtst.XTestFakeMotionEvent(self.display, 0, x, y, 0)
        xtst.XTestFakeButtonEvent(self.display, 1, 1, 0)
        xtst.XTestFakeButtonEvent(self.display, 1, 0, 0)
        xtst.XTestFakeMotionEvent(self.display, 0, 512, 384, 0)
        x11.XFlush(self.display)
        time.sleep(0.5)

    def boxes(self):
        """The program's top-level windows other than its main window: (x, y, width, height)."""
        out = subprocess.run(["xwininfo", "-root", "-children", "-display", DISPLAY],
                             capture_output=True, text=True).stdout
        found = []
        for line in out.splitlines():
            line = line.strip()
            if not line.startswith("0x") or '"Brinekeg"' in line.split(":")[0] or "Qt Selection" in line:
                continue
            geometry = line.split(")")[-1].split()[0] if ")" in line else ""
            if "x" in geometry and "+" in geometry:
                size, x, y = geometry.split("+")[0], geometry.split("+")[1], geometry.split("+")[2]
                w, h = map(int, size.split("x"))
                if w > 50 and h > 50:
                    found.append((int(x), int(y), w, h))
        return found

    def answer(self, button=0, buttons=1):
        """Clicks button `button` (0 the first) of the box that is up, of `buttons` buttons."""
        for _ in range(40):
            up = self.boxes()
            if up:
                break
            time.sleep(0.1)
        else:
            return False
        x, y, w, h = up[0]
        offset = 0 if buttons == 1 else (-45 if button == 0 else 45)
        self.click(x + w // 2 + offset, y + h - 24)
        return True

    def keys(self, *combos, pause=0.4):
        for combo in combos:
            if combo.startswith("text:"):
                for c in combo[5:]:
                    self.keys(c if c != " " else "space", pause=0.05)
                continue
            names = combo.split("+")
            codes = [x11.XKeysymToKeycode(self.display, x11.XStringToKeysym(n.encode())) for n in names]
            for c in codes:
                xtst.XTestFakeKeyEvent(self.display, c, 1, 0)
            for c in reversed(codes):
                xtst.XTestFakeKeyEvent(self.display, c, 0, 0)
            x11.XFlush(self.display)
            time.sleep(pause)


def digest(path):
    if os.path.islink(path) and not os.path.exists(path):
        return "dangling link -> %s" % os.readlink(path)
    if not os.path.exists(path):
        return "no file"
    try:
        with open(path, "rb") as f:
            h = hashlib.sha256()
            for chunk in iter(lambda: f.read(1 << 20), b""):
                h.update(chunk)
        kind = "link -> %s, " % os.readlink(path) if os.path.islink(path) else ""
        return "%s%d bytes, sha256 %s" % (kind, os.path.getsize(path), h.hexdigest()[:16])
    except PermissionError:
        st = os.stat(path)
        return "%d bytes, mode %o (unreadable here)" % (st.st_size, st.st_mode & 0o7777)


def header(count, signature="BRINEKEG"):
    return ("%s\r\n%%VERSION=1.10\r\n%%DISKTYPES=1\r\nFloppy         AB\r\n%%CLASSES=0\r\n%%SOFTWARETYPES=0\r\n"
            "%%BLANKS=4\r\n%%NUMENTRYS=%s\r\n" % (signature, count))


def entry(name, comment="c"):
    return ("%%SOFTWARE\r\n%s1.0%sBAABAA1\r\n%s\r\n%s\r\n"
            % (name.ljust(31), " " * 12, "INSTALL".ljust(31) + "RUN".ljust(31), comment))


TWO = header(2) + entry("Kraken") + entry("Sea Chart")
NOBODY = pwd.getpwnam("nobody") if os.geteuid() == 0 else None


CASES = []


class Case:
    def __init__(self, title):
        CASES.append(self)
        self.title = title
        self.home = tempfile.mkdtemp(prefix="brinekeg-rerun-")
        self.data = os.path.join(self.home, "PIRATE.DAT")
        self.process = None

    def write(self, text, name="PIRATE.DAT"):
        with open(os.path.join(self.home, name), "wb") as f:
            f.write(text.encode("latin-1"))

    def start(self, as_nobody=False, arguments=()):
        env = dict(os.environ, DISPLAY=DISPLAY, QT_QPA_PLATFORM="xcb", HOME=self.home,
                   XDG_CONFIG_HOME=os.path.join(self.home, "config"), XDG_RUNTIME_DIR=self.home)
        command = [PROGRAM, *arguments]
        if as_nobody:
            for root, dirs, files in os.walk(self.home):
                for n in [root] + [os.path.join(root, f) for f in dirs + files]:
                    if not (os.path.basename(n) == "PIRATE.DAT" and getattr(self, "keep_owner", False)):
                        os.lchown(n, NOBODY.pw_uid, NOBODY.pw_gid)
            command = ["setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", *command]
        self.runs = getattr(self, "runs", 0) + 1
        self.stderr_path = os.path.join(tempfile.gettempdir(), "%s.%d.err" % (os.path.basename(self.home), self.runs))
        self.process = subprocess.Popen(command, cwd=self.home, env=env, stdout=subprocess.DEVNULL,
                                        stderr=open(self.stderr_path, "w"))
        time.sleep(1.5)

    def finish(self, timeout=10):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            status = "still running after %ds (killed)" % timeout
        err = open(self.stderr_path).read()
        err = "\n".join("      " + l for l in err.splitlines() if "QStandardPaths" not in l)
        return status, err

    def report(self, before, status, err, note=""):
        print("== %s" % self.title)
        print("   before: %s" % before)
        print("   after:  %s" % digest(self.data))
        print("   exit status: %s%s" % (status, ("; " + note) if note else ""))
        if err:
            print("   standard error:\n" + err)
        others = sorted(set(os.listdir(self.home)) - {"PIRATE.DAT", "config"})
        print("   other files beside it: %s" % (", ".join(others) if others else "none"))
        print()


screen = Screen()


def add_entry(name):
    screen.keys("Control_L+Insert", "text:" + name, "Return")


def unreadable(title, mode, owned_by_root):
    c = Case(title)
    c.write(TWO)
    c.keep_owner = owned_by_root
    os.chmod(c.data, mode)
    before = digest(c.data)
    c.start(as_nobody=True)
    screen.answer()  # the box that is up: OK
    screen.answer(0, 2)  # message 1, if it came as before: Yes, the default booty
    screen.keys("Alt_L+x")
    status, err = c.finish()
    os.chmod(c.data, 0o600)
    c.report(before + " (mode %o)" % mode, status, err)


def input_during_message_two():
    c = Case("Message 2 on screen: Add and Exit during the first message 2 of a damaged file")
    c.write(header(2, "BRINEKEK") + entry("Kraken") + entry("Sea Chart"))
    before = digest(c.data)
    c.start()
    screen.keys("Control_L+Insert", "text:Ghost", "Alt_L+x")  # into a main window that takes no input
    screen.answer()  # message 2, twice
    screen.answer()
    status, err = c.finish()
    c.report(before, status, err)


def read_only():
    c = Case("A read-only PIRATE.DAT (0444, owned by the user)")
    c.write(TWO)
    c.start_mode = 0o444
    os.chmod(c.data, 0o444)
    before = digest(c.data)
    c.start(as_nobody=True)
    add_entry("Ghost")
    screen.keys("Alt_L+x")
    screen.keys("n")  # message 8: No, leave without saving
    status, err = c.finish()
    c.report(before + " (mode 444)", status, err, "mode after: %o" % (os.stat(c.data).st_mode & 0o7777))


def kills_during_saves():
    c = Case("A kill during a save, 20 times, on a catalogue of 50,000 entries")
    c.write(header(50000) + "".join(entry("Entry %06d" % i, "c" * 80) for i in range(50000)))
    before = digest(c.data)
    left_new = 0
    most = 0
    whole = 0
    for k in range(20):
        c.start()
        time.sleep(4)  # the load
        add_entry("Ghost %d" % k)
        screen.keys("Alt_L+x", pause=0)
        time.sleep(0.005 * k)  # a different moment of the save each time
        c.process.send_signal(signal.SIGKILL)
        c.process.wait()
        names = [n for n in os.listdir(c.home) if n != "config"]
        left_new += "PIRATE.DAT.new" in names
        text = open(c.data, "rb").read()
        announced = int(text.split(b"%NUMENTRYS=")[1].split(b"\r\n")[0])
        whole += announced == text.count(b"%SOFTWARE\r\n") and text.endswith(b"\r\n")
        most = max(most, len(names))
    sizes = ", ".join("%s %d bytes" % (n, os.path.getsize(os.path.join(c.home, n)))
                      for n in sorted(os.listdir(c.home)) if n != "config")
    c.start()
    time.sleep(10)  # the load
    add_entry("After the kills")
    screen.keys("Alt_L+x")
    status, err = c.finish(timeout=40)
    c.report(before, status, err, "after the 20 kills: %s; kills that left PIRATE.DAT.new behind: %d; "
             "most files beside config at once: %d; kills after which the file was whole (as many entries as "
             "its NUMENTRYS, last line ended): %d of 20; then one clean run, an Add and Exit"
             % (sizes, left_new, most, whole))
    loaded = open(c.data, "rb").read().count(b"%SOFTWARE")
    print("   entries in the file now: %d (50,000 + one per save that completed)\n" % loaded)


def two_instances():
    c = Case("Two instances on one data file")
    c.write(TWO)
    before = digest(c.data)
    c.start()
    first = c.process
    first_err = c.stderr_path
    add_entry("First")
    c.start()
    screen.answer()  # the second one's box
    status, err = c.finish()
    print("== %s" % c.title)
    print("   second instance: exit status %s\n%s" % (status, err))
    print("   file while the first still runs: %s" % digest(c.data))
    c.process = first
    c.stderr_path = first_err
    screen.keys("Alt_L+x")
    status, err = c.finish()
    c.report(before, status, err, "the first instance, after Exit")


def session_end(title, how):
    c = Case(title)
    c.write(TWO)
    before = digest(c.data)
    c.start()
    add_entry("Ghost")
    if how == "xserver":
        screen.stop()
    else:
        c.process.send_signal(how)
    status, err = c.finish()
    c.report(before, status, err)
    if how == "xserver":
        screen.start()


def dangling_link():
    c = Case("A data file that is a dangling symbolic link")
    os.mkdir(os.path.join(c.home, "store"))
    os.symlink("store/REAL.DAT", c.data)
    before = digest(c.data)
    c.start()
    screen.answer(0, 2)  # message 1: Yes, the default booty
    screen.keys("Alt_L+x")
    status, err = c.finish()
    c.report(before, status, err, "store/REAL.DAT: %s" % digest(os.path.join(c.home, "store/REAL.DAT")))


def count(value):
    c = Case("NUMENTRYS=%s" % value)
    c.write(header(value) + entry("Kraken") + entry("Sea Chart"))
    before = digest(c.data)
    c.start()
    screen.answer()
    screen.answer()
    status, err = c.finish()
    c.report(before, status, err)


def gigabyte():
    c = Case("A 1 GiB data file with no line end")
    c.write("BRINEKEG")
    os.truncate(c.data, 1 << 30)
    before = digest(c.data)
    c.start()
    screen.boxes() or time.sleep(1)
    peak = [l.split(":")[1].strip() for l in open("/proc/%d/status" % c.process.pid) if l.startswith("VmHWM")]
    screen.answer()
    status, err = c.finish()
    c.report(before, status, err, "peak memory while message 2 is up: %s" % (peak[0] if peak else "?"))


def main():
    if not os.path.exists(PROGRAM):
        sys.exit("no program at %s" % PROGRAM)
    screen.start()
    try:
        if NOBODY:
            unreadable("The data file cannot be read: mode 000", 0o000, False)
            unreadable("The data file cannot be read: another user's 0600 file", 0o600, True)
        input_during_message_two()
        if NOBODY:
            read_only()
        kills_during_saves()
        two_instances()
        session_end("SIGTERM with unsaved changes", signal.SIGTERM)
        session_end("SIGHUP with unsaved changes", signal.SIGHUP)
        session_end("The X server going away with unsaved changes", "xserver")
        dangling_link()
        count("65536")
        count("70000")
        gigabyte()
    finally:
        screen.stop()
        for c in CASES:
            if c.process and c.process.poll() is None:
                c.process.kill()
            shutil.rmtree(c.home, ignore_errors=True)
            for run in range(1, getattr(c, "runs", 0) + 1):
                try:
                    os.remove("%s.%d.err" % (os.path.join(tempfile.gettempdir(), os.path.basename(c.home)), run))
                except OSError:
                    pass


main()
