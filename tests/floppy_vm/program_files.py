"""What the guest needs to run the program itself: the program and the
shared libraries it and its Qt platform plugin load, a VNC X server with its
keyboard compiler and keymaps, xdotool to name the windows on the screen,
fonts with their configuration. All are taken from this machine, at the
paths they have here, so the guest runs the very files the host would."""

import os
import subprocess

QT_PLUGINS = "/usr/lib/x86_64-linux-gnu/qt6/plugins"
PROGRAMS = ["/usr/bin/Xtigervnc", "/usr/bin/xkbcomp", "/usr/bin/xdotool"]
PLUGINS = [f"{QT_PLUGINS}/platforms/libqxcb.so"]
DATA_TREES = ["/usr/share/X11/xkb", "/usr/share/X11/locale", "/etc/fonts",
              "/usr/share/fonts/truetype/liberation", "/usr/share/fonts/opentype/urw-base35"]
# Taken where the machine has them: fontconfig's own data and its usual
# fallback face.
OPTIONAL_TREES = ["/usr/share/fontconfig", "/usr/share/fonts/truetype/dejavu"]


def missing():
    """What of the above this machine lacks (the boot is then skipped)."""
    return [p for p in PROGRAMS + PLUGINS + DATA_TREES if not os.path.exists(p)]


def _libraries(binary):
    out = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
    found = []
    for line in out.splitlines():
        parts = line.split()
        if "=>" in parts:
            target = parts[parts.index("=>") + 1]
            if target.startswith("/"):
                found.append(target)
        elif parts and parts[0].startswith("/"):
            found.append(parts[0])  # the dynamic loader
    return found


def _usr_path(path):
    """The path without the merged-/usr links (/lib is usr/lib here): the guest
    has the same links, and every file goes in once, under /usr."""
    directory, name = os.path.split(os.path.abspath(path))
    return os.path.join(os.path.realpath(directory), name)


class Files:
    """Files and links for the archive, each once."""

    def __init__(self):
        self.files = {}     # guest path: host path
        self.links = {}     # guest path: target

    def add(self, path):
        path = _usr_path(path)
        if path in self.files or path in self.links:
            return
        if os.path.islink(path):
            target = os.readlink(path)
            self.links[path] = target
            self.add(os.path.join(os.path.dirname(path), target))
        else:
            self.files[path] = path

    def add_tree(self, top):
        for directory, _, names in os.walk(top):
            for name in names:
                self.add(os.path.join(directory, name))

    def add_binary(self, path):
        self.add(path)
        for library in _libraries(path):
            self.add(library)

    def entries(self):
        """(guest path, bytes, mode) and (guest path, link target) lists."""
        out = []
        for guest, host in sorted(self.files.items()):
            mode = os.stat(host).st_mode & 0o777
            with open(host, "rb") as f:
                out.append((guest, f.read(), mode))
        return out, sorted(self.links.items())


def collect(program):
    files = Files()
    for binary in [program] + PROGRAMS + PLUGINS:
        files.add_binary(binary)
    for tree in DATA_TREES + [t for t in OPTIONAL_TREES if os.path.isdir(t)]:
        files.add_tree(tree)
    return files.entries()
