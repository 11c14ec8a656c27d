#!/usr/bin/env python3
"""Writes the N best-scored words of a word list as a word list of its own.

    top_words.py N words.tsv out.tsv

The list holds one "word<TAB>score" a line; empty lines and lines starting
with '#' are skipped. Words are ranked by score, highest first, equal scores
in the order of the list, so a smaller dictionary keeps the words a typist
meets most. The build uses it for the smaller word dictionaries the decode
benchmarks load.
"""

import os
import sys


def main(argv):
    if len(argv) != 4:
        sys.stderr.write("usage: top_words.py N words.tsv out.tsv\n")
        return 2
    n = int(argv[1])
    entries = []
    with open(argv[2], encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            word, score = line.split("\t")
            entries.append((-int(score), len(entries), line))
    entries.sort()
    kept = [line for _, _, line in entries[:n]]
    with open(argv[3] + ".tmp", "w", encoding="utf-8") as f:
        for line in kept:
            f.write(line + "\n")
    os.replace(argv[3] + ".tmp", argv[3])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
