#!/usr/bin/env python3
"""Boots the machine's own kernel under qemu with two emulated floppy drives
and the static guest test program, once per medium set-up, and judges each
boot by the verdict the guest prints on its serial console and by the image
files the drives leave behind on the host. With --program it instead makes
the one boot that runs the program itself and copies through its window
(program_boot.py).

Exit status: 0 every boot passed; 1 a boot failed or did not answer in time;
77 qemu or an installed kernel is missing (the test is then skipped)."""

import argparse
import ctypes
import dataclasses
import fcntl
import fnmatch
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
import initramfs  # noqa: E402
import monitor  # noqa: E402
import program_boot  # noqa: E402
import program_files  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
QEMU = "qemu-system-x86_64"
BUSYBOX = "/bin/busybox"
VERDICT = "FLOPPY-VM-VERDICT:"
# The whole run, every boot included, ends within this many seconds: about a
# minute when the machine is quiet, more beside the rest of the suite.
RUN_DEADLINE = 240
# A kernel that boots under KVM reaches init well within this.
KVM_PROBE_SECONDS = 4
# After the verdict the guest powers off; a guest that does not is killed.
POWEROFF_GRACE = 10

SECTOR = 512
HIGH_DENSITY = 1474560   # 80 cylinders, 2 heads, 18 sectors of 512 bytes
DOUBLE_DENSITY = 737280  # 80 cylinders, 2 heads, 9 sectors of 512 bytes


def disk_bytes(cylinders, heads, sectors):
    return cylinders * heads * sectors * SECTOR


def boot_sector(cylinders, heads, sectors):
    """A FAT boot sector's first 36 bytes naming this geometry, as a
    formatter writes it."""
    total = cylinders * heads * sectors
    return (b"\xEB\x3C\x90" + b"BRINEKEG"
            + SECTOR.to_bytes(2, "little") + bytes([1]) + (1).to_bytes(2, "little") + bytes([2])
            + (224).to_bytes(2, "little")
            + (total if total <= 0xFFFF else 0).to_bytes(2, "little") + bytes([0xF0])
            + (9).to_bytes(2, "little") + sectors.to_bytes(2, "little") + heads.to_bytes(2, "little")
            + (0).to_bytes(4, "little") + (total if total > 0xFFFF else 0).to_bytes(4, "little"))


@dataclasses.dataclass
class Medium:
    """What one drive holds: an image of size bytes (random bytes from seed,
    or zeros when seed is None), or nothing at all when size is 0. With
    named, its first sector begins with a boot sector naming that geometry
    (cylinders, heads, sectors per track), which need not be the medium's."""
    size: int = 0
    seed: int | None = None
    read_only: bool = False
    named: tuple | None = None

    def content(self):
        data = bytes(self.size) if self.seed is None else random.Random(self.seed).randbytes(self.size)
        if self.named:
            sector = boot_sector(*self.named)
            data = sector + data[len(sector):]
        return data


def original(cylinders, heads, sectors, seed, read_only=False):
    """A disk of this geometry whose boot sector says so."""
    return Medium(disk_bytes(cylinders, heads, sectors), seed=seed, read_only=read_only,
                  named=(cylinders, heads, sectors))


def blank(cylinders, heads, sectors):
    return Medium(disk_bytes(cylinders, heads, sectors))


@dataclasses.dataclass
class Boot:
    name: str
    guest_filter: str           # gtest filter of the guest tests to run
    drive_a: Medium
    drive_b: Medium
    # (description, expected bytes of B's image file after the run, from A's
    # and B's original contents), checked on the host after qemu has ended.
    b_afterwards: tuple | None = None
    # Lines the guest's standard error must have left on the console.
    console_shows: tuple = ()
    # Further disks the guest may ask the host to put into a drive, by name.
    other_media: dict = dataclasses.field(default_factory=dict)
    # The kind of both drives as qemu names it ("120": 5.25" 1.2 MB); by
    # default qemu takes the kind that suits the medium.
    drive_kind: str = "auto"


COPIED = ("hold A:'s bytes after the copy", lambda o: o["a"])

BOOTS = [
    Boot("copy", "DriverProbe.*:MediumParameters.HighDensity:DriveInUse.*:Copy.*:Format.*:Stop.*",
         Medium(HIGH_DENSITY, seed=1), Medium(HIGH_DENSITY, seed=2),
         ("hold A:'s bytes after the copy", lambda o: o["a"])),
    Boot("mismatch", "MediumParameters.DoubleDensity:Mismatch.*",
         Medium(DOUBLE_DENSITY, seed=3), Medium(HIGH_DENSITY, seed=4),
         ("be left as it was by the refused write", lambda o: o["b"])),
    Boot("faults", "NoMedium.*:WriteProtected.*",
         Medium(), Medium(HIGH_DENSITY, seed=5, read_only=True)),
    # Every size a 3.5" drive takes, each original's boot sector naming its
    # geometry, copied onto a blank of the same physical format.
    Boot("1.68M", "WholeDisk.DistributionFormatOf21Sectors",
         original(80, 2, 21, seed=6), blank(80, 2, 21), COPIED),
    Boot("1.72M", "WholeDisk.EightyTwoCylindersOf21Sectors",
         original(82, 2, 21, seed=7, read_only=True), blank(82, 2, 21), COPIED),
    Boot("800K", "WholeDisk.DoubleDensityOf10Sectors",
         original(80, 2, 10, seed=8), blank(80, 2, 10), COPIED),
    Boot("820K", "WholeDisk.EightyTwoCylindersOf10Sectors",
         original(82, 2, 10, seed=9, read_only=True), blank(82, 2, 10), COPIED),
    Boot("720K", "WholeDisk.DoubleDensity",
         original(80, 2, 9, seed=10), blank(80, 2, 9), COPIED),
    Boot("2.88M", "WholeDisk.ExtraDensity",
         original(80, 2, 36, seed=11), blank(80, 2, 36), COPIED),
    Boot("1.2M", "WholeDisk.FiveQuarterHighDensity",
         original(80, 2, 15, seed=18), blank(80, 2, 15), COPIED, drive_kind="120"),
    # Boot sectors that claim more than the disk, or the drive, holds. (A claim
    # of a longer track cannot be tried here: qemu's controller reads on past
    # the medium's last sector into the other side's first ones.)
    Boot("refused", "Refused.*",
         Medium(HIGH_DENSITY, seed=12, named=(83, 2, 18)),
         Medium(HIGH_DENSITY, seed=13, named=(80, 2, 36)),
         ("be left as it was by the refused reads", lambda o: o["b"]),
         ("floppy /dev/fd0: the disk's boot sector names 83x2x18x512, but the disk does not bear it out",
          "floppy /dev/fd1: the disk's boot sector names 80x2x36x512, which this drive cannot hold")),
    # Disks changed in B: while the guest runs; a write-protected disk in A:.
    Boot("change", "MediumChange.*",
         Medium(HIGH_DENSITY, seed=14, read_only=True), Medium(HIGH_DENSITY, seed=15),
         other_media={"b2": Medium(HIGH_DENSITY, seed=16), "b3": Medium(HIGH_DENSITY, seed=17)}),
]

# Both drives are the machine's floppy devices, named in the configuration
# rather than left to the default, as a user with real drives would.
DRIVE_CONFIGURATION = b"""[A]
floppy = /dev/fd0
[B]
floppy = /dev/fd1
"""


PR_SET_PDEATHSIG = 1


def die_with_parent():
    """In the child before exec: qemu gets SIGKILL when this script ends, even
    when ctest's time-out kills the script itself."""
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_PDEATHSIG, signal.SIGKILL)


def kvm_works(work, kernel):
    """True when KVM can run this kernel: the device must answer, and a boot
    to a trivial init must finish in a few seconds. Some sandboxes offer a
    /dev/kvm that runs real-mode code but hangs once the kernel starts, so
    only a real boot tells."""
    try:
        fd = os.open("/dev/kvm", os.O_RDWR)
    except OSError:
        return False
    try:
        if fcntl.ioctl(fd, 0xAE00) != 12:  # KVM_GET_API_VERSION
            return False
    except OSError:
        return False
    finally:
        os.close(fd)
    # A folder of its own: the program's boot may probe beside the others.
    os.makedirs(work, exist_ok=True)
    probe_dir = tempfile.mkdtemp(prefix="kvm-probe-", dir=work)
    init = os.path.join(probe_dir, "init")
    with open(init, "w") as f:
        f.write("#!/bin/sh\necho KVM-PROBE-OK\npoweroff -f\n")
    with open(f"{probe_dir}/initrd.img", "wb") as f:
        f.write(initramfs.build(BUSYBOX, init, [], []))
    cmd = [QEMU, "-M", "pc", "-m", "128", "-nodefaults", "-no-user-config", "-nic", "none",
           "-display", "none", "-no-reboot", "-accel", "kvm", "-cpu", "host",
           "-kernel", kernel, "-initrd", f"{probe_dir}/initrd.img",
           "-append", "console=ttyS0 panic=-1 quiet", "-serial", "stdio"]
    try:
        out = subprocess.run(cmd, stdin=subprocess.DEVNULL, capture_output=True,
                             timeout=KVM_PROBE_SECONDS, preexec_fn=die_with_parent).stdout
    except subprocess.TimeoutExpired:
        return False
    finally:
        shutil.rmtree(probe_dir, ignore_errors=True)
    return b"KVM-PROBE-OK" in out


def qemu_command(boot_dir, sockets, boot, kernel, initrd, use_kvm):
    append = f"console=ttyS0 panic=-1 quiet floppy_vm.filter={boot.guest_filter}"
    cmd = [QEMU, "-M", "pc", "-m", "256", "-nodefaults", "-no-user-config",
           "-nic", "none", "-display", "none", "-no-reboot",
           "-kernel", kernel, "-initrd", initrd, "-append", append,
           "-chardev", f"file,id=console,path={boot_dir}/console.log",
           "-serial", "chardev:console"]
    cmd += ["-accel", "kvm", "-cpu", "host"] if use_kvm else ["-accel", "tcg"]
    if boot.other_media:
        # The human monitor changes disks; the guest asks for a change on ttyS1.
        cmd += ["-monitor", f"unix:{sockets}/monitor.sock,server=on,wait=off",
                "-chardev", f"socket,id=host,path={sockets}/host.sock,server=on,wait=off",
                "-serial", "chardev:host"]
    for unit in ["A", "B"]:
        cmd += ["-global", f"isa-fdc.fdtype{unit}={boot.drive_kind}"]
    for index, (letter, medium) in enumerate([("a", boot.drive_a), ("b", boot.drive_b)]):
        drive = f"if=floppy,index={index}"
        if medium.size:
            drive += f",format=raw,file={boot_dir}/{letter}.img"
            if medium.read_only:
                drive += ",readonly=on"
        cmd += ["-drive", drive]
    return cmd


def prepare(work, boot, guest, kernel_release, use_kvm):
    boot_dir = os.path.join(work, boot.name)
    shutil.rmtree(boot_dir, ignore_errors=True)
    os.makedirs(boot_dir)
    originals = {}
    for letter, medium in [("a", boot.drive_a), ("b", boot.drive_b)] + list(boot.other_media.items()):
        originals[letter] = medium.content()
        if medium.size:
            with open(f"{boot_dir}/{letter}.img", "wb") as f:
                f.write(originals[letter])
    with open(guest, "rb") as f:
        guest_bytes = f.read()
    # The guest compares what it reads with the bytes the drives were given.
    extra = [("guest/floppy_vm_guest", guest_bytes, 0o755),
             ("guest/a.img", originals["a"], 0o644),
             ("guest/b.img", originals["b"], 0o644),
             ("config/brinekeg/drives.conf", DRIVE_CONFIGURATION, 0o644)]
    modules = initramfs.module_load_order(kernel_release, "floppy")
    archive = initramfs.build(BUSYBOX, os.path.join(HERE, "init.sh"), modules, extra)
    initrd = f"{boot_dir}/initrd.img"
    with open(initrd, "wb") as f:
        f.write(archive)
    kernel = f"/boot/vmlinuz-{kernel_release}"
    # Socket paths are short whatever the build folder: a Unix socket's name
    # has room for about a hundred bytes.
    sockets = tempfile.mkdtemp(prefix="floppy-vm-")
    cmd = qemu_command(boot_dir, sockets, boot, kernel, initrd, use_kvm)
    return boot_dir, sockets, originals, cmd


class Run:
    """One boot in progress."""

    def __init__(self, boot, boot_dir, sockets, originals, cmd):
        self.boot = boot
        self.boot_dir = boot_dir
        self.sockets = sockets
        self.originals = originals
        self.started = time.monotonic()
        self.process = subprocess.Popen(cmd, stdin=subprocess.DEVNULL,
                                        stdout=open(f"{boot_dir}/qemu.log", "wb"),
                                        stderr=subprocess.STDOUT,
                                        preexec_fn=die_with_parent)
        self.verdict_at = None
        self.failure = None
        self.seconds = None
        self.swaps = None
        if boot.other_media:
            connect_by = self.started + 10
            self.monitor = monitor.Monitor(f"{sockets}/monitor.sock", connect_by)
            self.swaps = monitor.SwapService(f"{sockets}/host.sock", self.monitor, boot_dir, connect_by)

    def console(self):
        try:
            with open(f"{self.boot_dir}/console.log", "rb") as f:
                return f.read().decode("utf-8", "replace")
        except FileNotFoundError:
            return ""

    def verdict(self):
        for line in self.console().splitlines():
            if line.startswith(VERDICT):
                return line[len(VERDICT):].strip()
        return None

    def poll(self, now, deadline):
        """True once this boot has ended, by itself or killed."""
        if self.swaps and self.process.poll() is None:
            self.swaps.poll()
        if self.process.poll() is not None:
            self.seconds = now - self.started
            return True
        if self.verdict_at is None and self.verdict() is not None:
            self.verdict_at = now
        late = self.verdict_at is not None and now - self.verdict_at > POWEROFF_GRACE
        if now > deadline or late:
            self.process.kill()
            self.process.wait()
            self.seconds = now - self.started
            if self.verdict() is None:
                self.failure = f"no verdict within {deadline - self.started:.0f} s; qemu killed"
            return True
        return False


def tests_no_boot_runs(guest):
    """The guest's tests that no boot's filter selects: each belongs to a
    medium set-up, and one left out would never run."""
    listing = subprocess.run([guest, "--gtest_list_tests"], capture_output=True, text=True,
                             check=True).stdout
    names, suite = [], ""
    for line in listing.splitlines():
        if not line.startswith(" "):
            suite = line.strip()
        elif line.strip():
            names.append(suite + line.split()[0])
    patterns = [p for b in BOOTS for p in b.guest_filter.split(":")]
    return [n for n in names if not any(fnmatch.fnmatchcase(n, p) for p in patterns)]


def judge(run):
    """The list of failures of a finished boot."""
    failures = []
    if run.failure:
        failures.append(run.failure)
    verdict = run.verdict()
    if verdict is None and not run.failure:
        failures.append(f"qemu ended (status {run.process.returncode}) without a verdict; "
                        f"see {run.boot_dir}/qemu.log")
    if verdict is not None and verdict != "PASS":
        failures.append(f"guest verdict: {verdict}")
    console = run.console()
    for line in run.boot.console_shows:
        if line not in console:
            failures.append(f"no line on the console saying \"{line}\"")
    if verdict == "PASS" and run.boot.b_afterwards:
        description, expected = run.boot.b_afterwards
        with open(f"{run.boot_dir}/b.img", "rb") as f:
            actual = f.read()
        want = expected(run.originals)
        if actual != want:
            first = next((i for i, (x, y) in enumerate(zip(actual, want)) if x != y),
                         min(len(actual), len(want)))
            failures.append(f"B:'s image file ({len(actual)} bytes) should {description} "
                            f"({len(want)} bytes), but differs from byte {first} on")
    return failures


def run_program(args, release, use_kvm):
    """The boot that runs the program itself and copies through its window."""
    missing = program_files.missing() + [t for t in ["objcopy", "cmp"] if not shutil.which(t)]
    if missing:
        print("floppy_vm program boot skipped: missing " + ", ".join(missing))
        return 77
    sockets = tempfile.mkdtemp(prefix="floppy-vm-")
    started = time.monotonic()
    boot_dir, contents, port, cmd = program_boot.prepare(args.work, args.program, release, use_kvm,
                                                         original, blank, sockets)
    print(f"archive made in {time.monotonic() - started:.1f} s")
    process = subprocess.Popen(cmd, stdin=subprocess.DEVNULL, stdout=open(f"{boot_dir}/qemu.log", "wb"),
                               stderr=subprocess.STDOUT, preexec_fn=die_with_parent)
    deadline = started + program_boot.DEADLINE
    failures = []
    try:
        scenario = program_boot.Scenario(port, sockets, boot_dir, deadline)
    except OSError as e:
        process.kill()
        print(f"floppy_vm program boot: FAILED, qemu did not offer its sockets: {e}")
        return 1
    while process.poll() is None and time.monotonic() < deadline:
        if scenario.failure and not scenario.thread.is_alive():
            break  # the run has stopped: nothing more will happen
        time.sleep(0.2)
    if process.poll() is None:
        # The guest powers off by itself once the program has ended.
        try:
            process.wait(timeout=max(0, min(POWEROFF_GRACE, deadline - time.monotonic())))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()
            failures.append("the guest did not power off in time; qemu killed")
    scenario.thread.join(timeout=5)
    with open(f"{boot_dir}/console.log", "rb") as f:
        console = f.read().decode("utf-8", "replace")
    verdict = next((l[len(VERDICT):].strip() for l in console.splitlines() if l.startswith(VERDICT)), None)
    if verdict != "PASS":
        failures.append(f"guest verdict: {verdict}")
    judged, shown = program_boot.judge(boot_dir, contents, scenario, console)
    failures += judged
    print("\n===== what the user did =====")
    print("\n".join(scenario.transcript))
    print("\n===== the guest's console =====")
    print("\n".join(l for l in console.splitlines() if not l.startswith("[")))
    print("\n===== the copies =====")
    print("\n".join(shown))
    for failure in failures:
        print(f"FAILURE (program): {failure}")
    shutil.rmtree(sockets, ignore_errors=True)
    print(f"\nfloppy_vm program boot: {'FAILED' if failures else 'passed'} in "
          f"{time.monotonic() - started:.1f} s")
    return 1 if failures else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--guest", help="the static guest test program")
    parser.add_argument("--program", help="the program itself: run only the boot that copies through its window")
    parser.add_argument("--work", required=True, help="a directory for images and logs")
    parser.add_argument("--only", help="run only the boot of this name")
    args = parser.parse_args()
    if not args.guest and not args.program:
        parser.error("--guest or --program")

    release = initramfs.kernel_release()
    missing = [what for what, ok in [(QEMU, shutil.which(QEMU)),
                                     (BUSYBOX, os.path.isfile(BUSYBOX)),
                                     ("a kernel in /boot with /lib/modules", release)] if not ok]
    if missing:
        print("floppy_vm skipped: missing " + ", ".join(missing))
        return 77

    if args.program:
        kernel = f"/boot/vmlinuz-{release}"
        use_kvm = kvm_works(args.work, kernel)
        print(f"kernel {release}, {'KVM' if use_kvm else 'TCG (KVM unusable)'}, the program's own boot")
        return run_program(args, release, use_kvm)

    orphans = tests_no_boot_runs(args.guest)
    if orphans:
        print("floppy_vm: FAILED, no boot runs " + ", ".join(orphans))
        return 1

    kernel = f"/boot/vmlinuz-{release}"
    use_kvm = kvm_works(args.work, kernel)
    boots = [b for b in BOOTS if not args.only or b.name == args.only]
    print(f"kernel {release}, {'KVM' if use_kvm else 'TCG (KVM unusable)'}, "
          f"{len(boots)} boot(s) in parallel")
    started = time.monotonic()
    deadline = started + RUN_DEADLINE
    runs = [Run(b, *prepare(args.work, b, args.guest, release, use_kvm)) for b in boots]
    pending = list(runs)
    while pending:
        now = time.monotonic()
        pending = [r for r in pending if not r.poll(now, deadline)]
        time.sleep(0.1)

    failed = False
    for run in runs:
        failures = judge(run)
        status = "FAILED" if failures else "passed"
        print(f"\n===== boot {run.boot.name}: {status} in {run.seconds:.1f} s =====")
        print(run.console().rstrip())
        for failure in failures:
            print(f"FAILURE ({run.boot.name}): {failure}")
        shutil.rmtree(run.sockets, ignore_errors=True)
        failed = failed or bool(failures)
    print(f"\nfloppy_vm: {'FAILED' if failed else 'passed'} in {time.monotonic() - started:.1f} s")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
