#!/usr/bin/env python3
"""The state of a Wine system as lines of text, and the differences between two such states.

  system_snapshot.py take PREFIX OUT
      writes one line per registry key, registry value, folder and file of the prefix:
        key   HKLM\\software\\example
        value HKLM\\software\\example\\"name"=str:"data"
        dir   C:\\example
        file  C:\\example\\app.txt size=12 sha1=...
      The registry is read from the files Wine keeps it in (system.reg, user.reg), so the
      prefix's wineserver must have ended (wineserver -w) and written them. Key paths and value
      names are compared without case, as Windows compares them; the data keeps its case. The
      time stamps Wine writes beside each key are left out: they change whenever a key is
      opened for writing, even when nothing in it changes.
  system_snapshot.py diff BEFORE AFTER ALLOWED
      prints every line that is only in BEFORE ("- ") or only in AFTER ("+ ") and matches no
      pattern of ALLOWED, and exits with 1 when there is one. ALLOWED has one regular
      expression per line, matched against the whole line with its "- " or "+ ", followed by
      "  # " and the reason that difference is not the product's; lines starting with # are
      comments.
"""
import hashlib
import os
import re
import sys

# Registry files of a Wine prefix and the root key their paths are relative to.
REGISTRY_FILES = (("system.reg", "HKLM"), ("user.reg", "HKCU"))

# Folders of drive_c that are not the system's state but Wine's and the session's working
# space. Every other folder is compared.
SKIPPED_FOLDERS = (
    # The temporary folders: setup programs and the uninstaller unpack and run from here, and
    # Windows cleans them on its own terms.
    re.compile(r"^c:\\users\\[^\\]+\\(appdata\\local\\)?temp$"),
    re.compile(r"^c:\\windows\\temp$"),
)


def key_lines(path, root):
    """Yields the snapshot lines of one registry file of Wine."""
    with open(path, encoding="utf-8", errors="surrogateescape") as f:
        text = f.read()
    # A value's data runs on over lines that end with a backslash.
    text = text.replace("\\\n  ", "")
    key = None
    for line in text.splitlines():
        if line.startswith("["):
            # "[Software\\Example] 1702468800": the key, then the time stamp.
            end = line.rindex("]")
            key = root + "\\" + line[1:end].replace("\\\\", "\\").lower()
            yield "key   " + key
        elif key is None or not line or line.startswith("#") or line.startswith(";"):
            # "#time=..." (the key's write time), "#class=...", "#link", comments.
            if line.startswith("#link"):
                yield "link  " + key
            continue
        elif line.startswith("@="):
            yield "value %s\\@=%s" % (key, line[2:])
        elif line.startswith('"'):
            name, data = split_value(line)
            yield 'value %s\\"%s"=%s' % (key, name.lower(), data)


def split_value(line):
    """'"na\\"me"=data' -> ('na\\"me', 'data'): the name runs to the first unescaped quote."""
    at = 1
    while line[at] != '"':
        at += 2 if line[at] == "\\" else 1
    return line[1:at], line[at + 2:]


def file_lines(drive_c):
    """Yields the snapshot lines of the folders and files below drive_c."""
    for folder, subfolders, files in os.walk(drive_c):
        relative = os.path.relpath(folder, drive_c)
        windows = "c:" if relative == "." else "c:\\" + relative.replace("/", "\\").lower()
        if any(p.match(windows) for p in SKIPPED_FOLDERS):
            subfolders[:] = []
            continue
        yield "dir   " + windows
        subfolders.sort()
        for name in sorted(files):
            path = os.path.join(folder, name)
            if os.path.islink(path):
                yield "link  %s\\%s -> %s" % (windows, name.lower(), os.readlink(path))
                continue
            digest = hashlib.sha1()
            with open(path, "rb") as f:
                for block in iter(lambda: f.read(1 << 20), b""):
                    digest.update(block)
            yield "file  %s\\%s size=%d sha1=%s" % (windows, name.lower(),
                                                   os.path.getsize(path), digest.hexdigest())
        # Linked folders (the user's Desktop and Documents lead to the Linux home) are named,
        # not followed: what lies behind them is not the prefix's.
        for name in list(subfolders):
            if os.path.islink(os.path.join(folder, name)):
                subfolders.remove(name)
                yield "link  %s\\%s" % (windows, name.lower())


def take(prefix, out):
    lines = []
    for name, root in REGISTRY_FILES:
        lines.extend(key_lines(os.path.join(prefix, name), root))
    lines.extend(file_lines(os.path.join(prefix, "drive_c")))
    with open(out, "w", encoding="utf-8", errors="surrogateescape") as f:
        f.write("\n".join(sorted(set(lines))) + "\n")


def read_allowed(path):
    allowed = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            pattern, sep, reason = line.partition("  # ")
            if not sep or not reason.strip():
                sys.exit("%s:%d: a pattern without its reason" % (path, number))
            allowed.append(re.compile(pattern.strip()))
    return allowed


def diff(before_path, after_path, allowed_path):
    def read(path):
        with open(path, encoding="utf-8", errors="surrogateescape") as f:
            return set(f.read().splitlines())
    before, after = read(before_path), read(after_path)
    allowed = read_allowed(allowed_path)
    changes = ["- " + line for line in before - after] + ["+ " + line for line in after - before]
    unexplained = sorted((c for c in changes if not any(p.fullmatch(c) for p in allowed)),
                         key=lambda c: (c[2:], c))
    for line in unexplained:
        print(line)
    return 1 if unexplained else 0


def main(argv):
    if len(argv) == 4 and argv[1] == "take":
        take(argv[2], argv[3])
        return 0
    if len(argv) == 5 and argv[1] == "diff":
        return diff(argv[2], argv[3], argv[4])
    sys.exit(__doc__)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
