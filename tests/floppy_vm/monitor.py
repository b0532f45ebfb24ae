"""The host's hands on a running guest: qemu's human monitor, to change the
medium in an emulated drive as a user changes disks, and the service that
does so when the guest asks on its second serial port."""

import os
import socket
import time

PROMPT = b"(qemu) "
DRIVE_NODES = {"A": "floppy0", "B": "floppy1"}


def connect_unix(path, deadline):
    """A connection to qemu's listening socket, once qemu has made it."""
    while True:
        try:
            s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            s.connect(path)
            return s
        except OSError:
            s.close()
            if time.monotonic() > deadline:
                raise
            time.sleep(0.05)


class Monitor:
    def __init__(self, path, deadline):
        self._socket = connect_unix(path, deadline)
        self._socket.settimeout(30)
        self._read_to_prompt()

    def _read_to_prompt(self):
        out = b""
        while not out.endswith(PROMPT):
            chunk = self._socket.recv(4096)
            if not chunk:
                raise ConnectionError("qemu's monitor closed")
            out += chunk
        return out[:-len(PROMPT)].decode("utf-8", "replace")

    def command(self, text):
        self._socket.sendall(text.encode() + b"\n")
        return self._read_to_prompt()

    def change_medium(self, letter, image):
        """Puts image into drive letter; qemu raises the drive's disk-change
        line as a real drive does when a disk is taken out."""
        answer = self.command(f"change {DRIVE_NODES[letter]} {image} raw")
        # The monitor echoes the command; anything past it is an error.
        problems = [l for l in answer.splitlines()[1:] if l.strip()]
        if problems:
            raise RuntimeError(f"qemu could not change {letter}: {' '.join(problems)}")


class SwapService:
    """Answers the guest's "swap B name" lines on its second serial port:
    the medium name.img of the boot's folder goes into drive B, then
    "swapped"."""

    def __init__(self, port_path, monitor, boot_dir, deadline):
        self._socket = connect_unix(port_path, deadline)
        self._socket.setblocking(False)
        self._monitor = monitor
        self._boot_dir = boot_dir
        self._pending = b""
        self.swaps = []  # (letter, name), in order

    def poll(self):
        try:
            chunk = self._socket.recv(4096)
        except BlockingIOError:
            return
        if not chunk:
            return
        self._pending += chunk
        while b"\n" in self._pending:
            line, self._pending = self._pending.split(b"\n", 1)
            words = line.decode("utf-8", "replace").split()
            if len(words) == 3 and words[0] == "swap" and words[1] in DRIVE_NODES:
                image = os.path.join(self._boot_dir, words[2] + ".img")
                self._monitor.change_medium(words[1], image)
                self.swaps.append((words[1], words[2]))
                self._socket.setblocking(True)
                self._socket.sendall(b"swapped\n")
                self._socket.setblocking(False)
