#!/usr/bin/env python3
"""Places the trie image of a word-dictionary file on an 8-byte boundary.

    align_word_dictionary.py <in.bin> <out.bin>

The trie image follows the character table and the 4-byte trie length, so
where it starts depends on the table's length. The reader maps the trie in
place only when it starts on an 8-byte boundary of the mapping (which starts
on a page); otherwise every load copies it. This rewrites the table's leading
varints (the entry count, then the first entry's byte length) in longer,
non-minimal forms (up to 5 bytes, as every varint32 reader accepts) until
the trie starts on a multiple of 8. No value and no other byte changes, so
the file reads exactly as before. A file that already lines up, or an empty
one, is copied unchanged.
"""

import os
import sys

MAX_VARINT32 = 5


def read_varint(data, at):
    """(value, end) of the varint32 at `at`; raises ValueError if invalid."""
    value = 0
    for i in range(MAX_VARINT32):
        if at + i >= len(data):
            raise ValueError("varint runs past the end")
        byte = data[at + i]
        value |= (byte & 0x7F) << (7 * i)
        if byte < 0x80:
            return value & 0xFFFFFFFF, at + i + 1
    raise ValueError("varint longer than 5 bytes")


def encode_varint(value, length):
    """`value` as a varint of exactly `length` bytes (padded with 0x80s)."""
    out = bytearray()
    for i in range(length):
        byte = (value >> (7 * i)) & 0x7F
        out.append(byte | (0x80 if i + 1 < length else 0))
    if value >> (7 * length):
        raise ValueError("value does not fit")
    return bytes(out)


def encode_minimal(value):
    """`value` as the shortest varint."""
    length = 1
    while value >> (7 * length):
        length += 1
    return encode_varint(value, length)


def align(data):
    if not data:
        return data
    count, at = read_varint(data, 0)
    fields = [(0, at, count)]  # (start, end, value) of the varints to widen
    end = at
    for i in range(count):
        length, value_end = read_varint(data, end)
        if i == 0:
            fields.append((end, value_end, length))
        end = value_end + length
    if end > len(data):
        raise ValueError("character table runs past the end")
    missing = (8 - (end + 4) % 8) % 8
    if missing == 0:
        return data
    out = bytearray()
    last = 0
    for start, stop, value in fields:
        width = stop - start
        grow = min(missing, MAX_VARINT32 - width)
        out += data[last:start] + encode_varint(value, width + grow)
        missing -= grow
        last = stop
    if missing:
        raise ValueError("cannot align the trie image")
    out += data[last:]
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: align_word_dictionary.py <in.bin> <out.bin>\n")
        return 2
    with open(argv[1], "rb") as f:
        data = f.read()
    try:
        aligned = align(data)
    except ValueError as e:
        sys.stderr.write("align_word_dictionary: %s: %s\n" % (argv[1], e))
        return 1
    with open(argv[2] + ".tmp", "wb") as f:
        f.write(aligned)
    os.replace(argv[2] + ".tmp", argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
