#!/usr/bin/env python3
"""Writes strings/utf8_codec_tables.cc, the Unicode 6.1 class and case-mapping
tables of the UTF-8 codec, from data/ucd-6.1/UnicodeData.txt.

Tables (see strings/utf8_codec_tables.h for the row types):
  kDigitTable    general category Nd                          (range rows)
  kAlphaTable    general categories Lu Ll Lt Lm Lo            (range, single)
  kUpperTable    Lu, plus every simple uppercase mapping value (all kinds)
  kLowerTable    Ll, plus every simple lowercase mapping value (all kinds)
  kTitleTable    every simple titlecase mapping value          (all kinds)
  kToUpperTable  simple uppercase mapping (field 12)
  kToLowerTable  simple lowercase mapping (field 13)
  kToTitleTable  simple titlecase mapping (field 14)
A mapping table holds only the code points whose mapping differs from them.

Rows are laid out for the codec's look-up: within one kind (range,
alternating, single) rows are sorted and never overlap, and every member lies
in exactly one row.

Usage:
  tools/gen_utf8_codec_tables.py            rewrite the output file
  tools/gen_utf8_codec_tables.py --check    exit 1 when the file is stale
Standard library only.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_UCD = os.path.join(ROOT, "data", "ucd-6.1", "UnicodeData.txt")
DEFAULT_OUT = os.path.join(ROOT, "strings", "utf8_codec_tables.cc")

DELTA_BIAS = 0x100000
# Shortest step-2 chain worth an alternating row; shorter ones become singles.
MIN_ALTERNATING = 2


def read_unicode_data(path):
    """Returns {code point: (category, upper, lower, title)}; the mappings
    are None where the field is empty. <..., First>/<..., Last> pairs are
    expanded."""
    chars = {}
    first = None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            fields = line.split(";")
            if len(fields) != 15:
                raise ValueError("bad line: %r" % line)
            code = int(fields[0], 16)
            name = fields[1]
            category = fields[2]

            def mapping(text):
                return int(text, 16) if text else None

            entry = (category, mapping(fields[12]), mapping(fields[13]),
                     mapping(fields[14]))
            if name.endswith(", First>"):
                first = (code, entry)
                continue
            if name.endswith(", Last>"):
                if first is None:
                    raise ValueError("Last without First: %r" % line)
                for c in range(first[0], code + 1):
                    chars[c] = first[1]
                first = None
                continue
            chars[code] = entry
    return chars


def consecutive_runs(items):
    """Splits sorted (code, delta) pairs into runs of consecutive codes with
    the same delta."""
    runs = []
    for code, delta in items:
        if runs and runs[-1][-1][0] == code - 1 and runs[-1][-1][1] == delta:
            runs[-1].append((code, delta))
        else:
            runs.append([(code, delta)])
    return runs


def alternating_chains(items):
    """Splits sorted (code, delta) pairs into chains of codes two apart with
    the same delta (each item joins the chain ending at code - 2)."""
    chains = []
    open_chain = {}  # (last code, delta) -> chain
    for code, delta in items:
        chain = open_chain.pop((code - 2, delta), None)
        if chain is None:
            chain = []
            chains.append(chain)
        chain.append((code, delta))
        open_chain[(code, delta)] = chain
    return chains


def build_rows(items, kinds):
    """items: sorted (code, delta) pairs (delta 0 for classes).
    kinds: the row kinds allowed, a subset of {"range", "alternating",
    "single"}; "range" is always allowed.
    Returns (ranges, alternating, singles) of (first, last, delta) rows."""
    ranges, rest = [], []
    for run in consecutive_runs(items):
        if len(run) >= 2 or kinds == {"range"}:
            ranges.append((run[0][0], run[-1][0], run[0][1]))
        else:
            rest.extend(run)

    alternating, singles = [], []
    if "alternating" in kinds:
        chains = sorted(alternating_chains(rest), key=lambda ch: ch[0][0])
        kept = []
        for chain in chains:
            if len(chain) < MIN_ALTERNATING:
                singles.extend(chain)
                continue
            if kept and chain[0][0] <= kept[-1][-1][0]:
                # Interleaved chains: the longer keeps its row.
                if len(chain) > len(kept[-1]):
                    singles.extend(kept.pop())
                    kept.append(chain)
                else:
                    singles.extend(chain)
                continue
            kept.append(chain)
        alternating = [(ch[0][0], ch[-1][0], ch[0][1]) for ch in kept]
    else:
        singles = rest
    if singles and "single" not in kinds:
        ranges.extend((code, code, delta) for code, delta in singles)
        ranges.sort()
        singles = []
    singles.sort()
    return ranges, alternating, singles


def check_rows(items, rows):
    """Verifies that the rows hold exactly the items, each once."""
    ranges, alternating, singles = rows
    seen = {}
    for first, last, delta in ranges:
        for c in range(first, last + 1):
            seen.setdefault(c, []).append(delta)
    for first, last, delta in alternating:
        for c in range(first, last + 1, 2):
            seen.setdefault(c, []).append(delta)
    for code, delta in singles:
        seen.setdefault(code, []).append(delta)
    expected = {code: [delta] for code, delta in items}
    if seen != expected:
        raise AssertionError("rows do not cover the items exactly")
    for kind in (ranges, alternating):
        for a, b in zip(kind, kind[1:]):
            if not a[1] < b[0]:
                raise AssertionError("overlapping rows %r %r" % (a, b))


def format_rows(rows, per_line, fmt):
    lines = []
    for i in range(0, len(rows), per_line):
        lines.append("    " + " ".join(fmt(r) for r in rows[i:i + per_line]))
    return "\n".join(lines)


def emit_class(out, name, rows):
    ranges, alternating, singles = rows
    prefix = "k" + name
    refs = []
    for kind, kind_rows in (("Ranges", ranges), ("Alternating", alternating)):
        if kind_rows:
            out.append("const RuneRange %s%s[] = {" % (prefix, kind))
            out.append(format_rows(kind_rows, 4,
                                   lambda r: "{0x%04X, 0x%04X}," % (r[0], r[1])))
            out.append("};")
            out.append("")
            refs.append("%s%s, %d" % (prefix, kind, len(kind_rows)))
        else:
            refs.append("nullptr, 0")
    if singles:
        out.append("const int32_t %sSingles[] = {" % prefix)
        out.append(format_rows(singles, 8, lambda r: "0x%04X," % r[0]))
        out.append("};")
        out.append("")
        refs.append("%sSingles, %d" % (prefix, len(singles)))
    else:
        refs.append("nullptr, 0")
    return "extern const RuneClassTable %sTable = {\n    %s};" % (
        prefix, ",\n    ".join(refs))


def emit_map(out, name, rows):
    ranges, alternating, singles = rows
    prefix = "k" + name
    refs = []
    for kind, kind_rows in (("Ranges", ranges), ("Alternating", alternating)):
        if kind_rows:
            out.append("const RuneMapRange %s%s[] = {" % (prefix, kind))
            out.append(format_rows(
                kind_rows, 3,
                lambda r: "{0x%04X, 0x%04X, 0x%06X}," % (r[0], r[1],
                                                         r[2] + DELTA_BIAS)))
            out.append("};")
            out.append("")
            refs.append("%s%s, %d" % (prefix, kind, len(kind_rows)))
        else:
            refs.append("nullptr, 0")
    if singles:
        out.append("const RuneMapSingle %sSingles[] = {" % prefix)
        out.append(format_rows(
            singles, 4, lambda r: "{0x%04X, 0x%06X}," % (r[0], r[1] + DELTA_BIAS)))
        out.append("};")
        out.append("")
        refs.append("%sSingles, %d" % (prefix, len(singles)))
    else:
        refs.append("nullptr, 0")
    return "extern const RuneMapTable %sTable = {\n    %s};" % (
        prefix, ",\n    ".join(refs))


def generate(ucd_path):
    chars = read_unicode_data(ucd_path)
    codes = sorted(chars)

    def members(predicate):
        return [(c, 0) for c in codes if predicate(c)]

    upper_values = {m[1] for m in chars.values() if m[1] is not None}
    lower_values = {m[2] for m in chars.values() if m[2] is not None}
    title_values = {m[3] for m in chars.values() if m[3] is not None}
    letter = {"Lu", "Ll", "Lt", "Lm", "Lo"}
    classes = [
        ("Digit", members(lambda c: chars[c][0] == "Nd"), {"range"}),
        ("Alpha", members(lambda c: chars[c][0] in letter), {"range", "single"}),
        ("Upper", sorted((c, 0) for c in set(
            c for c in codes if chars[c][0] == "Lu") | upper_values),
         {"range", "alternating", "single"}),
        ("Lower", sorted((c, 0) for c in set(
            c for c in codes if chars[c][0] == "Ll") | lower_values),
         {"range", "alternating", "single"}),
        ("Title", sorted((c, 0) for c in title_values),
         {"range", "alternating", "single"}),
    ]

    def mapping(index):
        return [(c, chars[c][index] - c) for c in codes
                if chars[c][index] is not None and chars[c][index] != c]

    maps = [("ToUpper", mapping(1)), ("ToLower", mapping(2)),
            ("ToTitle", mapping(3))]

    out = [
        "// Unicode 6.1 class and simple case-mapping tables of the UTF-8 codec.",
        "//",
        "// Generated by tools/gen_utf8_codec_tables.py from",
        "// data/ucd-6.1/UnicodeData.txt. Do not edit: change the generator and",
        "// run it again.",
        "",
        '#include "strings/utf8_codec_tables.h"',
        "",
        "namespace utf8_codec_internal {",
        "",
    ]
    tables = []
    for name, items, kinds in classes:
        rows = build_rows(items, kinds)
        check_rows(items, rows)
        tables.append(emit_class(out, name, rows))
    for name, items in maps:
        rows = build_rows(items, {"range", "alternating", "single"})
        check_rows(items, rows)
        tables.append(emit_map(out, name, rows))
    for table in tables:
        out.append(table)
        out.append("")
    out.append("}  // namespace utf8_codec_internal")
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ucd", default=DEFAULT_UCD,
                        help="path of UnicodeData.txt")
    parser.add_argument("--out", default=DEFAULT_OUT, help="output file")
    parser.add_argument("--check", action="store_true",
                        help="compare with the output file instead of writing")
    args = parser.parse_args()
    text = generate(args.ucd)
    if args.check:
        try:
            with open(args.out, encoding="utf-8") as f:
                current = f.read()
        except OSError as e:
            print("cannot read %s: %s" % (args.out, e), file=sys.stderr)
            return 1
        if current != text:
            print("%s is stale: run %s" % (args.out, sys.argv[0]),
                  file=sys.stderr)
            return 1
        return 0
    with open(args.out, "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
