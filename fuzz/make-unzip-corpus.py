#!/usr/bin/env python3
"""Writes the seed archives of unzip_fuzzer into fuzz/unzip-corpus/.

The archives are put together byte by byte here, because the names that matter (climbing
"..", absolute, backslashes, a folder entry before its files) are those a zipper refuses.
    fuzz/make-unzip-corpus.py
"""
import os
import struct
import zlib

STORED, DEFLATED = 0, 8
UTF8_NAME = 1 << 11
# 2026-03-01 12:00:00 in MS-DOS form.
DOS_TIME, DOS_DATE = 12 << 11, ((2026 - 1980) << 9) | (3 << 5) | 1


def archive(entries):
    """entries: (name bytes, content bytes, method) in order."""
    body, central = b"", b""
    for name, content, method in entries:
        packed = content
        if method == DEFLATED:
            squeeze = zlib.compressobj(9, zlib.DEFLATED, -15)
            packed = squeeze.compress(content) + squeeze.flush()
        crc = zlib.crc32(content)
        flag = UTF8_NAME if any(b > 0x7F for b in name) else 0
        fields = struct.pack("<HHHHHIIIH", 20, flag, method, DOS_TIME, DOS_DATE, crc,
                             len(packed), len(content), len(name))
        central += (struct.pack("<IH", 0x02014B50, 20) + fields +
                    struct.pack("<HHHHII", 0, 0, 0, 0, 0, len(body)) + name)
        body += struct.pack("<I", 0x04034B50) + fields + struct.pack("<H", 0) + name + packed
    end = struct.pack("<IHHHHIIH", 0x06054B50, 0, 0, len(entries), len(entries), len(central),
                      len(body), 0)
    return body + central + end


SEEDS = {
    # What zipFolder writes for P holding a, an empty folder and s/b.
    "folder": [(b"P/a", b"alpha\n", STORED), (b"P/s/b", b"beta\n", STORED)],
    "bundle": [(b"Doc.pages/index.xml", b"<doc/>" * 50, DEFLATED),
               (b"Doc.pages/Data/pic.png", bytes(range(256)), STORED),
               (b"Doc.Pages/other", b"case", STORED)],
    "folder-entries": [(b"P", b"", STORED), (b"P/a", b"a", STORED), (b"Q/", b"", STORED),
                       (b"Q/s/b", b"b", DEFLATED), (b"R/", b"", STORED)],
    "climbing": [(b"../evil", b"x", STORED), (b"P/../../evil", b"x", STORED),
                 (b"/tmp/zelto-evil", b"x", STORED), (b"..\\evil", b"x", STORED),
                 (b"P//x", b"x", STORED), (b"P/./x", b"x", STORED), (b"P/ok", b"ok", STORED)],
    "utf8": [("Dossier été/日本語.txt".encode(), "été".encode(), DEFLATED),
             (b"P/\xff\xfe", b"not utf-8", STORED)],
    # Inflates past the fuzzer's limit per entry.
    "bomb": [(b"P/zeros", bytes(100 * 1024), DEFLATED), (b"P/after", b"after", STORED)],
    "empty": [],
}

if __name__ == "__main__":
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "unzip-corpus")
    os.makedirs(here, exist_ok=True)
    for name, entries in SEEDS.items():
        with open(os.path.join(here, name + ".zip"), "wb") as out:
            out.write(archive(entries))
