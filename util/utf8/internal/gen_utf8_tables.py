#!/usr/bin/env python3
"""Generates the UTF-8 state machines of the Unicode text library.

Reads the Unicode Character Database 6.1 (data/ucd-6.1/: UnicodeData.txt,
CaseFolding.txt, Scripts.txt) and writes, beside this script,

  utf8_tables_validity.cc   structural and interchange validity
  utf8_tables_case.cc       the six case-mapping machines
  utf8_tables_fullwidth.cc  the fullwidth-to-halfwidth scan and replace pairs
  utf8_tables_props.cc      the property machines and the script numbers

defining the 49 machines that utf8_tables.h declares, for the engine of
utf8_state_table.h.

Machine layout (see utf8_state_table.h for what the engine reads):
- The two validity machines have 256-entry rows (entry_shift 8): the state
  number of a row is its index, the start state is row 0, and positions that
  cannot continue the character hold 240 (kExitIllegalStructure).
- The others have entry_shift 6: the start states are full 256-entry rows;
  a continuation state u owns the 64 entries at (u << 6) + 0x80 .. + 0xBF
  (the engine answers 240, or 0 in a property walk, at any other byte met
  outside the start block). 64-entry blocks are given out first fit.
- Bytes that begin no character hold 240 in the start row, or 0 in the
  property "has" machines, whose final entry is 0 for anything but members.
- The start block holds the start state and, in machines that count ASCII
  runs, three further start states: the fourth consecutive ASCII byte that
  stays in the start block exits with 253 (kExitDoAgain).
- A rewrite exit sits on the last byte of the source character; its rewrite
  bytes ("rows" 1 to 3) are in the rows that follow the state, so a state
  with rewrites is followed by as many data rows as its exits use. ASCII
  rewrites use code 251 (the byte 256 entries further on).
- States are shared: two states with the same entries are one (the machines
  are minimal over the UTF-8 byte structure).
- The script-number machine has 16-bit entries (exit codes 0x8000 + code -
  240) and its property values are the script numbers.

Usage:
  gen_utf8_tables.py                   rewrite the four files
  gen_utf8_tables.py --out-dir DIR     write them into DIR instead
  gen_utf8_tables.py --ucd DIR         read the data files from DIR
Standard library only.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
DEFAULT_UCD = os.path.join(ROOT, "data", "ucd-6.1")

NUM_CODE_POINTS = 0x110000

# Exit codes of the engine (utf8_state_table.h).
EXIT_ILLEGAL = 240
EXIT_REJECT = 242
EXIT_REPLACE_LAST1 = 243
EXIT_REPLACE_LAST2 = 244
EXIT_REPLACE_LAST3 = 245
EXIT_SHRINK_2_TO_1 = 246
EXIT_SHRINK_3_TO_1 = 247
EXIT_SHRINK_3_TO_2 = 248
EXIT_REPLACE_ENTRY = 249
EXIT_REPLACE_ENTRY16 = 250
EXIT_REPLACE_DISTANT = 251
EXIT_REPLACE_SOUND_MARK = 252
EXIT_DO_AGAIN = 253
MAX_STATE = 238          # largest next-state number of a one-byte machine
TWO_BYTE_EXIT_BASE = 0x8000

# Informational growth bound of the rewriting machines (max_expansion).
REWRITE_MAX_EXPANSION = 12


# ---------------------------------------------------------------------------
# The Unicode Character Database.

class Ucd(object):
    """The parts of the UCD 6.1 the machines are built from."""

    def __init__(self, ucd_dir):
        self.category = ["Cn"] * NUM_CODE_POINTS
        self.upper = {}      # simple mappings, only where present
        self.lower = {}
        self.title = {}
        self.decomposition = {}   # cp -> (tag or None, [cps])
        self.folding = {}    # CaseFolding statuses C and F: cp -> [cps]
        self.script = ["Unknown"] * NUM_CODE_POINTS
        self._read_unicode_data(os.path.join(ucd_dir, "UnicodeData.txt"))
        self._read_case_folding(os.path.join(ucd_dir, "CaseFolding.txt"))
        self._read_scripts(os.path.join(ucd_dir, "Scripts.txt"))

    def _read_unicode_data(self, path):
        first = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.rstrip("\n")
                if not line:
                    continue
                fields = line.split(";")
                if len(fields) != 15:
                    raise ValueError("%s: bad line %r" % (path, line))
                cp = int(fields[0], 16)
                name = fields[1]
                if name.endswith(", First>"):
                    first = cp
                    continue
                if name.endswith(", Last>"):
                    if first is None:
                        raise ValueError("%s: Last without First" % path)
                    for c in range(first, cp + 1):
                        self.category[c] = fields[2]
                    first = None
                    continue
                self.category[cp] = fields[2]
                if fields[5]:
                    parts = fields[5].split()
                    tag = None
                    if parts[0].startswith("<"):
                        tag = parts[0]
                        parts = parts[1:]
                    self.decomposition[cp] = (tag, [int(p, 16) for p in parts])
                if fields[12]:
                    self.upper[cp] = int(fields[12], 16)
                if fields[13]:
                    self.lower[cp] = int(fields[13], 16)
                # An empty title-case field means the upper-case mapping.
                if fields[14]:
                    self.title[cp] = int(fields[14], 16)
                elif fields[12]:
                    self.title[cp] = int(fields[12], 16)

    def _read_case_folding(self, path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                fields = [x.strip() for x in line.split(";")]
                if fields[1] in ("C", "F"):
                    self.folding[int(fields[0], 16)] = [
                        int(x, 16) for x in fields[2].split()]

    def _read_scripts(self, path):
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.split("#", 1)[0].strip()
                if not line:
                    continue
                cps, name = [x.strip() for x in line.split(";")]
                if ".." in cps:
                    lo, hi = [int(x, 16) for x in cps.split("..")]
                else:
                    lo = hi = int(cps, 16)
                for c in range(lo, hi + 1):
                    self.script[c] = name


def utf8(cps):
    """The UTF-8 bytes of a code point or a list of them (surrogates too)."""
    if isinstance(cps, int):
        cps = [cps]
    return "".join(chr(c) for c in cps).encode("utf-8", "surrogatepass")


def ranges(*items):
    """Code points of items that are code points or (first, last) pairs."""
    out = set()
    for item in items:
        if isinstance(item, tuple):
            out.update(range(item[0], item[1] + 1))
        else:
            out.add(item)
    return out


# ---------------------------------------------------------------------------
# Leaf entries: what a machine does at the last byte of one character.
# Symbolic until the layout gives states their numbers:
#   ("next", s)         continue in start state s (0 = the start state)
#   ("exit", code)      an exit without rewrite data (240, 242, 253)
#   ("value", v)        a property value (has machines)
#   ("rows", code, rs)  a rewrite exit 243..248 or 251; rs[k-1] is row k
#   ("state", key)      a continuation state (inner entries only)

NEXT_START = ("next", 0)
ILLEGAL = ("exit", EXIT_ILLEGAL)
REJECT = ("exit", EXIT_REJECT)
DO_AGAIN = ("exit", EXIT_DO_AGAIN)
VALUE_0 = ("value", 0)


class Rewrite(object):
    """A replacement of one character: plain text, the alternate text used
    when the text is not plain (or None), and whether a following halfwidth
    sound mark is merged (code 252)."""
    __slots__ = ("plain", "alternate", "merge")

    def __init__(self, plain, alternate=None, merge=False):
        self.plain = plain
        self.alternate = alternate
        self.merge = merge


def common_prefix(a, b):
    n = 0
    while n < len(a) and n < len(b) and a[n] == b[n]:
        n += 1
    return n


class RemapTable(object):
    """The UTF8ReplaceEntry records and replacement bytes of one machine."""

    def __init__(self):
        self.entries = []        # (delete_count, add_count, bytes_offset)
        self.bytes = bytearray()
        self._text_offsets = {}
        self._entry_index = {}

    def _offset(self, text):
        if text not in self._text_offsets:
            pos = self.bytes.find(text) if text else 0
            if pos < 0:
                pos = len(self.bytes)
                self.bytes += text
            self._text_offsets[text] = pos
        offset = self._text_offsets[text]
        if offset > 0xFFFF:
            raise ValueError("replacement bytes beyond 64 KiB")
        return offset

    def add(self, delete, plain, alternate):
        key = (delete, plain, alternate)
        if key in self._entry_index:
            return self._entry_index[key]
        index = len(self.entries)
        if alternate is None:
            self.entries.append((delete, len(plain), self._offset(plain)))
        else:
            self.entries.append((delete, len(plain) | 0x80,
                                 self._offset(plain)))
            self.entries.append((delete, len(alternate),
                                 self._offset(alternate)))
        if len(plain) > 0x7F or (alternate and len(alternate) > 0x7F):
            raise ValueError("replacement text too long")
        self._entry_index[key] = index
        return index


def rewrite_leaf(src, rewrite, remap):
    """The leaf entry that turns the character src (bytes) into rewrite."""
    dst = rewrite.plain
    n, m = len(src), len(dst)
    if rewrite.alternate is None and not rewrite.merge:
        if n == m:
            k = n - common_prefix(src, dst)
            if 1 <= k <= 3:
                return ("rows", EXIT_REPLACE_LAST1 + k - 1,
                        tuple(dst[n - i] for i in range(1, k + 1)))
        elif n == 2 and m == 1:
            return ("rows", EXIT_SHRINK_2_TO_1, (dst[0],))
        elif n == 3 and m == 1:
            return ("rows", EXIT_SHRINK_3_TO_1, (dst[0],))
        elif n == 3 and m == 2:
            return ("rows", EXIT_SHRINK_3_TO_2, (dst[1], dst[0]))
    keep = common_prefix(src, dst)
    if rewrite.alternate is not None:
        keep = min(keep, common_prefix(src, rewrite.alternate))
    if rewrite.merge:
        keep = 0    # the merge adjusts the whole character just written
    index = remap.add(n - keep, dst[keep:],
                      None if rewrite.alternate is None
                      else rewrite.alternate[keep:])
    if rewrite.merge:
        if index > 0xFF:
            raise ValueError("sound-mark entry index above 255")
        return ("rows", EXIT_REPLACE_SOUND_MARK, (index,))
    if index <= 0xFF:
        return ("rows", EXIT_REPLACE_ENTRY, (index,))
    return ("rows", EXIT_REPLACE_ENTRY16, (index & 0xFF, index >> 8))


# ---------------------------------------------------------------------------
# Machine descriptions.

SCAN = "scan"          # accepts or rejects each character
REPLACE = "replace"    # copies each character or rewrites it
HAS = "has"            # a property value per character


class MachineSpec(object):
    """kind SCAN: rejects the code points in rejects, or (span machines)
    accepts members (span_not: non-members). REPLACE: mapping {cp: Rewrite}.
    HAS: 1 for members, or value_array[cp]. count_ascii: the start block
    counts runs of ASCII bytes that stay in it (253 at the fourth)."""

    def __init__(self, name, kind, doc, rejects=None, mapping=None,
                 members=None, span_not=False, value_array=None,
                 count_ascii=False, two_byte=False, shift=6):
        self.name = name
        self.shift = shift
        self.kind = kind
        self.doc = doc
        self.rejects = rejects
        self.span_not = span_not
        self.mapping = mapping
        self.members = members
        self.value_array = value_array
        self.count_ascii = count_ascii
        self.two_byte = two_byte


def leaf_array(machine_spec, remap):
    """The leaf entry of every code point (surrogates reject, or 0)."""
    if machine_spec.kind == SCAN:
        if machine_spec.members is not None:
            other = REJECT if machine_spec.span_not else NEXT_START
            leaves = [NEXT_START if machine_spec.span_not else REJECT] * NUM_CODE_POINTS
            for cp in machine_spec.members:
                leaves[cp] = other
        else:
            leaves = [NEXT_START] * NUM_CODE_POINTS
            for cp in machine_spec.rejects:
                leaves[cp] = REJECT
        surrogate = REJECT
    elif machine_spec.kind == REPLACE:
        leaves = [NEXT_START] * NUM_CODE_POINTS
        # Sound-mark entries first, so that their indexes stay below 256.
        order = sorted(machine_spec.mapping, key=lambda c: (not machine_spec.mapping[c].merge, c))
        for cp in order:
            leaves[cp] = rewrite_leaf(utf8(cp), machine_spec.mapping[cp], remap)
        surrogate = REJECT
    else:
        leaves = [VALUE_0] * NUM_CODE_POINTS
        if machine_spec.value_array is not None:
            values = {}
            for cp, v in enumerate(machine_spec.value_array):
                if v:
                    leaves[cp] = values.setdefault(v, ("value", v))
        else:
            member = ("value", 1)
            for cp in machine_spec.members:
                leaves[cp] = member
        surrogate = VALUE_0
    for cp in range(0xD800, 0xE000):
        leaves[cp] = surrogate
    return leaves


class Builder(object):
    """Builds the minimal continuation states of one machine."""

    def __init__(self, machine_spec, leaves):
        self.machine_spec = machine_spec
        self.leaves = leaves
        self.invalid = VALUE_0 if machine_spec.kind == HAS else ILLEGAL
        self.states = {}     # entries (64-tuple) -> key
        self.order = []      # keys in creation order
        self.lead = {}       # lead byte -> ("state", key)
        self._build()

    def _intern(self, entries):
        entries = tuple(entries)
        key = self.states.get(entries)
        if key is None:
            key = len(self.order)
            self.states[entries] = key
            self.order.append(entries)
        return ("state", key)

    def _final(self, base):
        return self._intern(self.leaves[base:base + 64])

    def _build(self):
        inv = self.invalid
        for lead in range(0xC2, 0xE0):
            self.lead[lead] = self._final((lead & 0x1F) << 6)
        for lead in range(0xE0, 0xF0):
            inner = []
            for c2 in range(0x80, 0xC0):
                if lead == 0xE0 and c2 < 0xA0:
                    inner.append(inv)      # overlong
                else:
                    inner.append(self._final(((lead & 0x0F) << 12) |
                                             ((c2 & 0x3F) << 6)))
            self.lead[lead] = self._intern(inner)
        for lead in range(0xF0, 0xF5):
            inner2 = []
            for c2 in range(0x80, 0xC0):
                if (lead == 0xF0 and c2 < 0x90) or (lead == 0xF4 and c2 >= 0x90):
                    inner2.append(inv)     # overlong, or above U+10FFFF
                    continue
                inner3 = []
                for c3 in range(0x80, 0xC0):
                    inner3.append(self._final(((lead & 0x07) << 18) |
                                              ((c2 & 0x3F) << 12) |
                                              ((c3 & 0x3F) << 6)))
                inner2.append(self._intern(inner3))
            self.lead[lead] = self._intern(inner2)

    def start_row(self, count_state):
        """The 256 symbolic entries of start state count_state (0..3)."""
        machine_spec = self.machine_spec
        row = []
        for b in range(0x80):
            leaf = self.leaves[b]
            if leaf[0] == "rows":
                if leaf[1] != EXIT_REPLACE_LAST1:
                    raise ValueError("%s: ASCII byte %#x not rewritten to one "
                                     "byte" % (machine_spec.name, b))
                leaf = ("rows", EXIT_REPLACE_DISTANT, leaf[2])
            elif leaf == NEXT_START and machine_spec.count_ascii:
                leaf = DO_AGAIN if count_state == 3 else ("next", count_state + 1)
            row.append(leaf)
        row += [self.invalid] * (0xC2 - 0x80)
        for lead in range(0xC2, 0xF5):
            row.append(self.lead[lead])
        row += [self.invalid] * (0x100 - 0xF5)
        return row


class Layout(object):
    """Numbers the states of a Builder and produces the table entries.

    With entry_shift 8 a state is a 256-entry row and its number is the row's
    index. With entry_shift 6 the table is a sequence of 64-entry blocks: a
    start state at unit s is a full row (blocks s..s+3, its ASCII rewrite
    bytes in blocks s+4, s+5); a continuation state u owns block u + 2 and
    its rewrite rows k the blocks u + 2 + k. Blocks are given out first fit.
    """

    def __init__(self, builder, shift):
        self.builder = builder
        machine_spec = builder.machine_spec
        self.shift = shift
        nstart = 4 if machine_spec.count_ascii else 1
        self.start_rows = [builder.start_row(i) for i in range(nstart)]
        self.labels = []         # (offset, text) comments
        self.number = {}         # state key -> state number
        self.max_state = (TWO_BYTE_EXIT_BASE - 1 if machine_spec.two_byte
                          else MAX_STATE)
        self.invalid = self._encode(builder.invalid)
        if shift == 8:
            self._layout_rows()
        else:
            self._layout_blocks()

    @staticmethod
    def _data_rows(entries):
        return max([len(e[2]) for e in entries if e[0] == "rows"] + [0])

    def _encode(self, entry):
        kind = entry[0]
        if kind == "state":
            return self.number[entry[1]]
        if kind == "next":
            return self.start_numbers[entry[1]]
        if kind in ("exit", "rows"):
            if self.builder.machine_spec.two_byte:
                return TWO_BYTE_EXIT_BASE + entry[1] - EXIT_ILLEGAL
            return entry[1]
        if kind == "value":
            return entry[1]
        raise ValueError(entry)

    def _check_number(self, n):
        if n > self.max_state:
            raise ValueError("%s: state %d does not fit its entries" %
                             (self.builder.machine_spec.name, n))

    def _put(self, table, pos, row_distance, entry):
        table[pos] = self._encode(entry)
        if entry[0] == "rows":
            for k, b in enumerate(entry[2], 1):
                table[pos + k * row_distance] = b

    def _layout_rows(self):
        # Start states (each followed by its rewrite rows), then the
        # continuation states in creation order.
        plan = []
        self.start_numbers = []
        for i, row in enumerate(self.start_rows):
            self.start_numbers.append(len(plan))
            plan.append(("start", i, 0))
            plan += [("data", len(plan) - k, k)
                     for k in range(1, self._data_rows(row) + 1)]
        self.start_block_size = len(plan) * 256
        for key, entries in enumerate(self.builder.order):
            self.number[key] = len(plan)
            self._check_number(len(plan))
            plan.append(("state", key, 0))
            plan += [("data", len(plan) - k, k)
                     for k in range(1, self._data_rows(entries) + 1)]
        table = [0] * (len(plan) * 256)
        for r, (kind, payload, k) in enumerate(plan):
            base = r * 256
            if kind == "start":
                for pos, entry in enumerate(self.start_rows[payload]):
                    self._put(table, base + pos, 256, entry)
                self.labels.append((base, "row %d: start state" % r))
            elif kind == "state":
                table[base:base + 256] = [self.invalid] * 256
                for i, entry in enumerate(self.builder.order[payload]):
                    self._put(table, base + 0x80 + i, 256, entry)
                self.labels.append((base, "row %d: state %d" % (r, r)))
            else:
                self.labels.append((base, "row %d: rewrite row %d of state %d"
                                    % (r, k, payload)))
        self.table = table
        self.state_start = 0

    def _layout_blocks(self):
        used = {}                # block -> label

        def free(blocks):
            return all(b not in used for b in blocks)

        # Start states: full rows, with the rewrite rows of ASCII bytes 256
        # entries further on (only rows 1 of code 251 occur).
        self.start_numbers = []
        placements = []
        for i, row in enumerate(self.start_rows):
            need = [0, 1, 2, 3]
            for c, entry in enumerate(row):
                if entry[0] == "rows":
                    if entry[1] != EXIT_REPLACE_DISTANT:
                        raise ValueError("rewrite in a start row")
                    need.append(4 + c // 64)
            s = 0
            while not free([s + b for b in need]):
                s += 1
            for b in need:
                used[s + b] = "start state %d" % i if b < 4 else \
                    "ASCII rewrite bytes of start state %d" % i
            self.start_numbers.append(s)
            placements.append(s)
        first_unit = max(placements) + 1
        self.start_block_size = first_unit * 64
        # Continuation states: unit u >= first_unit owns block u + 2.
        units = []
        for key, entries in enumerate(self.builder.order):
            k = self._data_rows(entries)
            u = first_unit
            while not free(range(u + 2, u + 3 + k)):
                u += 1
            self._check_number(u)
            used[u + 2] = "state %d" % u
            for j in range(1, k + 1):
                used[u + 2 + j] = "rewrite row %d of state %d" % (j, u)
            self.number[key] = u
            units.append(u)
        nblocks = max(used) + 1
        table = [0] * (nblocks * 64)
        for i, row in enumerate(self.start_rows):
            base = placements[i] * 64
            for pos, entry in enumerate(row):
                self._put(table, base + pos, 256, entry)
        for key, entries in enumerate(self.builder.order):
            base = (units[key] + 2) * 64
            for i, entry in enumerate(entries):
                self._put(table, base + i, 64, entry)
        for block in range(nblocks):
            self.labels.append((block * 64, "block %d: %s" %
                                (block, used.get(block, "unused"))))
        self.table = table
        self.state_start = 0


def fast_skip(layout):
    """Flags of the bytes the 8-byte skip may not pass, and the masks."""
    start = layout.start_rows[0]
    skippable = []
    for b in range(256):
        e = start[b]
        skippable.append(b < 0x80 and e[0] == "next")
    flags = [0 if s else 1 for s in skippable]
    # The longest run [lo, hi] of skippable ASCII bytes gives the mask test.
    best = None
    lo = None
    for b in range(0x81):
        if b < 0x80 and skippable[b]:
            if lo is None:
                lo = b
        elif lo is not None:
            if best is None or b - lo > best[1] - best[0] + 1:
                best = (lo, b - 1)
            lo = None
    if best is None:
        # w - 0x80808080 or w itself always has a high bit: never skip on
        # the mask test alone.
        return flags, 0x80808080, 0
    return flags, best[0] * 0x01010101, (0x7F - best[1]) * 0x01010101


# ---------------------------------------------------------------------------
# The 49 machines.

def case_mapping(simple):
    return {cp: Rewrite(utf8(to)) for cp, to in simple.items() if to != cp}


def fullwidth_ascii(lower_letters):
    out = {}
    for cp in range(0xFF10, 0xFF1A):
        out[cp] = Rewrite(utf8(cp - 0xFF10 + 0x30))
    for cp in range(0xFF21, 0xFF3B):
        out[cp] = Rewrite(utf8(cp - 0xFF21 + (0x61 if lower_letters else 0x41)))
    for cp in range(0xFF41, 0xFF5B):
        out[cp] = Rewrite(utf8(cp - 0xFF41 + 0x61))
    return out


# Halfwidth katakana that merge a following halfwidth sound mark: U, KA..KO,
# SA..SO, TA..TO and HA..HO, the letters for which the engine's merge
# arithmetic gives the precomposed fullwidth letter (not WA, WO).
SOUND_MARK_BASES = ranges(0xFF73, (0xFF76, 0xFF84), (0xFF8A, 0xFF8E))
# A halfwidth voiced or semi-voiced mark that merges with nothing becomes the
# spacing fullwidth mark, which looks like it.
LONE_SOUND_MARKS = {0xFF9E: 0x309B, 0xFF9F: 0x309C}


def compose(ucd, base, mark):
    for cp, (tag, parts) in ucd.decomposition.items():
        if tag is None and parts == [base, mark]:
            return cp
    return None


def engine_merge(fullwidth, last_src_byte, mark_byte):
    """The fullwidth bytes after the engine's sound-mark merge, or None."""
    out = bytearray(fullwidth)
    if mark_byte == 0x9F:
        if not 0x8A <= last_src_byte <= 0x8E:
            return None
        out[-1] += 2
    elif last_src_byte in (0xB3, 0x80):
        out[-2] = 0x83
        out[-1] = 0xB4 if last_src_byte == 0xB3 else 0x80
    else:
        out[-1] += 1
    return bytes(out)


def halfwidth_katakana(ucd):
    """U+FF65..U+FF9F to fullwidth, checking the merge arithmetic."""
    out = {}
    for cp in range(0xFF65, 0xFFA0):
        if cp in LONE_SOUND_MARKS:
            out[cp] = Rewrite(utf8(LONE_SOUND_MARKS[cp]))
            continue
        tag, parts = ucd.decomposition[cp]
        if tag != "<narrow>" or len(parts) != 1:
            raise ValueError("U+%04X: no narrow decomposition" % cp)
        full = parts[0]
        merge = cp in SOUND_MARK_BASES
        if merge:
            for mark, mark_byte in ((0x3099, 0x9E), (0x309A, 0x9F)):
                want = compose(ucd, full, mark)
                got = engine_merge(utf8(full), utf8(cp)[-1], mark_byte)
                if got is not None and (want is None or utf8(want) != got):
                    raise ValueError("U+%04X: sound-mark merge is wrong" % cp)
                if got is None and want is not None:
                    raise ValueError("U+%04X: sound-mark merge missing" % cp)
        out[cp] = Rewrite(utf8(full), merge=merge)
    return out


def fullwidth_to_halfwidth(ucd):
    out = {}
    for cp, (tag, parts) in ucd.decomposition.items():
        if tag == "<wide>":
            out[cp] = Rewrite(utf8(parts))
    markup = {0xFF02: b"&quot;", 0xFF06: b"&amp;", 0xFF07: b"&apos;",
              0xFF1C: b"&lt;", 0xFF1E: b"&gt;"}
    for cp, text in markup.items():
        out[cp] = Rewrite(out[cp].plain, alternate=text)
    expected = ranges(0x3000, (0xFF01, 0xFF60), (0xFFE0, 0xFFE6))
    if set(out) != expected:
        raise ValueError("unexpected <wide> set")
    return out


# The characters the katakana conversion rewrites.
KATAKANA_TO_HALFWIDTH = ranges(0x3001, 0x3002, (0x300C, 0x300F),
                               (0x3099, 0x309C), (0x30A1, 0x30ED), 0x30EF,
                               (0x30F2, 0x30F4), 0x30F7, (0x30FA, 0x30FC))
# Hand-made targets: the spacing sound marks, and the white corner brackets,
# which have no halfwidth form, to the halfwidth corner brackets.
KATAKANA_EXTRA_TARGETS = {0x309B: [0xFF9E], 0x309C: [0xFF9F],
                          0x300E: [0xFF62], 0x300F: [0xFF63]}


def katakana_to_halfwidth(ucd):
    narrow = {}
    for cp, (tag, parts) in ucd.decomposition.items():
        if tag == "<narrow>" and 0xFF61 <= cp <= 0xFF9F:
            narrow[parts[0]] = cp
    out = {}
    for cp in sorted(KATAKANA_TO_HALFWIDTH):
        if cp in KATAKANA_EXTRA_TARGETS:
            target = KATAKANA_EXTRA_TARGETS[cp]
        elif cp in narrow:
            target = [narrow[cp]]
        else:
            tag, parts = ucd.decomposition.get(cp, ("none", []))
            if tag is not None or len(parts) != 2 or parts[0] not in narrow \
                    or parts[1] not in narrow:
                raise ValueError("U+%04X: no halfwidth form" % cp)
            target = [narrow[parts[0]], narrow[parts[1]]]
        out[cp] = Rewrite(utf8(target))
    if len(out) != 95:
        raise ValueError("katakana set has %d members" % len(out))
    return out


LETTER_EXTRA = [0x002B, 0x005F, 0x200C, 0x200D, 0x309B, 0x309C, 0x30A0,
                0xFF06, 0xFF0B, 0xFF3F]

HORIZ_WHITESPACE = ranges(0x0009, 0x0020, 0x00A0, 0x1680, (0x2000, 0x200A),
                          0x202F, 0x205F, 0x3000)
WHITESPACE = ranges((0x0009, 0x000D), 0x0020, 0x0085, 0x00A0, 0x1680,
                    (0x2000, 0x200A), 0x2028, 0x2029, 0x202F, 0x205F, 0x3000)
CJK_LETTER = ranges(
    (0x1100, 0x11FF), (0x3005, 0x3007), (0x3021, 0x302F), (0x3031, 0x3035),
    (0x3038, 0x303C), (0x3041, 0x3096), (0x3099, 0x30FA), (0x30FC, 0x30FF),
    (0x3105, 0x312D), (0x3131, 0x318E), (0x31A0, 0x31BA), (0x31F0, 0x31FF),
    (0x3400, 0x4DB5), (0x4E00, 0x9FCC), (0xA960, 0xA97C), (0xAC00, 0xD7A3),
    (0xD7B0, 0xD7C6), (0xD7CB, 0xD7FB), (0xF900, 0xFA6D), (0xFA70, 0xFAD9),
    (0xFF66, 0xFFBE), (0xFFC2, 0xFFC7), (0xFFCA, 0xFFCF), (0xFFD2, 0xFFD7),
    (0xFFDA, 0xFFDC), (0x1B000, 0x1B001), (0x20000, 0x2A6D6),
    (0x2A700, 0x2B734), (0x2B740, 0x2B81D), (0x2F800, 0x2FA1D))
CHINESE_LETTER = ranges(
    0x3005, 0x3007, (0x3021, 0x302D), (0x3038, 0x303B), (0x3105, 0x312D),
    (0x31A0, 0x31BA), (0x3400, 0x4DB5), (0x4E00, 0x9FCC), (0xF900, 0xFA6D),
    (0xFA70, 0xFAD9), (0x20000, 0x2A6D6), (0x2A700, 0x2B734),
    (0x2B740, 0x2B81D), (0x2F800, 0x2FA1D))
JAPANESE_LETTER = ranges(
    (0x3005, 0x3006), (0x3031, 0x3035), 0x303C, (0x3041, 0x3096),
    (0x3099, 0x30FA), (0x30FC, 0x30FF), (0x31F0, 0x31FF), (0xFF66, 0xFF9F),
    (0x1B000, 0x1B001))
KOREAN_LETTER = ranges(
    (0x1100, 0x11FF), (0x302E, 0x302F), (0x3131, 0x318E), (0xA960, 0xA97C),
    (0xAC00, 0xD7A3), (0xD7B0, 0xD7C6), (0xD7CB, 0xD7FB), (0xFFA0, 0xFFBE),
    (0xFFC2, 0xFFC7), (0xFFCA, 0xFFCF), (0xFFD2, 0xFFD7), (0xFFDA, 0xFFDC))
KOREAN_SYLLABLE = ranges((0xAC00, 0xD7A3))
THAI_LETTER = ranges((0x0E01, 0x0E3A), (0x0E40, 0x0E4E))
PHRASE_DELIMITER = ranges(0x0022, 0x02BA, 0x030E, (0x201C, 0x201F), 0x2033,
                          0x275D, 0x275E, (0x301D, 0x301F), 0xFF02)
WHITESPACE_LOOK = ranges(
    (0x0000, 0x0020), (0x007F, 0x00A0), 0x00AD, (0x0600, 0x0604), 0x061C,
    0x06DD, 0x070F, 0x1680, 0x180E, (0x2000, 0x200F), (0x2028, 0x202F),
    (0x205F, 0x2064), (0x2066, 0x206F), 0x3000, (0xE000, 0xF8FF),
    (0xFDD0, 0xFDEF), 0xFEFF, (0xFFF9, 0xFFFB), (0xFFFE, 0xFFFF), 0x110BD,
    (0x1D173, 0x1D17A), 0xE0001, (0xE0020, 0xE007F), (0xEFFFE, 0x10FFFF),
    *[(n * 0x10000 + 0xFFFE, n * 0x10000 + 0xFFFF) for n in range(1, 0xF)])

INTERCHANGE_REJECTS = ranges(
    (0x0000, 0x0008), 0x000B, (0x000E, 0x001F), (0x007F, 0x009F),
    (0xFDD0, 0xFDEF),
    *[(n * 0x10000 + 0xFFFE, n * 0x10000 + 0xFFFF) for n in range(0x11)])

# Script numbers; Common and unassigned code points are 0.
SCRIPT_NUMBERS = [
    "Latin", "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Syriac",
    "Thaana", "Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya",
    "Tamil", "Telugu", "Kannada", "Malayalam", "Sinhala", "Thai", "Lao",
    "Tibetan", "Myanmar", "Georgian", "Hangul", "Ethiopic", "Cherokee",
    "Canadian_Aboriginal", "Ogham", "Runic", "Khmer", "Mongolian",
    "Hiragana", "Katakana", "Bopomofo", "Han", "Yi", "Old_Italic", "Gothic",
    "Deseret", "Inherited", "Tagalog", "Hanunoo", "Buhid", "Tagbanwa",
    "Limbu", "Tai_Le", "Linear_B", "Ugaritic", "Shavian", "Osmanya",
    "Cypriot", "Braille", "Buginese", "Coptic", "New_Tai_Lue", "Glagolitic",
    "Tifinagh", "Syloti_Nagri", "Old_Persian", "Kharoshthi", "Balinese",
    "Cuneiform", "Phoenician", "Phags_Pa", "Nko", "Sundanese", "Lepcha",
    "Ol_Chiki", "Vai", "Saurashtra", "Kayah_Li", "Rejang", "Lycian",
    "Carian", "Lydian", "Cham", "Tai_Tham", "Tai_Viet", "Avestan",
    "Egyptian_Hieroglyphs", "Samaritan", "Lisu", "Bamum", "Javanese",
    "Meetei_Mayek", "Imperial_Aramaic", "Old_South_Arabian",
    "Inscriptional_Parthian", "Inscriptional_Pahlavi", "Old_Turkic", "Kaithi",
    "Batak", "Brahmi", "Mandaic", "Chakma", "Meroitic_Cursive",
    "Meroitic_Hieroglyphs", "Miao", "Sharada", "Sora_Sompeng", "Takri",
]


def script_values(ucd):
    numbers = {name: i + 1 for i, name in enumerate(SCRIPT_NUMBERS)}
    numbers["Common"] = 0
    numbers["Unknown"] = 0
    values = [0] * NUM_CODE_POINTS
    for cp in range(NUM_CODE_POINTS):
        name = ucd.script[cp]
        if name not in numbers:
            raise ValueError("script %s has no number" % name)
        values[cp] = numbers[name]
    return values


def machine_specs(ucd):
    lower = case_mapping(ucd.lower)
    lower_fullwidth = dict(lower)
    lower_fullwidth.update(fullwidth_ascii(lower_letters=True))
    lower_katakana = dict(lower_fullwidth)
    lower_katakana.update(halfwidth_katakana(ucd))
    folded = {cp: Rewrite(utf8(to)) for cp, to in ucd.folding.items()}
    fullwidth = fullwidth_to_halfwidth(ucd)
    alnum = fullwidth_ascii(lower_letters=False)
    katakana = katakana_to_halfwidth(ucd)

    letter = set(cp for cp in range(NUM_CODE_POINTS)
                 if ucd.category[cp][0] in "LMN")
    letter.update(LETTER_EXTRA)
    upper = set(cp for cp in range(NUM_CODE_POINTS)
                if ucd.category[cp] == "Lu")
    title = set(cp for cp in range(NUM_CODE_POINTS)
                if ucd.category[cp] == "Lt")
    lower_set = set(cp for cp in range(NUM_CODE_POINTS)
                    if ucd.category[cp] == "Ll")

    specs = {
        "validity": [
            MachineSpec("kStructurallyValidMachine", SCAN,
                        "well-formed UTF-8", rejects=set(), shift=8),
            MachineSpec("kInterchangeValidMachine", SCAN,
                        "interchange-valid UTF-8",
                        rejects=INTERCHANGE_REJECTS, count_ascii=True,
                        shift=8),
        ],
        "case": [
            MachineSpec("kToLowerMachine", REPLACE,
                        "simple lower case", mapping=lower, count_ascii=True),
            MachineSpec("kToUpperMachine", REPLACE, "simple upper case",
                        mapping=case_mapping(ucd.upper)),
            MachineSpec("kToTitleMachine", REPLACE, "simple title case",
                        mapping=case_mapping(ucd.title)),
            MachineSpec("kToFoldedMachine", REPLACE, "full case folding",
                        mapping=folded, count_ascii=True),
            MachineSpec("kToLowerFullwidthMachine", REPLACE,
                        "lower case, fullwidth digits and letters to ASCII",
                        mapping=lower_fullwidth, count_ascii=True),
            MachineSpec("kToLowerKatakanaMachine", REPLACE,
                        "lower case, fullwidth ASCII to ASCII, halfwidth "
                        "katakana to fullwidth",
                        mapping=lower_katakana, count_ascii=True),
        ],
        "fullwidth": [],
        "props": [],
    }
    for name, mapping in (("FullwidthToHalfwidth", fullwidth),
                          ("FullwidthAlphanumToHalfwidth", alnum),
                          ("FullwidthKatakanaToHalfwidth", katakana)):
        specs["fullwidth"].append(MachineSpec(
            "k%sScanMachine" % name, SCAN,
            "stops at the characters k%sMachine rewrites" % name,
            rejects=set(mapping)))
        specs["fullwidth"].append(MachineSpec(
            "k%sMachine" % name, REPLACE, name, mapping=mapping))

    properties = [
        ("HorizWhitespace", HORIZ_WHITESPACE, True),
        ("CJKLetter", CJK_LETTER, True),
        ("ChineseLetter", CHINESE_LETTER, True),
        ("JapaneseLetter", JAPANESE_LETTER, True),
        ("ThaiLetter", THAI_LETTER, False),
        ("KoreanLetter", KOREAN_LETTER, True),
        ("KoreanSyllable", KOREAN_SYLLABLE, True),
        ("Letter", letter, True),
        ("Upper", upper, False),
        ("Title", title, False),
        ("Lower", lower_set, False),
        ("Whitespace", WHITESPACE, True),
    ]
    for name, members, span_not in properties:
        specs["props"].append(MachineSpec(
            "k%sHasMachine" % name, HAS, "%s: 1 for members" % name,
            members=members))
        specs["props"].append(MachineSpec(
            "k%sSpanMachine" % name, SCAN, "%s: accepts members" % name,
            members=members))
        if span_not:
            specs["props"].append(MachineSpec(
                "k%sSpanNotMachine" % name, SCAN,
                "%s: accepts non-members" % name,
                members=members, span_not=True))
    specs["props"].append(MachineSpec(
        "kWhitespaceLookSpanMachine", SCAN,
        "accepts characters that look like white space",
        members=WHITESPACE_LOOK))
    specs["props"].append(MachineSpec(
        "kPhraseDelimiterHasMachine", HAS, "phrase delimiters: 1",
        members=PHRASE_DELIMITER))
    specs["props"].append(MachineSpec(
        "kScriptNumberMachine", HAS, "script number of each character",
        value_array=script_values(ucd), two_byte=True))
    return specs


# ---------------------------------------------------------------------------
# C++ output.

FILE_DOCS = {
    "validity": "Structural and interchange validity of UTF-8.",
    "case": "Case mapping: lower, upper, title case and case folding.",
    "fullwidth": "Fullwidth to halfwidth: scan and replace pairs.",
    "props": "Character properties and script numbers.",
}


def cxx_array(ctype, name, values, labels, per_line=16):
    width = max(len(str(v)) for v in values) if values else 1
    out = ["const %s %s[%d] = {" % (ctype, name, len(values))]
    label_at = dict(labels)
    for i in range(0, len(values), per_line):
        if i in label_at:
            out.append("  // %s" % label_at[i])
        chunk = values[i:i + per_line]
        out.append("  " + ",".join("%*d" % (width, v) for v in chunk) + ",")
    out.append("};")
    return out


def emit_machine(machine_spec):
    remap = RemapTable()
    leaves = leaf_array(machine_spec, remap)
    builder = Builder(machine_spec, leaves)
    layout = Layout(builder, machine_spec.shift)
    base = machine_spec.name[1:-len("Machine")]
    lines = ["", "// %s: %s." % (machine_spec.name, machine_spec.doc)]
    lines += cxx_array("uint16_t" if machine_spec.two_byte else "uint8_t",
                       "k%sStateTable" % base, layout.table, layout.labels)
    remap_entries = remap_bytes = skip = "nullptr"
    if remap.entries:
        lines.append("const UTF8ReplaceEntry k%sRemapEntries[%d] = {" %
                     (base, len(remap.entries)))
        for d, a, off in remap.entries:
            lines.append("  {%d, %d, %d}," % (d, a, off))
        lines.append("};")
        lines += cxx_array("uint8_t", "k%sRemapBytes" % base,
                           list(remap.bytes), [])
        remap_entries = "k%sRemapEntries" % base
        remap_bytes = "k%sRemapBytes" % base
    sub_mask = add_mask = 0
    if machine_spec.kind != HAS:
        flags, sub_mask, add_mask = fast_skip(layout)
        lines += cxx_array("uint8_t", "k%sFastSkip" % base, flags, [],
                           per_line=32)
        skip = "k%sFastSkip" % base
    expansion = REWRITE_MAX_EXPANSION if machine_spec.kind == REPLACE else 0
    stats = {"states": len(builder.order) + len(layout.start_rows),
             "table": len(layout.table), "entries": len(remap.entries)}
    return lines, (machine_spec, layout, remap_entries, remap_bytes, skip, sub_mask,
                   add_mask, expansion, base), stats


def emit_descriptor(desc):
    (machine_spec, layout, remap_entries, remap_bytes, skip, sub_mask, add_mask,
     expansion, base) = desc
    ctype = "UTF8StateMachineObj_2" if machine_spec.two_byte else "UTF8StateMachineObj"
    return [
        "",
        "const %s %s = {" % (ctype, machine_spec.name),
        "    %d,  // state_start" % layout.state_start,
        "    %d,  // start_block_size" % layout.start_block_size,
        "    %d,  // table_size" % len(layout.table),
        "    %d,  // max_expansion" % expansion,
        "    %d,  // entry_shift" % layout.shift,
        "    %d,  // bytes_per_entry" % (2 if machine_spec.two_byte else 1),
        "    0x%08Xu,  // ascii_sub_mask" % sub_mask,
        "    0x%08Xu,  // ascii_add_mask" % add_mask,
        "    k%sStateTable," % base,
        "    %s," % remap_entries,
        "    %s," % remap_bytes,
        "    %s," % skip,
        "};",
    ]


def generate(ucd_dir, out_dir, verbose=False):
    ucd = Ucd(ucd_dir)
    specs = machine_specs(ucd)
    written = []
    for group in ("validity", "case", "fullwidth", "props"):
        body = []
        descriptors = []
        for machine_spec in specs[group]:
            lines, desc, stats = emit_machine(machine_spec)
            body += lines
            descriptors += emit_descriptor(desc)
            if verbose:
                sys.stderr.write("%-44s %4d states %6d entries %3d remap\n" %
                                 (machine_spec.name, stats["states"], stats["table"],
                                  stats["entries"]))
        text = "\n".join([
            "// Generated by util/utf8/internal/gen_utf8_tables.py from "
            "data/ucd-6.1; do not edit.",
            "// %s" % FILE_DOCS[group],
            "",
            "#include <stdint.h>",
            "",
            "#include \"util/utf8/internal/utf8_state_table.h\"",
            "#include \"util/utf8/internal/utf8_tables.h\"",
            "",
            "namespace {",
        ] + body + [
            "",
            "}  // namespace",
        ] + descriptors) + "\n"
        path = os.path.join(out_dir, "utf8_tables_%s.cc" % group)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        written.append(path)
    return written


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--ucd", default=DEFAULT_UCD,
                        help="folder of the UCD 6.1 files")
    parser.add_argument("--out-dir", default=HERE,
                        help="folder to write the generated files into")
    parser.add_argument("-v", "--verbose", action="store_true",
                        help="print the size of every machine")
    args = parser.parse_args(argv)
    os.makedirs(args.out_dir, exist_ok=True)
    generate(args.ucd, args.out_dir, args.verbose)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
