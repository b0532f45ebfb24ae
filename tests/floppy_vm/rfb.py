"""A small RFB (VNC) client: enough of the protocol to send keys to a VNC
server as a user's keyboard would and to keep a copy of its screen, so that
a test can wait for the screen to change after a key. Raw encoding only,
32 bits a pixel; no authentication (the server offers "None")."""

import socket
import struct
import threading
import time
import zlib

KEYSYMS = {
    "Return": 0xFF0D, "Escape": 0xFF1B, "Tab": 0xFF09, "Home": 0xFF50, "Up": 0xFF52,
    "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53, "Alt": 0xFFE9, "Shift": 0xFFE1,
    "Control": 0xFFE3, "space": 0x0020,
}


def keysym(name):
    if name in KEYSYMS:
        return KEYSYMS[name]
    if len(name) == 1 and 0x20 <= ord(name) < 0x7F:
        return ord(name)
    raise ValueError(f"no keysym for {name!r}")


class Client:
    def __init__(self, host, port, deadline):
        while True:
            self._socket = socket.socket()
            try:
                self._socket = socket.create_connection((host, port), timeout=5)
                version = self._recv(12)
                if version.startswith(b"RFB "):
                    break
            except OSError:
                pass
            self._socket.close()
            if time.monotonic() > deadline:
                raise TimeoutError("no VNC server answered")
            time.sleep(0.5)
        self._socket.settimeout(None)
        self._send_lock = threading.Lock()
        self._socket.sendall(b"RFB 003.008\n")
        count = self._recv(1)[0]
        if count == 0:
            raise ConnectionError("the VNC server refused: " + self._reason())
        types = self._recv(count)
        if 1 not in types:
            raise ConnectionError(f"the VNC server wants authentication ({list(types)})")
        self._socket.sendall(bytes([1]))
        if struct.unpack(">I", self._recv(4))[0] != 0:
            raise ConnectionError("the VNC server refused: " + self._reason())
        self._socket.sendall(bytes([1]))  # shared
        self.width, self.height = struct.unpack(">HH", self._recv(4))
        self._recv(16)  # its pixel format: ours is set below
        self.name = self._recv(struct.unpack(">I", self._recv(4))[0]).decode("utf-8", "replace")
        # 32 bits a pixel, little-endian, red at bit 16, green 8, blue 0.
        self._socket.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        self._socket.sendall(struct.pack(">BxHi", 2, 1, 0))  # encodings: raw
        self.screen = bytearray(self.width * self.height * 4)
        self.changes = 0          # updates that changed a pixel
        self.changed_at = time.monotonic()
        self._condition = threading.Condition()
        self._closed = False
        self._reader = threading.Thread(target=self._read_updates, daemon=True)
        self._reader.start()
        self._request(incremental=False)

    def _recv(self, n):
        out = b""
        while len(out) < n:
            chunk = self._socket.recv(n - len(out))
            if not chunk:
                raise ConnectionError("the VNC server closed the connection")
            out += chunk
        return out

    def _reason(self):
        return self._recv(struct.unpack(">I", self._recv(4))[0]).decode("utf-8", "replace")

    def _request(self, incremental=True):
        with self._send_lock:
            self._socket.sendall(struct.pack(">BBHHHH", 3, 1 if incremental else 0, 0, 0,
                                             self.width, self.height))

    def _read_updates(self):
        try:
            while True:
                kind = self._recv(1)[0]
                if kind == 0:
                    self._read_rectangles()
                    self._request()
                elif kind == 1:  # colour map entries: not used in true colour
                    _, count = struct.unpack(">xHH", self._recv(5))
                    self._recv(6 * count)
                elif kind == 2:  # bell
                    pass
                elif kind == 3:  # cut text
                    self._recv(struct.unpack(">3xI", self._recv(7))[0])
                else:
                    raise ConnectionError(f"unknown server message {kind}")
        except (ConnectionError, OSError):
            with self._condition:
                self._closed = True
                self._condition.notify_all()

    def _read_rectangles(self):
        count = struct.unpack(">xH", self._recv(3))[0]
        changed = False
        for _ in range(count):
            x, y, w, h, encoding = struct.unpack(">HHHHi", self._recv(12))
            if encoding != 0:
                raise ConnectionError(f"the server sent encoding {encoding}, not raw")
            data = self._recv(w * h * 4)
            for row in range(h):
                start = ((y + row) * self.width + x) * 4
                line = data[row * w * 4:(row + 1) * w * 4]
                if self.screen[start:start + w * 4] != line:
                    self.screen[start:start + w * 4] = line
                    changed = True
        if changed:
            with self._condition:
                self.changes += 1
                self.changed_at = time.monotonic()
                self._condition.notify_all()

    def key(self, *names):
        """Presses the keys in order and lets go of them in reverse, as a
        chord: key("Alt", "p") is Alt+P."""
        syms = [keysym(n) for n in names]
        with self._send_lock:
            for s in syms:
                self._socket.sendall(struct.pack(">BBxxI", 4, 1, s))
            for s in reversed(syms):
                self._socket.sendall(struct.pack(">BBxxI", 4, 0, s))

    def wait_for_change(self, since, timeout):
        """True once the screen has changed more than `since` times."""
        end = time.monotonic() + timeout
        with self._condition:
            while self.changes <= since and not self._closed:
                left = end - time.monotonic()
                if left <= 0:
                    return False
                self._condition.wait(left)
            return self.changes > since

    def wait_until_still(self, quiet, timeout):
        """True once the screen has not changed for `quiet` seconds."""
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            with self._condition:
                still_for = time.monotonic() - self.changed_at
            if still_for >= quiet:
                return True
            time.sleep(min(quiet - still_for, 0.1) + 0.01)
        return False

    def save_png(self, path):
        rows = b"".join(b"\0" + bytes(self._rgb_row(y)) for y in range(self.height))
        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        png = (b"\x89PNG\r\n\x1a\n"
               + chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0))
               + chunk(b"IDAT", zlib.compress(rows, 6)) + chunk(b"IEND", b""))
        with open(path, "wb") as f:
            f.write(png)

    def _rgb_row(self, y):
        out = bytearray()
        row = self.screen[y * self.width * 4:(y + 1) * self.width * 4]
        for i in range(0, len(row), 4):
            out += bytes((row[i + 2], row[i + 1], row[i]))
        return out

    def close(self):
        try:
            self._socket.close()
        except OSError:
            pass
