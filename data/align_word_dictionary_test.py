#!/usr/bin/env python3
"""Tests of align_word_dictionary.py over character tables of every length
residue: the trie starts on a multiple of 8, the table reads the same values
and every byte after it is unchanged. With a file argument (a word
dictionary the build aligned) it also checks that file's trie offset."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import align_word_dictionary as a  # noqa: E402


def table(chars):
    out = bytearray(a.encode_varint(len(chars), len(a.encode_minimal(len(chars)))))
    for c in chars:
        b = c.encode("utf-8")
        out += a.encode_minimal(len(b)) + b
    return bytes(out)


def parse(data):
    count, at = a.read_varint(data, 0)
    entries = []
    for _ in range(count):
        length, at = a.read_varint(data, at)
        entries.append(data[at:at + length])
        at += length
    return entries, at


def main(argv):
    failures = 0
    tail = b"\x10\x00\x00\x00" + bytes(range(16))  # trie length and image
    # 0 to 200 characters of one to three bytes: every residue of the table
    # length, and entry counts of one and two varint bytes.
    alphabet = [chr(0x61 + i % 26) if i % 3 == 0 else chr(0x905 + i)
                for i in range(200)]
    for n in range(201):
        data = table(alphabet[:n]) + tail
        out = a.align(data)
        entries, end = parse(out)
        want, want_end = parse(data)
        if (end + 4) % 8 != 0 or entries != want or \
                out[end:] != data[want_end:]:
            print("FAILED: %d characters" % n)
            failures += 1
    for path in argv[1:]:
        with open(path, "rb") as f:
            data = f.read()
        _, end = parse(data)
        if (end + 4) % 8 != 0:
            print("FAILED: the trie of %s starts at %d" % (path, end + 4))
            failures += 1
    print("%d failures" % failures)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
