#!/usr/bin/env python3
"""Writes a data file from a table of entries (code page 437 by Python's own
codec), has the program export it with --export-csv, and reads the CSV back
with the csv module: every field must come back as the table has it."""
import csv
import io
import os
import subprocess
import sys
import tempfile

PROGRAM = sys.argv[1]

DISK_TYPES = ['3½" DD', '5¼" HD', 'Café, Bar']
CLASSES = ['Admiral', 'Captain "Hook"']
SOFTWARE_TYPES = ['Action Game', 'Board, Card']
OS_NAMES = ['Unknown', 'DOS', 'Windows', 'OS/2', 'Other']
PROTECTION = ['Unknown', 'None', 'Protected', 'Cracked']
OBSOLETE = ['Modern', 'Obsolete']

# name, version, disks, software type, disk type, OS, class, protection,
# obsolete (slots; 0 is "Unknown"), install, run, comment.
ENTRIES = [
    ('name, with a comma', '1.0', 2, 1, 1, 1, 1, 1, 0, 'INSTALL', 'RUN', 'plain'),
    ('The "Kraken"', '2"', 1, 2, 2, 2, 2, 2, 1, 'A:\\SETUP', 'K', 'said "arr", twice'),
    ('Half ½ and quarter ¼', '½', 3, 0, 3, 3, 0, 3, 0, 'Café', '', 'é è ê ë ½ ¼'),
    ('', '', 0, 0, 0, 0, 0, 0, 0, '', '', ''),
    ('"', ',', 99, 2, 3, 4, 2, 0, 1, '","', '""', ','),
    ('trailing at the edge of name 31', 'fifteen chars15', 7, 1, 2, 4, 1, 1, 0,
     'install command of 31 chars, 31', 'run command of 31 chars here 31',
     'A comment that is eighty characters long, the widest the data file holds: 80 chr'),
]


def name(table, slot):
    return 'Unknown' if slot == 0 else table[slot - 1]


def data_file():
    for entry in ENTRIES:
        widths = dict(zip((0, 1, 9, 10, 11), (31, 15, 31, 31, 80)))
        for column, width in widths.items():
            assert len(entry[column]) <= width, entry
    lines = ['BRINEKEG', '%VERSION=1.10', '%%DISKTYPES=%d' % len(DISK_TYPES)]
    lines += ['%-15s@@' % t for t in DISK_TYPES]
    lines += ['%%CLASSES=%d' % len(CLASSES)] + CLASSES
    lines += ['%%SOFTWARETYPES=%d' % len(SOFTWARE_TYPES)] + SOFTWARE_TYPES
    lines += ['%BLANKS=' + ','.join('0' for _ in DISK_TYPES), '%%NUMENTRYS=%d' % len(ENTRIES)]
    for (nm, ver, disks, soft, disk, os_, cls, prot, obs, inst, run, comment) in ENTRIES:
        letters = ''.join(chr(ord('A') + n) for n in (disk, cls, soft, os_, prot, obs))
        lines.append('%SOFTWARE')
        lines.append('%-31s%-15s%s%d' % (nm, ver, letters, disks))
        lines.append('%-31s%-31s' % (inst, run))
        lines.append(comment)
    return ('\r\n'.join(lines) + '\r\n').encode('cp437')


def expected_rows():
    rows = [['Name', 'Version', 'Disks', 'Software Type', 'Disk Type', 'Native OS', 'Piracy Class',
             'Protection', 'Obsolete', 'Install', 'Run', 'Comment']]
    for (nm, ver, disks, soft, disk, os_, cls, prot, obs, inst, run, comment) in ENTRIES:
        rows.append([nm, ver, str(disks), name(SOFTWARE_TYPES, soft), name(DISK_TYPES, disk),
                     OS_NAMES[os_], name(CLASSES, cls), PROTECTION[prot], OBSOLETE[obs],
                     inst, run, comment])
    return rows


def run(args, folder):
    env = {k: v for k, v in os.environ.items()
           if k not in ('DISPLAY', 'WAYLAND_DISPLAY', 'QT_QPA_PLATFORM')}
    env['QT_QPA_PLATFORM'] = 'xcb'  # a display would be needed, were one opened
    env['HOME'] = folder
    env['XDG_CONFIG_HOME'] = os.path.join(folder, 'config')
    return subprocess.run([PROGRAM] + args, cwd=folder, env=env, capture_output=True, timeout=30)


def check(condition, what):
    if not condition:
        print('FAILED:', what)
        sys.exit(1)


def main():
    with tempfile.TemporaryDirectory() as folder:
        with open(os.path.join(folder, 'PIRATE.DAT'), 'wb') as f:
            f.write(data_file())
        expected = expected_rows()

        # To a file, the data file taken from the current folder.
        done = run(['--export-csv', 'out.csv'], folder)
        check(done.returncode == 0, 'export to a file: status %d, %r' % (done.returncode, done.stderr))
        with open(os.path.join(folder, 'out.csv'), 'rb') as f:
            raw = f.read()
        check(raw.count(b'\r\n') == len(expected), 'every row ends in CR LF')
        with open(os.path.join(folder, 'out.csv'), newline='', encoding='utf-8') as f:
            got = list(csv.reader(f))
        for want, have in zip(expected, got):
            check(want == have, 'row %r came back as %r' % (want, have))
        check(len(got) == len(expected), '%d rows, not %d' % (len(got), len(expected)))

        # To standard output, the data file named.
        done = run(['--export-csv', '-', 'PIRATE.DAT'], folder)
        check(done.returncode == 0, 'export to standard output: status %d' % done.returncode)
        check(done.stdout == raw, 'standard output holds the same CSV as the file')
        check(list(csv.reader(io.StringIO(done.stdout.decode('utf-8'), newline=''))) == expected,
              'standard output reads back the same')

        # The data file is only read.
        with open(os.path.join(folder, 'PIRATE.DAT'), 'rb') as f:
            check(f.read() == data_file(), 'the data file is unchanged')

        # Failures: status 1 and the reason on standard error, nothing on standard output.
        done = run(['--export-csv', '-', 'missing.dat'], folder)
        check(done.returncode == 1 and b'missing.dat' in done.stderr and done.stdout == b'',
              'a missing data file: status %d, %r' % (done.returncode, done.stderr))
        done = run(['--export-csv'], folder)
        check(done.returncode == 2 and b'needs OUT' in done.stderr,
              'no OUT: status %d, %r' % (done.returncode, done.stderr))
    print('csv export read back: every field as the data file holds it')


main()
