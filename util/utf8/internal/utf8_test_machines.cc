// Hand-made machines for the engine's tests and fuzz target, built row by
// row from the layout rules of utf8_state_table.h.

#include "util/utf8/internal/utf8_test_machines.h"

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <vector>

namespace utf8_testing {
namespace {

// Rows are allocated in units of 2^shift entries; a unit number is the state
// number that leads to it.
class MachineBuilder {
 public:
  MachineBuilder(int shift, uint32_t fill) : shift_(shift), fill_(fill) {}

  // Units per full 256-entry row.
  int full() const { return 256 >> shift_; }

  // Units are handed out in increasing order, so the first allocation in each builder is unit 0,
  // which the finished object uses as its start state.
  int Alloc(int units) {
    const int u = next_unit_;
    next_unit_ += units;
    return u;
  }
  int AllocAligned(int units, int align) {
    // Rounds up before allocating. With align 16, a next_unit_ of 7 becomes 16, and units 7 to 15
    // are never set, so they hold only fill.
    next_unit_ = (next_unit_ + align - 1) / align * align;
    return Alloc(units);
  }
  // Units below this number form the start block.
  void EndStartBlock() { start_units_ = next_unit_; }
  int start_units() const { return start_units_; }

  // Entries of bytes lo..hi in the row of unit.
  void Set(int unit, int lo, int hi, uint32_t value) {
    // A later call overwrites an earlier one. The builders rely on this: they give a whole range
    // its default first and then override single bytes.
    for (int c = lo; c <= hi; ++c) {
      // A 64-entry row covers only the continuation bytes 80..BF. Byte C0 in unit u would land on
      // entry (u << 6) + 0xC0, which is the 0x80 entry of unit u + 1. Start rows span four units
      // and take any byte; they pass because start_units_ is -1 until EndStartBlock and larger
      // than their unit numbers afterwards.
      if (shift_ == 6 && start_units_ >= 0 && unit >= start_units_ &&
          (c < 0x80 || c > 0xBF)) {
        fprintf(stderr, "test machine: byte %02X in a 64-entry row\n", c);
        abort();
      }
      // c is added without subtracting 0x80, so at shift 6 the entries of unit 5 are 448 to 511,
      // not 320 to 383. The reader can add the raw byte to the row's base.
      const size_t i = (static_cast<size_t>(unit) << shift_) + c;
      if (i >= entries_.size()) entries_.resize(i + 1, fill_);
      entries_[i] = value;
    }
  }
  void Set(int unit, int c, uint32_t value) { Set(unit, c, c, value); }

  // Every row readable in full.
  std::vector<uint32_t> Finish() {
    // The extra 256 entries cover the last unit, whose row base plus byte FF can lie beyond
    // next_unit_ << shift when rows have 64 entries.
    entries_.resize((static_cast<size_t>(next_unit_) << shift_) + 256, fill_);
    return entries_;
  }

 private:
  const int shift_;
  // Value of each entry that Set never touched. The builders pass the illegal-structure exit, so a
  // byte without an explicit transition is malformed input.
  const uint32_t fill_;
  int next_unit_ = 0;
  int start_units_ = -1;
  std::vector<uint32_t> entries_;
};

// Collects replacement records and the byte pool they point into. A record's index is what a
// machine stores in its data rows.
class RemapBuilder {
 public:
  // A record replacing del output bytes with text; resume_state >= 0 sets
  // the resume flag and stores the state after the text.
  int Add(int del, const std::string& text, int resume_state = -1) {
    UTF8ReplaceEntry e;
    // Bit 7 is the resume flag, which leaves seven bits for the count of deleted bytes.
    e.delete_count = static_cast<uint8_t>(del | (resume_state >= 0 ? 0x80 : 0));
    e.add_count = static_cast<uint8_t>(text.size());
    // The offset has to be taken before the text is appended, so that it points at the text's
    // first byte.
    e.bytes_offset = static_cast<uint16_t>(bytes.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
    // The resume state follows the text in the pool but is not counted in add_count. It is stored
    // as one byte, so the state number must be below 256.
    if (resume_state >= 0) bytes.push_back(static_cast<uint8_t>(resume_state));
    entries.push_back(e);
    return static_cast<int>(entries.size()) - 1;
  }
  // A pair: plain_text for plain text, other_text otherwise.
  int AddAlternate(int del, const std::string& plain_text,
                   const std::string& other_text) {
    const int index = Add(del, plain_text);
    // Bit 7 of add_count marks a pair. The second record has no index of its own in the tables; it
    // is found at index + 1, so nothing may be added between the two.
    entries[index].add_count |= 0x80;
    Add(0, other_text);
    return index;
  }
  // Adds empty records, which use no pool bytes, to push the next index to n. With n = 300 the
  // next record no longer fits a one-byte index.
  void PadTo(int n) {
    while (static_cast<int>(entries.size()) < n) Add(0, "");
  }

  std::vector<UTF8ReplaceEntry> entries;
  std::vector<uint8_t> bytes;
};

// Keeps the storage that obj points into. The vectors must not be resized, and the struct must not
// be copied, once the pointers in obj are set.
struct Owned1 {
  std::vector<uint8_t> table;
  std::vector<UTF8ReplaceEntry> entries;
  std::vector<uint8_t> bytes;
  std::vector<uint8_t> fast_skip;
  UTF8StateMachineObj obj;
};

struct Owned2 {
  std::vector<uint16_t> table;
  std::vector<UTF8ReplaceEntry> entries;
  std::vector<uint8_t> bytes;
  UTF8StateMachineObj_2 obj;
};

// Turns the builder's rows into a machine with one-byte entries. The caller gets a heap object;
// the accessors at the end of the file keep it for the life of the process.
Owned1* Finish1(MachineBuilder* b, int shift, int max_expansion,
                RemapBuilder* remap) {
  Owned1* m = new Owned1;
  // Entries are narrowed to one byte, so each state number, exit code and data value of such a
  // machine has to be below 256.
  for (uint32_t v : b->Finish()) m->table.push_back(static_cast<uint8_t>(v));
  if (remap != nullptr) {
    m->entries = remap->entries;
    m->bytes = remap->bytes;
  }
  // Fields not assigned below stay zero or null, among them the fast-skip table and ASCII masks
  // that only BuildScan fills in.
  memset(&m->obj, 0, sizeof(m->obj));
  m->obj.state_start = 0;
  // The size is in entries, not units: four start units at shift 6 and one at shift 8 both give
  // 256.
  m->obj.start_block_size = static_cast<uint32_t>(b->start_units()) << shift;
  m->obj.table_size = static_cast<uint32_t>(m->table.size());
  m->obj.max_expansion = max_expansion;
  m->obj.entry_shift = shift;
  m->obj.bytes_per_entry = 1;
  m->obj.state_table = m->table.data();
  m->obj.remap_entries = m->entries.empty() ? nullptr : m->entries.data();
  m->obj.remap_bytes = m->bytes.empty() ? nullptr : m->bytes.data();
  return m;
}

// A valid character's lead-byte transitions, shared by several machines.
struct LeadTargets {
  int two;        // C2..DF
  int e0, three, ed;  // E0; E1..EC, EE..EF; ED
  int f0, four, f4;   // F0; F1..F3; F4
};

// Leaves 80..C1 and F5..FF at the fill value, because no well-formed character starts with them.
// E0, ED, F0 and F4 have their own targets since their second byte has a narrower range. Callers
// override single lead bytes afterwards.
void SetLeads(MachineBuilder* b, int state, const LeadTargets& t) {
  b->Set(state, 0xC2, 0xDF, t.two);
  b->Set(state, 0xE0, t.e0);
  b->Set(state, 0xE1, 0xEC, t.three);
  b->Set(state, 0xED, t.ed);
  b->Set(state, 0xEE, 0xEF, t.three);
  b->Set(state, 0xF0, t.f0);
  b->Set(state, 0xF1, 0xF3, t.four);
  b->Set(state, 0xF4, t.f4);
}

// The C0 controls except tab, line feed, form feed and carriage return, plus DEL.
bool IsInterchangeControl(int c) {
  return (c < 0x20 && c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D) ||
         c == 0x7F;
}

// Builds a validator that changes no text. c1, c2 and c3 stand for one, two and three continuation
// bytes still to come, so F0 9F 98 80 goes from the start state to f0, c2, c1 and back to 0.
Owned1* BuildScan(bool interchange) {
  MachineBuilder b(8, kExitIllegalStructure);
  const int nstart = interchange ? 4 : 1;
  int s[4];
  for (int i = 0; i < nstart; ++i) s[i] = b.Alloc(1);
  b.EndStartBlock();
  const int c1 = b.Alloc(1), c2 = b.Alloc(1), c3 = b.Alloc(1);
  const int e0 = b.Alloc(1), ed = b.Alloc(1), f0 = b.Alloc(1), f4 = b.Alloc(1);
  // Without interchange these three are aliases of the ordinary states, so the overrides for C2
  // and EF below change nothing.
  const int x2 = interchange ? b.Alloc(1) : c1;   // after C2
  const int ef1 = interchange ? b.Alloc(1) : c2;  // after EF
  const int ef2 = interchange ? b.Alloc(1) : c1;  // after EF BF
  for (int i = 0; i < nstart; ++i) {
    for (int c = 0; c < 0x80; ++c) {
      if (!interchange) {
        b.Set(s[i], c, s[0]);
      } else if (IsInterchangeControl(c)) {
        b.Set(s[i], c, kExitReject);
      } else {
        // Each ASCII byte moves one start state further, and the fourth in a row leaves through
        // kExitDoAgain. The plain variant stays in s[0] instead.
        b.Set(s[i], c, i < 3 ? s[i + 1] : kExitDoAgain);
      }
    }
    SetLeads(&b, s[i], LeadTargets{c1, e0, c2, ed, f0, c3, f4});
    b.Set(s[i], 0xC2, x2);
    b.Set(s[i], 0xEF, ef1);
  }
  b.Set(c1, 0x80, 0xBF, 0);
  b.Set(c2, 0x80, 0xBF, c1);
  b.Set(c3, 0x80, 0xBF, c2);
  // E0 must be followed by A0..BF and F0 by 90..BF, since lower second bytes would be overlong
  // forms. F4 stops at 8F, the end of Unicode at U+10FFFF.
  b.Set(e0, 0xA0, 0xBF, c1);
  b.Set(ed, 0x80, 0x9F, c1);
  // ED A0..BF would encode surrogates, such as ED A0 80 for U+D800. They get the reject exit
  // rather than the illegal-structure fill.
  b.Set(ed, 0xA0, 0xBF, kExitReject);
  b.Set(f0, 0x90, 0xBF, c2);
  b.Set(f4, 0x80, 0x8F, c2);
  if (interchange) {
    // C2 80..9F are the C1 controls U+0080..U+009F.
    b.Set(x2, 0x80, 0x9F, kExitReject);
    b.Set(x2, 0xA0, 0xBF, 0);
    b.Set(ef1, 0x80, 0xBE, c1);
    b.Set(ef1, 0xBF, ef2);
    b.Set(ef2, 0x80, 0xBD, 0);
    // EF BF BE and EF BF BF are the noncharacters U+FFFE and U+FFFF.
    b.Set(ef2, 0xBE, 0xBF, kExitReject);
  }
  Owned1* m = Finish1(&b, 8, 0, nullptr);
  m->fast_skip.resize(256);
  for (int c = 0; c < 256; ++c) {
    // Nonzero marks a byte that must go through the state table; zero marks one that can be
    // skipped.
    m->fast_skip[c] = (c >= 0x80 || (interchange && IsInterchangeControl(c)));
  }
  m->obj.fast_skip_table = m->fast_skip.data();
  if (interchange) {
    // Subtracting 0x20 from a byte below 0x20 wraps, as in 0x1F to 0xFF, and adding 1 to 0x7F
    // gives 0x80, so bit 7 can flag both. Tab and newline are flagged as well, although the state
    // table accepts them.
    m->obj.ascii_sub_mask = 0x20202020;
    m->obj.ascii_add_mask = 0x01010101;
  }
  return m;
}

// Builds a lowercasing machine that uses many kinds of replacement exit. A state with replacements
// is followed by data rows at the same byte column: one unit apart after the start block, a full
// 256 entries apart inside it.
Owned1* BuildLowerLike(int shift) {
  MachineBuilder b(shift, kExitIllegalStructure);
  RemapBuilder r;
  const int full = b.full();
  // Start block: the start state and three ASCII-run states, each followed
  // by two data rows (distance 256 and 512).
  int s[4], d1[4];
  for (int i = 0; i < 4; ++i) {
    s[i] = b.Alloc(full);
    d1[i] = b.Alloc(full);
    b.Alloc(full);  // second data row, unused here
  }
  b.EndStartBlock();
  const int l2 = b.Alloc(1), t3 = b.Alloc(1), t4 = b.Alloc(1);
  const int le0 = b.Alloc(1), led = b.Alloc(1), lf0 = b.Alloc(1),
            lf4 = b.Alloc(1);
  const int lc3 = b.Alloc(2), lc4 = b.Alloc(2), lc8 = b.Alloc(3),
            ld0 = b.Alloc(3);
  const int le1 = b.Alloc(1), le1_82 = b.Alloc(4);
  const int le2 = b.Alloc(1), le2_84 = b.Alloc(3);
  const int lef = b.Alloc(1), lef_bc = b.Alloc(2), lef_bd = b.Alloc(2),
            lef_be = b.Alloc(2), lef_bf = b.Alloc(1);

  const int e_023a = r.Add(2, "\xE2\xB1\xA5");
  const int e_amp = r.AddAlternate(3, "&", "&amp;");
  // Resumes in s[1], the state reached after one ASCII byte. Its number is 3 at shift 8 and 12 at
  // shift 6, so the byte pool differs between the two layouts.
  const int e_one = r.Add(3, "1", s[1]);
  const int e_a = r.Add(3, "\xE3\x82\xA2");
  const int e_u = r.Add(3, "\xE3\x82\xA6");
  const int e_ka = r.Add(3, "\xE3\x82\xAB");
  const int e_ta = r.Add(3, "\xE3\x82\xBF");
  const int e_ha = r.Add(3, "\xE3\x83\x8F");
  const int e_voiced = r.Add(3, "\xE3\x82\x9B");
  const int e_semi = r.Add(3, "\xE3\x82\x9C");
  r.PadTo(300);
  // Index 300, or 0x12C, which needs the 16-bit entry exit and two data rows holding 2C and 01.
  const int e_023e = r.Add(2, "\xE2\xB1\xA6");

  for (int i = 0; i < 4; ++i) {
    for (int c = 0; c < 0x80; ++c) {
      if (c >= 'A' && c <= 'Z') {
        b.Set(s[i], c, kExitReplaceDistant);
        // The data row holds the new byte itself: 'A' (41) gives 61.
        b.Set(d1[i], c, c + 0x20);
      } else {
        b.Set(s[i], c, i < 3 ? s[i + 1] : kExitDoAgain);
      }
    }
    SetLeads(&b, s[i], LeadTargets{l2, le0, t3, led, lf0, t4, lf4});
    b.Set(s[i], 0xC3, lc3);
    b.Set(s[i], 0xC4, lc4);
    b.Set(s[i], 0xC8, lc8);
    b.Set(s[i], 0xD0, ld0);
    b.Set(s[i], 0xE1, le1);
    b.Set(s[i], 0xE2, le2);
    b.Set(s[i], 0xEF, lef);
  }
  b.Set(l2, 0x80, 0xBF, 0);
  b.Set(t3, 0x80, 0xBF, l2);
  b.Set(t4, 0x80, 0xBF, t3);
  b.Set(le0, 0xA0, 0xBF, l2);
  b.Set(led, 0x80, 0x9F, l2);
  b.Set(led, 0xA0, 0xBF, kExitReject);
  b.Set(lf0, 0x90, 0xBF, t3);
  b.Set(lf4, 0x80, 0x8F, t3);

  b.Set(lc3, 0x80, 0xBF, 0);
  for (int c = 0x80; c <= 0x9E; ++c) {
    // C3 97 is the multiplication sign, which has no lowercase form. For the letters, C3 89
    // becomes C3 A9.
    if (c == 0x97) continue;
    b.Set(lc3, c, kExitReplaceLast1);
    b.Set(lc3 + 1, c, c + 0x20);
  }
  b.Set(lc4, 0x80, 0xBF, 0);
  b.Set(lc4, 0x80, kExitReplaceLast1);
  b.Set(lc4 + 1, 0x80, 0x81);
  // U+0130 shrinks from two bytes to the single byte 'i'.
  b.Set(lc4, 0xB0, kExitShrink2To1);
  b.Set(lc4 + 1, 0xB0, 'i');
  b.Set(lc8, 0x80, 0xBF, 0);
  // U+023A and U+023E have lowercase forms of three bytes, so they cannot be rewritten in place
  // and go through records.
  b.Set(lc8, 0xBA, kExitReplaceEntry);
  b.Set(lc8 + 1, 0xBA, e_023a);
  b.Set(lc8, 0xBE, kExitReplaceEntry16);
  b.Set(lc8 + 1, 0xBE, e_023e & 0xFF);
  b.Set(lc8 + 2, 0xBE, e_023e >> 8);
  b.Set(ld0, 0x80, 0xBF, 0);
  for (int c = 0x90; c <= 0x9F; ++c) {
    b.Set(ld0, c, kExitReplaceLast1);
    b.Set(ld0 + 1, c, c + 0x20);
  }
  for (int c = 0xA0; c <= 0xAF; ++c) {
    // The lowercase letter lies under another lead byte, so two data rows are needed: D0 A0
    // becomes D1 80. The last byte is in the nearer row and the lead byte in the farther one.
    b.Set(ld0, c, kExitReplaceLast2);
    b.Set(ld0 + 1, c, c - 0x20);
    b.Set(ld0 + 2, c, 0xD1);
  }
  b.Set(le1, 0x80, 0xBF, l2);
  b.Set(le1, 0x82, le1_82);
  b.Set(le1_82, 0x80, 0xBF, 0);
  for (int c = 0xA0; c <= 0xBF; ++c) {
    // All three bytes change, stored last byte first over three data rows: E1 82 A0 becomes E2 B4
    // 80.
    b.Set(le1_82, c, kExitReplaceLast3);
    b.Set(le1_82 + 1, c, 0x80 + (c - 0xA0));
    b.Set(le1_82 + 2, c, 0xB4);
    b.Set(le1_82 + 3, c, 0xE2);
  }
  b.Set(le2, 0x80, 0xBF, l2);
  b.Set(le2, 0x84, le2_84);
  b.Set(le2_84, 0x80, 0xBF, 0);
  // The Ohm sign E2 84 A6 becomes CF 89, and the Kelvin sign E2 84 AA becomes 'k'.
  b.Set(le2_84, 0xA6, kExitShrink3To2);
  b.Set(le2_84 + 1, 0xA6, 0x89);
  b.Set(le2_84 + 2, 0xA6, 0xCF);
  b.Set(le2_84, 0xAA, kExitShrink3To1);
  b.Set(le2_84 + 1, 0xAA, 'k');
  b.Set(lef, 0x80, 0xBF, l2);
  b.Set(lef, 0xBC, lef_bc);
  b.Set(lef, 0xBD, lef_bd);
  b.Set(lef, 0xBE, lef_be);
  b.Set(lef, 0xBF, lef_bf);
  // Each item sets an exit code in the state's row and a record index in the row after it. These
  // indexes are all at most 10 and so fit one data row.
  struct {
    int state, byte, code, entry;
  } const rewrites[] = {
      {lef_bc, 0x86, kExitReplaceEntry, e_amp},
      {lef_bc, 0x91, kExitReplaceEntry, e_one},
      {lef_bd, 0xB1, kExitReplaceEntry, e_a},
      {lef_bd, 0xB3, kExitReplaceSoundMark, e_u},
      {lef_bd, 0xB6, kExitReplaceSoundMark, e_ka},
      {lef_be, 0x80, kExitReplaceSoundMark, e_ta},
      {lef_be, 0x8A, kExitReplaceSoundMark, e_ha},
      {lef_be, 0x9E, kExitReplaceEntry, e_voiced},
      {lef_be, 0x9F, kExitReplaceEntry, e_semi},
  };
  // These defaults have to precede the loop, which would otherwise lose its exit codes.
  b.Set(lef_bc, 0x80, 0xBF, 0);
  b.Set(lef_bd, 0x80, 0xBF, 0);
  b.Set(lef_be, 0x80, 0xBF, 0);
  for (const auto& rw : rewrites) {
    b.Set(rw.state, rw.byte, rw.code);
    b.Set(rw.state + 1, rw.byte, rw.entry);
  }
  b.Set(lef_bf, 0x80, 0xBF, 0);
  b.Set(lef_bf, 0xBE, kExitRejectAlternate);
  b.Set(lef_bf, 0xBF, kExitNone);
  return Finish1(&b, shift, 12, &r);
}

// Builds a machine whose single start state reaches the exits directly from an ASCII byte, so
// their data is read at the start block's distances of 256 and 512 entries. Lead bytes from E0 up
// keep the illegal-structure fill.
Owned1* BuildStartBlockExits(int shift) {
  MachineBuilder b(shift, kExitIllegalStructure);
  RemapBuilder r;
  const int full = b.full();
  const int s0 = b.Alloc(full), d1 = b.Alloc(full), d2 = b.Alloc(full);
  b.EndStartBlock();
  const int l2 = b.Alloc(1);
  // This record and the next replace one byte with three, a net growth of two, which is the
  // max_expansion passed at the end.
  const int e_tilde = r.Add(1, "\xE2\x88\xBC");
  const int e_bar = r.Add(1, "\xE3\x82\xA6");
  r.PadTo(300);
  const int e_grave = r.Add(1, "\xCA\xBB");
  b.Set(s0, 0x00, 0x7F, s0);
  for (int c = 'A'; c <= 'Z'; ++c) {
    b.Set(s0, c, kExitReplaceDistant);
    b.Set(d1, c, c + 0x20);
  }
  b.Set(s0, '~', kExitReplaceEntry);
  b.Set(d1, '~', e_tilde);
  b.Set(s0, '`', kExitReplaceEntry16);
  b.Set(d1, '`', e_grave & 0xFF);
  b.Set(d2, '`', e_grave >> 8);
  b.Set(s0, '|', kExitReplaceSoundMark);
  b.Set(d1, '|', e_bar);
  b.Set(s0, 0x7F, kExitReject);
  b.Set(s0, '^', kExitRejectAlternate);
  b.Set(s0, '#', kExitNone);
  b.Set(s0, '!', kExitDoAgain);
  // Equal to the fill value, but needed here because the range set above made '$' an ordinary
  // byte.
  b.Set(s0, '$', kExitIllegalStructure);
  b.Set(s0, 0xC2, 0xDF, l2);
  b.Set(l2, 0x80, 0xBF, 0);
  return Finish1(&b, shift, 2, &r);
}

// Builds a property lookup: the entry for a character's last byte is its value, with 0 as the
// default, and not a state. The same number can mean either, so the position in the character
// decides.
Owned1* BuildHas(bool big) {
  MachineBuilder b(8, kExitIllegalStructure);
  const int align = big ? 16 : 1;
  // With big, the start row's entries for 3- and 4-byte leads hold the unit divided by 16, which
  // is why those targets are aligned. A 1 under C2 means p2, unit 1, while a 1 under E1 means p3,
  // unit 16. Entries in later rows hold undivided numbers.
  auto lead_ref = [big](int unit) { return big ? unit / 16 : unit; };
  const int s0 = b.Alloc(1);
  b.EndStartBlock();
  const int p2 = b.Alloc(1), pce = b.Alloc(1), pd0 = b.Alloc(1);
  const int pe2_84 = b.Alloc(1), pf0_9d = b.Alloc(1), pf0_9d_9a = b.Alloc(1);
  // Targets of 3- and 4-byte lead bytes.
  const int p3 = b.AllocAligned(1, align), pe0 = b.AllocAligned(1, align),
            ped = b.AllocAligned(1, align), pe2 = b.AllocAligned(1, align),
            p4 = b.AllocAligned(1, align), pf0 = b.AllocAligned(1, align),
            pf4 = b.AllocAligned(1, align);
  b.Set(s0, 0x00, 0x7F, 0);
  // A value, although 5 is also the unit number of pf0_9d.
  b.Set(s0, 'x', 5);
  SetLeads(&b, s0,
           LeadTargets{p2, lead_ref(pe0), lead_ref(p3), lead_ref(ped),
                       lead_ref(pf0), lead_ref(p4), lead_ref(pf4)});
  b.Set(s0, 0xCE, pce);
  b.Set(s0, 0xD0, pd0);
  b.Set(s0, 0xE2, lead_ref(pe2));
  b.Set(p2, 0x80, 0xBF, 0);
  b.Set(pce, 0x80, 0xBF, 0);
  b.Set(pce, 0x91, 0xA9, 1);
  // U+03A2 is unassigned, a gap inside the range of Greek capitals.
  b.Set(pce, 0xA2, 0);
  b.Set(pd0, 0x80, 0xBF, 0);
  b.Set(pd0, 0x90, 0xAF, 2);
  b.Set(p3, 0x80, 0xBF, p2);
  b.Set(pe0, 0xA0, 0xBF, p2);
  b.Set(ped, 0x80, 0x9F, p2);
  b.Set(ped, 0xA0, 0xBF, kExitReject);
  b.Set(pe2, 0x80, 0xBF, p2);
  b.Set(pe2, 0x84, pe2_84);
  b.Set(pe2_84, 0x80, 0xBF, 0);
  b.Set(pe2_84, 0xA6, 3);
  b.Set(p4, 0x80, 0xBF, p3);
  b.Set(pf0, 0x90, 0xBF, p3);
  b.Set(pf0, 0x9D, pf0_9d);
  b.Set(pf0_9d, 0x80, 0xBF, p2);
  b.Set(pf0_9d, 0x9A, pf0_9d_9a);
  b.Set(pf0_9d_9a, 0x80, 0xBF, 0);
  // F0 9D 9A A8 is U+1D6A8, so this path tests a value after four bytes.
  b.Set(pf0_9d_9a, 0xA8, 4);
  b.Set(pf4, 0x80, 0x8F, p3);
  return Finish1(&b, 8, 0, nullptr);
}

// Same as Finish1 but with 16-bit entries, which lets state numbers exceed 255. state_start is
// left at the zero from memset.
Owned2* Finish2(MachineBuilder* b, int shift, int max_expansion,
                RemapBuilder* remap) {
  Owned2* m = new Owned2;
  for (uint32_t v : b->Finish()) m->table.push_back(static_cast<uint16_t>(v));
  if (remap != nullptr) {
    m->entries = remap->entries;
    m->bytes = remap->bytes;
  }
  memset(&m->obj, 0, sizeof(m->obj));
  m->obj.start_block_size = static_cast<uint32_t>(b->start_units()) << shift;
  m->obj.table_size = static_cast<uint32_t>(m->table.size());
  m->obj.max_expansion = max_expansion;
  m->obj.entry_shift = shift;
  m->obj.bytes_per_entry = 2;
  m->obj.state_table = m->table.data();
  m->obj.remap_entries = m->entries.empty() ? nullptr : m->entries.data();
  m->obj.remap_bytes = m->bytes.empty() ? nullptr : m->bytes.data();
  return m;
}

// Moves a one-byte exit code into the two-byte range while keeping its distance from
// kExitIllegalStructure, which itself maps to the base.
uint32_t Exit2(int code) {
  return kUTF8TwoByteExitBase + (code - kExitIllegalStructure);
}

// Builds a lookup with 64-entry rows and 16-bit entries. As in BuildHas, the entry at a
// character's last byte is a value, but lead entries hold plain unit numbers, since 16 bits leave
// room for them.
Owned2* BuildScriptLike() {
  MachineBuilder b(6, Exit2(kExitIllegalStructure));
  const int s0 = b.Alloc(4);
  b.EndStartBlock();
  const int q2 = b.Alloc(1), qcc = b.Alloc(1), qcd = b.Alloc(1),
            qce = b.Alloc(1);
  // Units 8 to 307 are skipped, so q3 becomes 308 and a reader that kept only the low byte of an
  // entry would go to the wrong row.
  b.Alloc(300);  // padding: the states below get numbers above 255
  const int q3 = b.Alloc(1), q4 = b.Alloc(1), qe0 = b.Alloc(1),
            qe0_a4 = b.Alloc(1), qe3 = b.Alloc(1), qe3_81 = b.Alloc(1),
            qe3_82 = b.Alloc(1), qed = b.Alloc(1), qf0 = b.Alloc(1),
            qf0_90 = b.Alloc(1), qf0_90_8c = b.Alloc(1),
            qf0_90_8d = b.Alloc(1), qf4 = b.Alloc(1);
  b.Set(s0, 0x00, 0x7F, 0);
  b.Set(s0, 'A', 'Z', 1);
  b.Set(s0, 'a', 'z', 1);
  SetLeads(&b, s0, LeadTargets{q2, qe0, q3, qed, qf0, q4, qf4});
  b.Set(s0, 0xCC, qcc);
  b.Set(s0, 0xCD, qcd);
  b.Set(s0, 0xCE, 0xCF, qce);
  b.Set(s0, 0xE3, qe3);
  b.Set(q2, 0x80, 0xBF, 0);
  b.Set(qcc, 0x80, 0xBF, 40);
  b.Set(qcd, 0x80, 0xAF, 40);
  // The value changes inside one row: CD AF is U+036F and CD B0 is U+0370.
  b.Set(qcd, 0xB0, 0xBF, 2);
  b.Set(qce, 0x80, 0xBF, 2);
  b.Set(q3, 0x80, 0xBF, q2);
  b.Set(q4, 0x80, 0xBF, q3);
  b.Set(qe0, 0xA0, 0xBF, q2);
  b.Set(qe0, 0xA4, 0xA5, qe0_a4);
  b.Set(qe0_a4, 0x80, 0xBF, 9);
  b.Set(qe3, 0x80, 0xBF, q2);
  b.Set(qe3, 0x81, qe3_81);
  b.Set(qe3, 0x82, qe3_82);
  b.Set(qe3_81, 0x80, 0xBF, 32);
  b.Set(qe3_82, 0x80, 0x9F, 32);
  b.Set(qe3_82, 0xA0, 0xBF, 33);
  b.Set(qed, 0x80, 0x9F, q2);
  b.Set(qed, 0xA0, 0xBF, Exit2(kExitReject));
  b.Set(qf0, 0x90, 0xBF, q3);
  b.Set(qf0, 0x90, qf0_90);
  b.Set(qf0_90, 0x80, 0xBF, q2);
  b.Set(qf0_90, 0x8C, qf0_90_8c);
  b.Set(qf0_90, 0x8D, qf0_90_8d);
  b.Set(qf0_90_8c, 0x80, 0xAF, 0);
  b.Set(qf0_90_8c, 0xB0, 0xBF, 38);
  b.Set(qf0_90_8d, 0x80, 0xBF, 0);
  // Together with the B0..BF range above, this gives U+10330..U+1034A one value across two rows.
  b.Set(qf0_90_8d, 0x80, 0x8A, 38);
  b.Set(qf4, 0x80, 0x8F, q3);
  return Finish2(&b, 6, 0, nullptr);
}

// Builds an uppercasing machine with 16-bit entries and full rows. The data rows are 16 bits wide
// too, though each holds a single replacement byte or a record index.
Owned2* BuildTwoByteUpper() {
  MachineBuilder b(8, Exit2(kExitIllegalStructure));
  RemapBuilder r;
  const int s0 = b.Alloc(1), d1 = b.Alloc(1);
  b.EndStartBlock();
  const int u2 = b.Alloc(1), u3 = b.Alloc(1), u4 = b.Alloc(1),
            uc5 = b.Alloc(2);
  b.Alloc(300);  // padding: the next state gets a number above 255
  // Unit 307, reached from lead byte C3, so a common two-byte letter depends on the high byte of a
  // state number.
  const int uc3 = b.Alloc(2);
  const int e_long_s = r.Add(2, "S");
  b.Set(s0, 0x00, 0x7F, s0);
  for (int c = 'a'; c <= 'z'; ++c) {
    b.Set(s0, c, Exit2(kExitReplaceDistant));
    b.Set(d1, c, c - 0x20);
  }
  b.Set(s0, 0xC2, 0xDF, u2);
  b.Set(s0, 0xC3, uc3);
  b.Set(s0, 0xC5, uc5);
  b.Set(s0, 0xE0, 0xEF, u3);
  b.Set(s0, 0xF0, 0xF4, u4);
  b.Set(u2, 0x80, 0xBF, 0);
  b.Set(u3, 0x80, 0xBF, u2);
  b.Set(u4, 0x80, 0xBF, u3);
  b.Set(uc3, 0x80, 0xBF, 0);
  for (int c = 0xA0; c <= 0xBE; ++c) {
    // C3 B7 is the division sign and stays unchanged, as does C3 BF, whose uppercase form is not
    // under C3.
    if (c == 0xB7) continue;
    b.Set(uc3, c, Exit2(kExitReplaceLast1));
    b.Set(uc3 + 1, c, c - 0x20);
  }
  b.Set(uc5, 0x80, 0xBF, 0);
  // The long s, C5 BF, shrinks to the one-byte 'S' through a record.
  b.Set(uc5, 0xBF, Exit2(kExitReplaceEntry));
  b.Set(uc5 + 1, 0xBF, e_long_s);
  return Finish2(&b, 8, 0, &r);
}

}  // namespace

// Each variant is built on the first request and then kept, so later calls return the same
// pointer.
const UTF8StateMachineObj* ScanMachine(bool interchange) {
  static Owned1* machines[2];
  Owned1*& m = machines[interchange ? 1 : 0];
  if (m == nullptr) m = BuildScan(interchange);
  return &m->obj;
}

// A shift other than 6 selects the machine with 256-entry rows.
const UTF8StateMachineObj* LowerLikeMachine(int shift) {
  static Owned1* machines[2];
  Owned1*& m = machines[shift == 6 ? 0 : 1];
  if (m == nullptr) m = BuildLowerLike(shift == 6 ? 6 : 8);
  return &m->obj;
}

const UTF8StateMachineObj* StartBlockExitMachine(int shift) {
  static Owned1* machines[2];
  Owned1*& m = machines[shift == 6 ? 0 : 1];
  if (m == nullptr) m = BuildStartBlockExits(shift == 6 ? 6 : 8);
  return &m->obj;
}

const UTF8StateMachineObj* HasMachine(bool big) {
  static Owned1* machines[2];
  Owned1*& m = machines[big ? 1 : 0];
  if (m == nullptr) m = BuildHas(big);
  return &m->obj;
}

const UTF8StateMachineObj_2* ScriptLikeMachine() {
  static Owned2* m = BuildScriptLike();
  return &m->obj;
}

const UTF8StateMachineObj_2* TwoByteUpperMachine() {
  static Owned2* m = BuildTwoByteUpper();
  return &m->obj;
}

}  // namespace utf8_testing
