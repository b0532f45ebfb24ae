"""The boot that runs the program itself in the guest, on a VNC X server,
and copies a two-disk package twice through its window: the keys come from
this host over RFB, as a user's keyboard, and the disks are changed in the
emulated drives between the steps, as a user changes them. Afterwards every
copy must equal its original, and the copy log must name the geometry and
checksum of each."""

import hashlib
import os
import socket
import subprocess
import threading
import time

import initramfs
import monitor
import program_files
import rfb

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE = 420          # seconds for the whole boot, under software emulation
STEP_LIMIT = 60         # for one step: a read or a write of a disk, or a window
QUIET = 1.0             # the screen still this long: the program has drawn what a key did
SAME_DISK = "Avast!"    # the caption of the box for a disk that was not changed

PACKAGE = "Sea Word"
CATALOGUE = ("BRINEKEG\r\n%VERSION=1.10\r\n%DISKTYPES=1\r\n3.5 Floppy     @@\r\n%BLANKS=50\r\n"
             "%NUMENTRYS=1\r\n%SOFTWARE\r\n"
             f"{PACKAGE:<31}{'5.1':<15}BAAAAA2\r\n"
             f"{'A:INSTALL':<31}{'SEAWORD':<31}\r\n"
             "Disk 1 is 1.44 MB, disk 2 the 21-sector 1.68 MB format\r\n").encode()
# B: reads every track back as it writes it, so each copy is also verified
# on the disk itself.
DRIVES = b"[A]\nfloppy = /dev/fd0\n[B]\nfloppy = /dev/fd1\nverify = yes\n"


def copy_plan(original, blank):
    """The disks of the run, by name: the two originals and the four blanks
    their copies go onto, in the order the run uses them."""
    return {
        "disk1": original(80, 2, 18, seed=21),
        "disk2": original(80, 2, 21, seed=22),
        "blank1": blank(80, 2, 18), "blank2": blank(80, 2, 18),
        "blank3": blank(80, 2, 21), "blank4": blank(80, 2, 21),
    }


# (copy medium, its original, the geometry the log must name)
COPIES = [("blank1", "disk1", "80x2x18x512"), ("blank2", "disk1", "80x2x18x512"),
          ("blank3", "disk2", "80x2x21x512"), ("blank4", "disk2", "80x2x21x512")]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class GuestChannel:
    """The guest's ttyS1: copy log lines, the names of the windows shown and
    of the one with the keyboard focus."""

    def __init__(self, path, deadline):
        self._socket = monitor.connect_unix(path, deadline)
        self._condition = threading.Condition()
        self.log = []
        self.windows = set()
        self.focus = ""
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = self._socket.recv(4096)
            except OSError:
                return
            if not chunk:
                return
            pending += chunk
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                text = line.decode("utf-8", "replace").rstrip("\r")
                with self._condition:
                    if text.startswith("log "):
                        self.log.append(text[4:])
                    elif text.startswith("windows "):
                        self.windows = {w for w in text[8:].split("|") if w}
                    elif text.startswith("focus "):
                        self.focus = text[6:]
                    self._condition.notify_all()

    def wait(self, predicate, timeout, what):
        end = time.monotonic() + timeout
        with self._condition:
            while not predicate(self):
                left = end - time.monotonic()
                if left <= 0:
                    raise TimeoutError(f"waited {timeout} s for {what}; windows {sorted(self.windows)}, "
                                       f"focus \"{self.focus}\", {len(self.log)} log lines")
                self._condition.wait(left)


class Scenario:
    """The user at the keyboard, and the hand that changes the disks."""

    def __init__(self, vnc_port, sockets, boot_dir, deadline):
        connect_by = time.monotonic() + 30
        self.monitor = monitor.Monitor(f"{sockets}/monitor.sock", connect_by)
        self.channel = GuestChannel(f"{sockets}/host.sock", connect_by)
        self.boot_dir = boot_dir
        self.vnc_port = vnc_port
        self.deadline = deadline
        self.transcript = []   # what was done, in order
        self.failure = None
        self.screen = None
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    # -- the user's hands
    def press(self, *keys, expect_window=None, gone_window=None):
        before = self.screen.changes
        self.screen.key(*keys)
        self.transcript.append("key " + "+".join(keys))
        if expect_window:
            self.window(expect_window)
        if gone_window:
            self.channel.wait(lambda c: gone_window not in c.windows, STEP_LIMIT,
                              f"the window \"{gone_window}\" to go")
            self.transcript.append(f"window \"{gone_window}\" gone")
        if not self.screen.wait_for_change(before, STEP_LIMIT):
            raise TimeoutError(f"the screen did not change after {'+'.join(keys)}")
        self.screen.wait_until_still(QUIET, STEP_LIMIT)

    def window(self, title):
        # Shown, and the keys go to it: until then a key would reach the
        # window before it.
        self.channel.wait(lambda c: title in c.windows and c.focus == title, STEP_LIMIT,
                          f"the window \"{title}\" with the focus")
        self.transcript.append(f"window \"{title}\" shown, with the focus")
        self.screen.wait_until_still(QUIET, STEP_LIMIT)

    def change_disk(self, letter, name):
        self.monitor.change_medium(letter, os.path.join(self.boot_dir, name + ".img"))
        self.transcript.append(f"disk {name} into {letter}:")

    def logged(self, lines, what):
        self.channel.wait(lambda c: len(c.log) >= lines, STEP_LIMIT, what)
        self.transcript.append(f"log line {lines}: {self.channel.log[lines - 1]}")
        self.screen.wait_until_still(QUIET, STEP_LIMIT)

    # -- the run
    def _run(self):
        try:
            self.screen = rfb.Client("127.0.0.1", self.vnc_port, time.monotonic() + 120)
            self.transcript.append(f"connected to \"{self.screen.name}\", "
                                   f"{self.screen.width}x{self.screen.height}")
            self._copy_the_package()
        except Exception as e:  # noqa: BLE001 - any failure of the run is the boot's failure
            self.failure = f"{type(e).__name__}: {e}"
        finally:
            if self.screen:
                self.screen.save_png(os.path.join(self.boot_dir, "screen.png"))

    def _copy_the_package(self):
        self.window("Brinekeg")
        # Define > Disk Types: the package's disk type reads from A: and writes to B:.
        self.press("Alt", "e")
        self.press("d", expect_window="Disk Types")
        self.press("Tab")
        self.press("Up")            # source: "-" to "A"
        self.press("Tab")
        self.press("Up")
        self.press("Up")            # target: "-" to "A" to "B"
        self.press("Alt", "o", gone_window="Disk Types")
        # Software > Pirate on the package's row, two copies.
        self.press("Home")
        self.press("Alt", "o")      # the Software menu
        self.press("p", expect_window="Plunderkit")
        self.press("Up")            # copies: 1 to 2
        self.press("Alt", "p", expect_window="Plunderkit (tm)")
        # Disk 1, 1.44 MB: read, then a copy on each of two blanks.
        self.press("Alt", "r")
        self.logged(1, "the read of disk 1")
        self.press("Alt", "w")
        self.logged(2, "copy 1 of disk 1")
        # The blank not changed: the drive's disk-change line says so, and
        # the program asks for the next one; Retry once it is in.
        self.press("Alt", "w", expect_window=SAME_DISK)
        self.screen.save_png(os.path.join(self.boot_dir, "same-disk.png"))
        self.change_disk("B", "blank2")
        self.press("Alt", "r", gone_window=SAME_DISK)
        self.logged(3, "copy 2 of disk 1")
        # Disk 2, 1.68 MB, first forgotten in the same way. Its blanks read as
        # 1.44 MB, so each is formatted first.
        self.press("Alt", "r", expect_window=SAME_DISK)
        self.change_disk("A", "disk2")
        self.press("Alt", "r", gone_window=SAME_DISK)
        self.logged(4, "the read of disk 2")
        for lines, blank in [(5, "blank3"), (6, "blank4")]:
            self.change_disk("B", blank)
            self.press("Alt", "w", expect_window="ARRGH!!")   # message 26: format the disk?
            self.press("Return", gone_window="ARRGH!!")        # Yes
            self.logged(lines, f"copy {lines - 4} of disk 2")
        self.screen.save_png(os.path.join(self.boot_dir, "complete.png"))
        self.press("Alt", "o", expect_window="Ship Ahoy!")     # message 30: deduct the blanks?
        self.press("Return", gone_window="Ship Ahoy!")
        # Exit. The guest powers off as soon as the program has ended, maybe
        # before its last screen reaches here: the program's exit status,
        # which the guest reports, says that it ended.
        self.screen.key("Alt", "x")
        self.transcript.append("key Alt+x")


def prepare(work, program, kernel_release, use_kvm, original, blank, sockets):
    boot_dir = os.path.join(work, "program")
    os.makedirs(boot_dir, exist_ok=True)
    media = copy_plan(original, blank)
    contents = {}
    for name, medium in media.items():
        contents[name] = medium.content()
        with open(f"{boot_dir}/{name}.img", "wb") as f:
            f.write(contents[name])
    # The program without its debugging information: the same code, a
    # fifth of the archive.
    stripped = f"{boot_dir}/brinekeg"
    subprocess.run(["objcopy", "--strip-debug", program, stripped], check=True)
    files, links = program_files.collect(stripped)
    files = [(("/guest/brinekeg" if g == os.path.realpath(stripped) else g), b, m) for g, b, m in files]
    with open(os.path.join(os.path.dirname(program), "Brinekeg.HLP"), "rb") as f:
        files.append(("/guest/Brinekeg.HLP", f.read(), 0o644))
    files += [("/home/user/PIRATE.DAT", CATALOGUE, 0o644), ("/config/brinekeg/drives.conf", DRIVES, 0o644)]
    modules = (initramfs.module_load_order(kernel_release, "floppy")
               + initramfs.module_load_order(kernel_release, "e1000"))
    archive = initramfs.build(initramfs.BUSYBOX_PATH, os.path.join(HERE, "program_init.sh"), modules,
                              files, links=links + [("/lib", "usr/lib"), ("/lib64", "usr/lib64")],
                              directories=["/var/lib/xkb", "/home/user"])
    initrd = f"{boot_dir}/initrd.img"
    with open(initrd, "wb") as f:
        f.write(archive)
    vnc_port = free_port()
    kernel = f"/boot/vmlinuz-{kernel_release}"
    cmd = ["qemu-system-x86_64", "-M", "pc", "-m", "1536", "-nodefaults", "-no-user-config",
           "-display", "none", "-no-reboot", "-kernel", kernel, "-initrd", initrd,
           "-append", "console=ttyS0 panic=-1 quiet",
           "-chardev", f"file,id=console,path={boot_dir}/console.log", "-serial", "chardev:console",
           "-chardev", f"socket,id=host,path={sockets}/host.sock,server=on,wait=off",
           "-serial", "chardev:host",
           "-monitor", f"unix:{sockets}/monitor.sock,server=on,wait=off",
           "-nic", f"user,model=e1000,hostfwd=tcp:127.0.0.1:{vnc_port}-10.0.2.15:5900",
           "-drive", f"if=floppy,index=0,format=raw,file={boot_dir}/disk1.img",
           "-drive", f"if=floppy,index=1,format=raw,file={boot_dir}/blank1.img"]
    cmd += ["-accel", "kvm", "-cpu", "host"] if use_kvm else ["-accel", "tcg", "-smp", "1"]
    return boot_dir, contents, vnc_port, cmd


def judge(boot_dir, contents, scenario, console):
    """Failures, and the lines that show what was compared."""
    failures, shown = [], []
    if scenario.failure:
        failures.append(f"the run through the window stopped: {scenario.failure}")
    log = [l[len("copies.log: "):] for l in console.splitlines() if l.startswith("copies.log: ")]
    if not log:
        log = list(scenario.channel.log)  # a guest that never ended: the lines it sent meanwhile
    for index, (copy, original, geometry) in enumerate(COPIES):
        path = f"{boot_dir}/{copy}.img"
        with open(path, "rb") as f:
            made = f.read()
        want = contents[original]
        same = subprocess.run(["cmp", path, f"{boot_dir}/{original}.img"], capture_output=True, text=True)
        shown.append(f"{copy}.img {len(made)} bytes, {original}.img {len(want)} bytes: "
                     f"cmp {'same' if same.returncode == 0 else same.stdout.strip()}")
        if made != want:
            failures.append(f"{copy}.img is not a copy of {original}.img ({same.stdout.strip()})")
    # The catalogue as the program saved it on exit: the disk type reads
    # from A: and writes to B:, and the four blanks used are deducted.
    saved = [l[len("PIRATE.DAT: "):] for l in console.splitlines() if l.startswith("PIRATE.DAT: ")]
    for want in ["3.5 Floppy     AB", "%BLANKS=46"]:
        if want not in saved:
            failures.append(f"the saved catalogue has no line \"{want}\"")
    shown += [f"saved catalogue: {l}" for l in saved if l in ("3.5 Floppy     AB", "%BLANKS=46")]
    digests = {name: hashlib.sha256(data).hexdigest() for name, data in contents.items()}
    expected = [("disk 1 of 2", "original", "80x2x18x512", digests["disk1"], "-")]
    expected += [("disk 1 of 2", f"copy {k} of 2", "80x2x18x512", digests["disk1"], "verified") for k in (1, 2)]
    expected += [("disk 2 of 2", "original", "80x2x21x512", digests["disk2"], "-")]
    expected += [("disk 2 of 2", f"copy {k} of 2", "80x2x21x512", digests["disk2"], "verified") for k in (1, 2)]
    if len(log) != len(expected):
        failures.append(f"the copy log has {len(log)} lines, not {len(expected)}")
    for line, want in zip(log, expected):
        fields = line.split("\t")
        if any(w not in fields for w in want):
            failures.append(f"the log line \"{line}\" should name {', '.join(want)}")
    return failures, shown
