"""Builds the guest's initial RAM file system: a newc cpio archive written
directly, so that device nodes and root ownership need no privileges."""

import gzip
import lzma
import os
import shutil
import stat
import subprocess

NEWC_MAGIC = b"070701"


class Archive:
    """A newc archive assembled in memory; entries keep the order of adding,
    so every directory is added before what it holds."""

    def __init__(self):
        self._entries = []
        self._inode = 1

    def directory(self, path):
        self._add(path, stat.S_IFDIR | 0o755, b"")

    def file(self, path, data, mode=0o644):
        self._add(path, stat.S_IFREG | mode, data)

    def symlink(self, path, target):
        self._add(path, stat.S_IFLNK | 0o777, target.encode())

    def char_device(self, path, major, minor):
        self._add(path, stat.S_IFCHR | 0o600, b"", (major, minor))

    def _add(self, path, mode, data, rdev=(0, 0)):
        self._entries.append((path.lstrip("/"), mode, data, rdev, self._inode))
        self._inode += 1

    def bytes(self):
        out = bytearray()
        for name, mode, data, rdev, inode in self._entries:
            out += _header(name, mode, len(data), rdev, inode)
            out += name.encode() + b"\0"
            _pad(out)
            out += data
            _pad(out)
        out += _header("TRAILER!!!", 0, 0, (0, 0), 0) + b"TRAILER!!!\0"
        _pad(out)
        return bytes(out)


def _header(name, mode, size, rdev, inode):
    fields = [inode, mode, 0, 0, 1, 0, size, 0, 0, rdev[0], rdev[1], len(name) + 1, 0]
    return NEWC_MAGIC + b"".join(b"%08X" % f for f in fields)


def _pad(buffer):
    buffer += b"\0" * (-len(buffer) % 4)


def kernel_release():
    """The release of the installed kernel that has both an image in /boot
    and a module tree; the newest if there are several."""
    releases = []
    for name in os.listdir("/boot"):
        if name.startswith("vmlinuz-"):
            release = name[len("vmlinuz-"):]
            if os.path.isfile(f"/lib/modules/{release}/modules.dep"):
                releases.append(release)
    if not releases:
        return None
    return sorted(releases, key=_version_key)[-1]


def _version_key(release):
    parts = []
    for piece in release.replace("-", ".").split("."):
        parts.append((0, int(piece), "") if piece.isdigit() else (1, 0, piece))
    return parts


def module_load_order(release, module):
    """The modules to load, dependencies first, for module (a name such as
    "floppy"), resolved through modules.dep."""
    tree = f"/lib/modules/{release}"
    deps = {}
    with open(f"{tree}/modules.dep") as dep_file:
        for line in dep_file:
            path, _, rest = line.partition(":")
            deps[path] = rest.split()
    wanted = [p for p in deps if _module_name(p) == module]
    if not wanted:
        raise RuntimeError(f"module {module} not in {tree}/modules.dep")
    order = []

    def visit(path):
        if path in order:
            return
        for dep in deps.get(path, []):
            visit(dep)
        order.append(path)

    visit(wanted[0])
    return [f"{tree}/{p}" for p in order]


def _module_name(path):
    base = os.path.basename(path)
    return base.split(".ko")[0].replace("-", "_")


def module_bytes(path):
    """The module's object code, uncompressed: busybox insmod takes plain
    objects only."""
    with open(path, "rb") as f:
        data = f.read()
    if path.endswith(".xz"):
        return lzma.decompress(data)
    if path.endswith(".gz"):
        return gzip.decompress(data)
    if path.endswith(".zst"):
        if not shutil.which("zstd"):
            raise RuntimeError(f"{path} is zstd-compressed and zstd is not installed")
        return subprocess.run(["zstd", "-dc", path], check=True, capture_output=True).stdout
    return data


BUSYBOX_PATH = "/bin/busybox"
BUSYBOX_APPLETS = ["sh", "mount", "insmod", "poweroff", "mkdir", "cat", "sleep",
                   "echo", "ls", "dmesg", "sync", "test", "[", "ifconfig", "stty", "tail", "sed",
                   "sort", "tr", "chmod"]


def build(busybox, init_script, modules, extra_files, links=(), directories=()):
    """The archive's bytes. modules: host paths in load order; extra_files:
    (guest path, bytes, mode) for the guest program and its data; links:
    (guest path, target) symbolic links; directories: empty ones to make."""
    archive = Archive()
    for d in ["bin", "dev", "proc", "sys", "tmp", "modules"]:
        archive.directory(d)
    archive.char_device("dev/console", 5, 1)
    archive.char_device("dev/null", 1, 3)
    with open(busybox, "rb") as f:
        archive.file("bin/busybox", f.read(), 0o755)
    for applet in BUSYBOX_APPLETS:
        archive.symlink(f"bin/{applet}", "busybox")
    with open(init_script, "rb") as f:
        archive.file("init", f.read(), 0o755)
    names = []
    for path in modules:
        name = _module_name(path) + ".ko"
        archive.file(f"modules/{name}", module_bytes(path))
        names.append(name)
    archive.file("modules/order", ("\n".join(names) + "\n").encode())
    made = {"bin", "dev", "proc", "sys", "tmp", "modules"}

    def parents_of(path, include_self=False):
        parent = path.strip("/") if include_self else os.path.dirname(path.strip("/"))
        parts = parent.split("/") if parent else []
        for i in range(1, len(parts) + 1):
            d = "/".join(parts[:i])
            if d not in made:
                archive.directory(d)
                made.add(d)

    # Links to directories (/lib to usr/lib) first, as the host has them, so
    # that nothing makes a directory in their place.
    for guest_path, target in sorted(links, key=lambda l: l[0].count("/")):
        parents_of(guest_path)
        archive.symlink(guest_path, target)
        made.add(guest_path.strip("/"))
    for guest_path, data, mode in extra_files:
        parents_of(guest_path)
        archive.file(guest_path, data, mode)
    for d in directories:
        parents_of(d, include_self=True)
    return archive.bytes()
