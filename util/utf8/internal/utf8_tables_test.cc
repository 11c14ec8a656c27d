// Tests of the 49 generated UTF-8 state machines through the engine.
//
// The expected behaviour of every machine is computed here, straight from
// the Unicode 6.1 data files (data/ucd-6.1, read at test time by a small
// reader of this file) and from the hand-made lists of the machines, without
// the generator. Every code point U+0000..U+10FFFF, surrogates included, goes
// through every machine (in the sanitizer build a stride of them, all of the
// first 0x800), and malformed byte strings go through every machine too,
// compared with a reference decoder.

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "strings/string_piece.h"
#include "testing/text_bytes.h"
#include "util/utf8/internal/utf8_state_table.h"
#include "util/utf8/internal/utf8_tables.h"

namespace {

using testing_support::EncodeUtf8;
using testing_support::HexBytes;

// Works out what each machine should do with each code point, runs the real machine through the
// engine and compares the two. The spec builders turn the data files and range lists into vectors
// and maps keyed by code point; RefScan and RefReplace apply them to bytes by way of RefDecode,
// while Scan and Replace drive the machine. Both sides return the same small structs, so code,
// position and output are compared together. The data files are read once, on first use, and
// shared by the builders. Failure reports are capped for each spec, so that one wrong table does
// not flood the log.
const int kNumCodePoints = 0x110000;

#if defined(__SANITIZE_ADDRESS__)
// 61 has no factor in common with 64, so the sampled code points run through all values of the
// final byte's low six bits instead of repeating a few.
const int kStride = 61;
#else
// The value 1 also serves as the switch for the full malformed and random input sets further down.
const int kStride = 1;
#endif

// The code points to check: all of them, or under the sanitizer the first
// 0x800 and a stride of the rest (always including the last).
bool Checked(int cp) {
  return kStride == 1 || cp < 0x800 || cp % kStride == 0 || cp == 0x10FFFF;
}

// ---------------------------------------------------------------------------
// A small reader of the data files.

struct Ucd {
  // Indexed by code point, with kNumCodePoints entries, like script below.
  std::vector<std::string> category;  // two letters, "Cn" when unlisted
  // Only non-empty fields get an entry. For title_field the absence has a meaning: ReplaceSpecs
  // then falls back to the upper-case mapping.
  std::map<int, int> upper, lower, title_field;
  // Field 5: tag ("" for canonical) and code points.
  std::map<int, std::pair<std::string, std::vector<int>>> decomposition;
  // A folding can have several characters, such as U+00DF to two letters s, which is why the value
  // is a vector.
  std::map<int, std::vector<int>> folding;  // statuses C and F
  std::vector<std::string> script;          // "" when unlisted
};

// The data files: under $NORVEX_SOURCE_DIR (set by CTest), else relative to
// the repository root or to this folder.
std::string DataDir() {
  // The environment variable wins without a check that the folder exists; the relative paths are
  // tried only when it is unset. A wrong folder shows up as a failed expectation in Data().
  const char* root = getenv("NORVEX_SOURCE_DIR");
  if (root != nullptr) return std::string(root) + "/data/ucd-6.1/";
  if (std::ifstream("data/ucd-6.1/UnicodeData.txt").good()) return "data/ucd-6.1/";
  return "../../../data/ucd-6.1/";
}

std::vector<std::string> SplitFields(const std::string& line, char sep) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, sep)) out.push_back(field);
  // getline gives no empty field after a final separator: "a;b;" would yield two fields, not
  // three. Lines of UnicodeData.txt often end in an empty title-case field, and without this they
  // would fail the test for 15 fields and be dropped.
  if (!line.empty() && line.back() == sep) out.push_back("");
  return out;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t");
  // The carriage return is in the trailing set so that the last field of a line ending in CR LF
  // still compares equal.
  size_t e = s.find_last_not_of(" \t\r");
  return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

// Reads hex numbers separated by white space, so "0046 0066" gives two values. A blank field gives
// an empty vector, so a caller that takes element 0 must pass a field that holds a number.
std::vector<int> HexList(const std::string& s) {
  std::vector<int> out;
  std::istringstream in(s);
  std::string item;
  while (in >> item) out.push_back(static_cast<int>(strtol(item.c_str(), nullptr, 16)));
  return out;
}

const Ucd& Data() {
  // The function-local static makes the reading happen on the first call only. The object is never
  // freed, so references into it stay valid for the whole run.
  static const Ucd* ucd = [] {
    Ucd* u = new Ucd;
    u->category.assign(kNumCodePoints, "Cn");
    u->script.assign(kNumCodePoints, "");
    std::ifstream data(DataDir() + "UnicodeData.txt");
    EXPECT_TRUE(data.good()) << "cannot read " << DataDir();
    std::string line;
    int first = -1;
    while (std::getline(data, line)) {
      std::vector<std::string> f = SplitFields(line, ';');
      // Lines without exactly 15 fields, such as blank ones, carry no character.
      if (f.size() != 15) continue;
      const int cp = static_cast<int>(strtol(f[0].c_str(), nullptr, 16));
      // Large blocks are given as a pair of lines, First and Last, with nothing between them. The
      // start is remembered here and the Last line fills the category of the whole block. The
      // other fields of such lines are not read, so the characters of a block have no case mapping
      // or decomposition in the maps.
      if (f[1].find(", First>") != std::string::npos) {
        first = cp;
        continue;
      }
      if (f[1].find(", Last>") != std::string::npos) {
        for (int c = first; c <= cp; ++c) u->category[c] = f[2];
        continue;
      }
      u->category[cp] = f[2];
      if (!f[5].empty()) {
        std::string tag;
        std::string rest = f[5];
        // "<narrow> 30A2" is split into the tag "<narrow>" and the rest " 30A2", whose leading
        // space HexList skips. A canonical decomposition has no tag and leaves it empty, which is
        // how Compose tells the two kinds apart.
        if (rest[0] == '<') {
          tag = rest.substr(0, rest.find('>') + 1);
          rest = rest.substr(tag.size());
        }
        u->decomposition[cp] = std::make_pair(tag, HexList(rest));
      }
      // The simple mappings in these three fields have one code point at most, so the first
      // element is the whole value.
      if (!f[12].empty()) u->upper[cp] = HexList(f[12])[0];
      if (!f[13].empty()) u->lower[cp] = HexList(f[13])[0];
      if (!f[14].empty()) u->title_field[cp] = HexList(f[14])[0];
    }
    std::ifstream folding(DataDir() + "CaseFolding.txt");
    EXPECT_TRUE(folding.good());
    while (std::getline(folding, line)) {
      // Cutting at the # turns a line that is all comment into an empty one, which then has no
      // fields and is skipped by the size test.
      line = line.substr(0, line.find('#'));
      std::vector<std::string> f = SplitFields(line, ';');
      if (f.size() < 3) continue;
      const std::string status = Trim(f[1]);
      // Statuses S and T must stay out. One code point can have both an F and an S line, U+1E9E
      // for instance, and the later assignment would replace the full folding with the simple one.
      if (status == "C" || status == "F") {
        u->folding[HexList(f[0])[0]] = HexList(f[2]);
      }
    }
    std::ifstream scripts(DataDir() + "Scripts.txt");
    EXPECT_TRUE(scripts.good());
    while (std::getline(scripts, line)) {
      line = line.substr(0, line.find('#'));
      std::vector<std::string> f = SplitFields(line, ';');
      if (f.size() < 2) continue;
      std::string range = Trim(f[0]);
      const size_t dots = range.find("..");
      // strtol stops at the first dot, so "0041..005A" gives 0x41 here, and the upper end is read
      // from two characters past the start of the dots.
      const int lo = static_cast<int>(strtol(range.c_str(), nullptr, 16));
      const int hi = dots == std::string::npos
                         ? lo
                         : static_cast<int>(strtol(range.c_str() + dots + 2, nullptr, 16));
      for (int c = lo; c <= hi; ++c) u->script[c] = Trim(f[1]);
    }
    return u;
  }();
  return *ucd;
}

// ---------------------------------------------------------------------------
// UTF-8 helpers of the test.

std::string Encode(const std::vector<int>& cps) {
  std::string s;
  for (int cp : cps) s += EncodeUtf8(cp);
  return s;
}

// Reference decoder (Unicode's table of well-formed byte sequences, with
// surrogate code points taken as characters so that the machines can reject
// them). Returns the length of the character at s, 0 when the bytes are
// malformed there, -1 when they are a proper prefix cut by the end.
int RefDecode(const uint8_t* s, int n, int* cp) {
  // The first byte is read without a look at n, so n must be at least 1. When the result is 0 or
  // -1, cp may be unset or half built, and callers must test the result before they use it.
  const uint8_t b = s[0];
  // These bounds hold for the second byte only; later bytes may be anything in 0x80..0xBF.
  int len, lo = 0x80, hi = 0xBF;
  if (b < 0x80) {
    *cp = b;
    return 1;
  } else if (b >= 0xC2 && b <= 0xDF) {
    len = 2;
    *cp = b & 0x1F;
  } else if (b >= 0xE0 && b <= 0xEF) {
    len = 3;
    *cp = b & 0x0F;
    // A lower second byte would spell a code point below U+0800 in three bytes, as E0 80 80 does
    // for U+0000.
    if (b == 0xE0) lo = 0xA0;
  } else if (b >= 0xF0 && b <= 0xF4) {
    len = 4;
    *cp = b & 0x07;
    // F0 90 80 80 is U+10000, the first code point that needs four bytes.
    if (b == 0xF0) lo = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point there is.
    if (b == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Each byte is checked before the next is looked for, so E2 82 at the end is a cut character
  // (-1) but E2 41 is malformed (0). For E2 82 AC the value goes from 0x02 to 0x82 and then to
  // 0x20AC.
  for (int i = 1; i < len; ++i) {
    if (i >= n) return -1;
    const uint8_t c = s[i];
    if (c < (i == 1 ? lo : 0x80) || c > (i == 1 ? hi : 0xBF)) return 0;
    *cp = (*cp << 6) | (c & 0x3F);
  }
  return len;
}

// Kept apart from malformed bytes because the scan and replace machines answer a full surrogate
// sequence with kExitReject, not kExitIllegalStructure.
bool IsSurrogate(int cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

std::set<int> Ranges(std::initializer_list<std::pair<int, int>> list) {
  std::set<int> out;
  for (const auto& r : list) {
    // Both ends of a range belong to it, and overlapping ranges are merged by the set.
    for (int c = r.first; c <= r.second; ++c) out.insert(c);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Expected behaviour of each machine.

// A scan machine: which code points it accepts (surrogates never).
struct ScanSpec {
  const char* name;
  const UTF8StateMachineObj* machine;
  // One entry for each code point. Entries for surrogates may be true, as in the structural spec,
  // so a user must test IsSurrogate first.
  std::vector<bool> accepts;
};

// A replace machine: the rewritten characters (plain text; alternate text
// where it differs), and which of them merge a following sound mark.
struct ReplaceSpec {
  const char* name;
  const UTF8StateMachineObj* machine;
  // A character without an entry is copied as it is and does not count as changed.
  std::map<int, std::string> plain;
  // Holds only the characters whose alternate text differs from the plain text; for the others
  // plain is used in both modes.
  std::map<int, std::string> markup;
  // Membership is needed for a merge but is not enough: a precomposed character must exist for the
  // pair as well.
  std::set<int> merges;
};

// A has machine: the final entry of each code point.
struct HasSpec {
  const char* name;
  const UTF8StateMachineObj* machine;
  std::vector<bool> members;
};

// With negate the set lists the exceptions: ScanSpecs passes the rejected characters and gets a
// vector that is true everywhere else.
std::vector<bool> MemberVector(const std::set<int>& members, bool negate) {
  std::vector<bool> v(kNumCodePoints, negate);
  for (int c : members) v[c] = !negate;
  return v;
}

// The predicate sees the two-letter category, "Cn" for a code point not in the data. The extra
// characters are added afterwards and override a false answer.
std::vector<bool> CategoryVector(const std::function<bool(const std::string&)>& pred,
                                 std::initializer_list<int> extra) {
  const Ucd& ucd = Data();
  std::vector<bool> v(kNumCodePoints);
  for (int c = 0; c < kNumCodePoints; ++c) v[c] = pred(ucd.category[c]);
  for (int c : extra) v[c] = true;
  return v;
}

std::map<int, std::string> SimpleMapping(const std::map<int, int>& m) {
  std::map<int, std::string> out;
  for (const auto& kv : m) {
    // A character that maps to itself, as U+01C5 does in title case, is left out, because the
    // machine copies it and the reference must not count it as a change.
    if (kv.first != kv.second) out[kv.first] = EncodeUtf8(kv.second);
  }
  return out;
}

// Fullwidth digits and letters to ASCII; letters lower-cased or as they are.
void AddFullwidthAscii(std::map<int, std::string>* m, bool lower_letters) {
  // The three blocks are each in ASCII order, so a distance is enough: U+FF23 is 2 above U+FF21
  // and becomes "c", or "C" when letters keep their case.
  for (int c = 0xFF10; c <= 0xFF19; ++c) (*m)[c] = std::string(1, '0' + (c - 0xFF10));
  for (int c = 0xFF21; c <= 0xFF3A; ++c) {
    (*m)[c] = std::string(1, (lower_letters ? 'a' : 'A') + (c - 0xFF21));
  }
  for (int c = 0xFF41; c <= 0xFF5A; ++c) (*m)[c] = std::string(1, 'a' + (c - 0xFF41));
}

// The halfwidth katakana letters that merge a following sound mark: U,
// KA..TO, HA..HO.
std::set<int> MergingKatakana() {
  // WA, U+FF9C, is left out although a precomposed voiced form of it exists, since the machine
  // does not merge it.
  return Ranges({{0xFF73, 0xFF73}, {0xFF76, 0xFF84}, {0xFF8A, 0xFF8E}});
}

// The precomposed character of base + mark (canonical decomposition), or -1.
int Compose(int base, int mark) {
  // Compares the whole decomposition, so 0x30AB with 0x3099 finds 0x30AC and a pair without a
  // composed form gives -1. The empty tag keeps compatibility decompositions out. It walks the
  // full map on each call, which is bearable because only a mergeable letter followed by a mark
  // gets here.
  for (const auto& kv : Data().decomposition) {
    if (kv.second.first.empty() && kv.second.second == std::vector<int>{base, mark}) {
      return kv.first;
    }
  }
  return -1;
}

// Fullwidth katakana to halfwidth: the halfwidth form whose <narrow>
// decomposition is the character, the four hand-made targets, and a
// canonical decomposition into two characters with halfwidth forms.
std::map<int, std::string> KatakanaToHalfwidth() {
  // The data maps halfwidth to fullwidth; this is the reverse. U+FF71 has the decomposition
  // <narrow> 30A2, so narrow[0x30A2] becomes 0xFF71. The range limit keeps out halfwidth forms
  // that are not katakana or its punctuation.
  std::map<int, int> narrow;
  for (const auto& kv : Data().decomposition) {
    if (kv.second.first == "<narrow>" && kv.first >= 0xFF61 && kv.first <= 0xFF9F) {
      narrow[kv.second.second[0]] = kv.first;
    }
  }
  // These four share a halfwidth form with another character, so the reverse map cannot give them:
  // U+309B goes to the same mark as the combining U+3099, and U+300E to the same bracket as
  // U+300C.
  const std::map<int, int> hand = {
      {0x309B, 0xFF9E}, {0x309C, 0xFF9F}, {0x300E, 0xFF62}, {0x300F, 0xFF63}};
  const std::set<int> list =
      Ranges({{0x3001, 0x3002}, {0x300C, 0x300F}, {0x3099, 0x309C}, {0x30A1, 0x30ED},
              {0x30EF, 0x30EF}, {0x30F2, 0x30F4}, {0x30F7, 0x30F7}, {0x30FA, 0x30FC}});
  std::map<int, std::string> out;
  for (int c : list) {
    // The order is hand-made target, single halfwidth form, then two parts. U+30AC has no form of
    // its own and is split into U+30AB and U+3099, which gives U+FF76 U+FF9E: 3 bytes become 6.
    if (hand.count(c)) {
      out[c] = EncodeUtf8(hand.at(c));
    } else if (narrow.count(c)) {
      out[c] = EncodeUtf8(narrow[c]);
    } else {
      const auto& d = Data().decomposition.at(c);
      EXPECT_TRUE(d.first.empty() && d.second.size() == 2) << c;
      out[c] = EncodeUtf8(narrow.at(d.second[0])) + EncodeUtf8(narrow.at(d.second[1]));
    }
  }
  // The ranges above hold 2 + 4 + 4 + 77 + 1 + 3 + 1 + 3 characters, and each must have found a
  // target.
  EXPECT_EQ(95u, out.size());
  return out;
}

std::vector<ScanSpec> ScanSpecs() {
  std::vector<ScanSpec> out;
  // True for surrogates too; the users of the spec rule those out before they look here.
  out.push_back({"structural", &kStructurallyValidMachine,
                 std::vector<bool>(kNumCodePoints, true)});
  std::set<int> rejects =
      Ranges({{0x00, 0x08}, {0x0B, 0x0B}, {0x0E, 0x1F}, {0x7F, 0x9F}, {0xFDD0, 0xFDEF}});
  // The last two code points of each of the 17 planes, from U+FFFE up to U+10FFFF.
  for (int n = 0; n <= 0x10; ++n) {
    rejects.insert(n * 0x10000 + 0xFFFE);
    rejects.insert(n * 0x10000 + 0xFFFF);
  }
  out.push_back({"interchange", &kInterchangeValidMachine, MemberVector(rejects, true)});

  std::set<int> fullwidth = Ranges({{0x3000, 0x3000}, {0xFF01, 0xFF60}, {0xFFE0, 0xFFE6}});
  out.push_back({"fullwidth scan", &kFullwidthToHalfwidthScanMachine,
                 MemberVector(fullwidth, true)});
  std::set<int> alnum = Ranges({{0xFF10, 0xFF19}, {0xFF21, 0xFF3A}, {0xFF41, 0xFF5A}});
  out.push_back({"alnum scan", &kFullwidthAlphanumToHalfwidthScanMachine,
                 MemberVector(alnum, true)});
  std::set<int> katakana;
  // The rejected set is taken from the keys of the replacement map, so the scan spec and the
  // replace spec cannot drift apart.
  for (const auto& kv : KatakanaToHalfwidth()) katakana.insert(kv.first);
  out.push_back({"katakana scan", &kFullwidthKatakanaToHalfwidthScanMachine,
                 MemberVector(katakana, true)});
  return out;
}

// One member list drives up to three machines. Each entry made by PropertySpecs must have a has
// and a span machine, because the malformed-input tests use both without a null check; specs that
// lack one are added by the tests themselves.
struct PropertySpec {
  const char* name;
  const UTF8StateMachineObj* has;
  const UTF8StateMachineObj* span;
  const UTF8StateMachineObj* span_not;  // may be null
  std::vector<bool> members;
};

std::vector<PropertySpec> PropertySpecs() {
  std::vector<PropertySpec> out;
  const std::set<int> horiz =
      Ranges({{0x09, 0x09}, {0x20, 0x20}, {0xA0, 0xA0}, {0x1680, 0x1680}, {0x2000, 0x200A},
              {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}});
  // 1 + 1 + 1 + 1 + 11 + 1 + 1 + 1 characters; the count guards against a slip in the hand-written
  // ranges.
  EXPECT_EQ(18u, horiz.size());
  out.push_back({"horiz whitespace", &kHorizWhitespaceHasMachine, &kHorizWhitespaceSpanMachine,
                 &kHorizWhitespaceSpanNotMachine, MemberVector(horiz, false)});
  const std::set<int> white =
      Ranges({{0x09, 0x0D}, {0x20, 0x20}, {0x85, 0x85}, {0xA0, 0xA0}, {0x1680, 0x1680},
              {0x2000, 0x200A}, {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F},
              {0x3000, 0x3000}});
  // The 18 horizontal ones, U+000A..U+000D, U+0085, and the two separators U+2028 and U+2029.
  EXPECT_EQ(25u, white.size());
  out.push_back({"whitespace", &kWhitespaceHasMachine, &kWhitespaceSpanMachine,
                 &kWhitespaceSpanNotMachine, MemberVector(white, false)});
  // These ranges are exactly the union of the chinese, japanese and korean lists that follow.
  // U+FF66..U+FFBE, for example, joins the Japanese part up to U+FF9F and the Korean part from
  // U+FFA0. A change to one of the three lists has to be made here as well.
  out.push_back(
      {"cjk", &kCJKLetterHasMachine, &kCJKLetterSpanMachine, &kCJKLetterSpanNotMachine,
       MemberVector(
           Ranges({{0x1100, 0x11FF},   {0x3005, 0x3007},   {0x3021, 0x302F},
                   {0x3031, 0x3035},   {0x3038, 0x303C},   {0x3041, 0x3096},
                   {0x3099, 0x30FA},   {0x30FC, 0x30FF},   {0x3105, 0x312D},
                   {0x3131, 0x318E},   {0x31A0, 0x31BA},   {0x31F0, 0x31FF},
                   {0x3400, 0x4DB5},   {0x4E00, 0x9FCC},   {0xA960, 0xA97C},
                   {0xAC00, 0xD7A3},   {0xD7B0, 0xD7C6},   {0xD7CB, 0xD7FB},
                   {0xF900, 0xFA6D},   {0xFA70, 0xFAD9},   {0xFF66, 0xFFBE},
                   {0xFFC2, 0xFFC7},   {0xFFCA, 0xFFCF},   {0xFFD2, 0xFFD7},
                   {0xFFDA, 0xFFDC},   {0x1B000, 0x1B001}, {0x20000, 0x2A6D6},
                   {0x2A700, 0x2B734}, {0x2B740, 0x2B81D}, {0x2F800, 0x2FA1D}}),
           false)});
  // Shares U+3005 with the Japanese list, so the language lists are not disjoint and a character
  // can be a member for both.
  out.push_back({"chinese", &kChineseLetterHasMachine, &kChineseLetterSpanMachine,
                 &kChineseLetterSpanNotMachine,
                 MemberVector(Ranges({{0x3005, 0x3005},
                                      {0x3007, 0x3007},
                                      {0x3021, 0x302D},
                                      {0x3038, 0x303B},
                                      {0x3105, 0x312D},
                                      {0x31A0, 0x31BA},
                                      {0x3400, 0x4DB5},
                                      {0x4E00, 0x9FCC},
                                      {0xF900, 0xFA6D},
                                      {0xFA70, 0xFAD9},
                                      {0x20000, 0x2A6D6},
                                      {0x2A700, 0x2B734},
                                      {0x2B740, 0x2B81D},
                                      {0x2F800, 0x2FA1D}}),
                              false)});
  out.push_back({"japanese", &kJapaneseLetterHasMachine, &kJapaneseLetterSpanMachine,
                 &kJapaneseLetterSpanNotMachine,
                 MemberVector(Ranges({{0x3005, 0x3006},
                                      {0x3031, 0x3035},
                                      {0x303C, 0x303C},
                                      {0x3041, 0x3096},
                                      {0x3099, 0x30FA},
                                      {0x30FC, 0x30FF},
                                      {0x31F0, 0x31FF},
                                      {0xFF66, 0xFF9F},
                                      {0x1B000, 0x1B001}}),
                              false)});
  out.push_back({"korean", &kKoreanLetterHasMachine, &kKoreanLetterSpanMachine,
                 &kKoreanLetterSpanNotMachine,
                 MemberVector(Ranges({{0x1100, 0x11FF},
                                      {0x302E, 0x302F},
                                      {0x3131, 0x318E},
                                      {0xA960, 0xA97C},
                                      {0xAC00, 0xD7A3},
                                      {0xD7B0, 0xD7C6},
                                      {0xD7CB, 0xD7FB},
                                      {0xFFA0, 0xFFBE},
                                      {0xFFC2, 0xFFC7},
                                      {0xFFCA, 0xFFCF},
                                      {0xFFD2, 0xFFD7},
                                      {0xFFDA, 0xFFDC}}),
                              false)});
  out.push_back({"korean syllable", &kKoreanSyllableHasMachine, &kKoreanSyllableSpanMachine,
                 &kKoreanSyllableSpanNotMachine,
                 MemberVector(Ranges({{0xAC00, 0xD7A3}}), false)});
  out.push_back({"thai", &kThaiLetterHasMachine, &kThaiLetterSpanMachine, nullptr,
                 MemberVector(Ranges({{0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}}), false)});
  // Only the first letter of the category counts, which takes in all kinds of letters, marks and
  // numbers. The extra characters have other categories and are members by a hand-made rule.
  out.push_back({"letter", &kLetterHasMachine, &kLetterSpanMachine, &kLetterSpanNotMachine,
                 CategoryVector(
                     [](const std::string& gc) {
                       return gc[0] == 'L' || gc[0] == 'M' || gc[0] == 'N';
                     },
                     {0x002B, 0x005F, 0x200C, 0x200D, 0x309B, 0x309C, 0x30A0, 0xFF06,
                      0xFF0B, 0xFF3F})});
  out.push_back({"upper", &kUpperHasMachine, &kUpperSpanMachine, nullptr,
                 CategoryVector([](const std::string& gc) { return gc == "Lu"; }, {})});
  out.push_back({"title", &kTitleHasMachine, &kTitleSpanMachine, nullptr,
                 CategoryVector([](const std::string& gc) { return gc == "Lt"; }, {})});
  out.push_back({"lower", &kLowerHasMachine, &kLowerSpanMachine, nullptr,
                 CategoryVector([](const std::string& gc) { return gc == "Ll"; }, {})});
  return out;
}

// A hand-made list, not derived from the categories. It is used both for single code points and,
// as the accepted set, for mixed input.
std::vector<bool> WhitespaceLook() {
  std::set<int> s = Ranges({{0x0000, 0x0020}, {0x007F, 0x00A0}, {0x00AD, 0x00AD},
                            {0x0600, 0x0604}, {0x061C, 0x061C}, {0x06DD, 0x06DD},
                            {0x070F, 0x070F}, {0x1680, 0x1680}, {0x180E, 0x180E},
                            {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x2064},
                            {0x2066, 0x206F}, {0x3000, 0x3000}, {0xE000, 0xF8FF},
                            {0xFDD0, 0xFDEF}, {0xFEFF, 0xFEFF}, {0xFFF9, 0xFFFB},
                            {0xFFFE, 0xFFFF}, {0x110BD, 0x110BD}, {0x1D173, 0x1D17A},
                            {0xE0001, 0xE0001}, {0xE0020, 0xE007F}, {0xEFFFE, 0x10FFFF}});
  // Only planes 1 to 14 need the loop: U+FFFE and U+FFFF are listed above, and planes 15 and 16
  // lie inside the range that starts at U+EFFFE. The overlap at plane 14 does no harm in a set.
  for (int n = 1; n <= 0xE; ++n) {
    s.insert(n * 0x10000 + 0xFFFE);
    s.insert(n * 0x10000 + 0xFFFF);
  }
  return MemberVector(s, false);
}

std::vector<ReplaceSpec> ReplaceSpecs() {
  const Ucd& ucd = Data();
  std::vector<ReplaceSpec> out;
  // Kept in a variable because its map is the base of the two extended lower-case specs below.
  ReplaceSpec lower{"lower", &kToLowerMachine, SimpleMapping(ucd.lower), {}, {}};
  out.push_back(lower);
  out.push_back({"upper", &kToUpperMachine, SimpleMapping(ucd.upper), {}, {}});
  // An empty title-case field means the upper-case mapping.
  std::map<int, int> title = ucd.upper;
  // U+01C6 starts with its upper case U+01C4 and is then set to its own title case U+01C5.
  for (const auto& kv : ucd.title_field) title[kv.first] = kv.second;
  out.push_back({"title", &kToTitleMachine, SimpleMapping(title), {}, {}});
  ReplaceSpec folded{"folded", &kToFoldedMachine, {}, {}, {}};
  // Values can be longer than one character, such as "ffi" for U+FB03.
  for (const auto& kv : ucd.folding) folded.plain[kv.first] = Encode(kv.second);
  out.push_back(folded);

  ReplaceSpec fullwidth_lower{"lower fullwidth", &kToLowerFullwidthMachine, lower.plain, {}, {}};
  // Overwrites entries of the copied map: plain lower case sends U+FF21 to U+FF41, while this
  // machine goes straight to "a".
  AddFullwidthAscii(&fullwidth_lower.plain, true);
  out.push_back(fullwidth_lower);
  // Starts as a copy, so the name and the machine pointer must both be replaced, or the wrong
  // machine would be tested under the wrong name.
  ReplaceSpec katakana_lower = fullwidth_lower;
  katakana_lower.name = "lower katakana";
  katakana_lower.machine = &kToLowerKatakanaMachine;
  // Stops before the two sound marks, and U+FF61..U+FF64 are absent because this machine leaves
  // that punctuation alone.
  for (int c = 0xFF65; c <= 0xFF9D; ++c) {
    const auto& d = ucd.decomposition.at(c);
    EXPECT_EQ("<narrow>", d.first);
    katakana_lower.plain[c] = Encode(d.second);
  }
  // Not taken from the data, which gives the combining marks U+3099 and U+309A. A mark that stands
  // alone becomes the spacing form.
  katakana_lower.plain[0xFF9E] = EncodeUtf8(0x309B);
  katakana_lower.plain[0xFF9F] = EncodeUtf8(0x309C);
  katakana_lower.merges = MergingKatakana();
  out.push_back(katakana_lower);

  ReplaceSpec fullwidth{"fullwidth", &kFullwidthToHalfwidthMachine, {}, {}, {}};
  for (const auto& kv : ucd.decomposition) {
    if (kv.second.first == "<wide>") fullwidth.plain[kv.first] = Encode(kv.second.second);
  }
  // The same number as in the ranges of the fullwidth scan spec, 1 + 96 + 7, since the scan
  // machine must reject just what this one rewrites.
  EXPECT_EQ(104u, fullwidth.plain.size());
  // These five stand in the plain map as well, with the bare ASCII character, and the plain flag
  // picks between the two.
  fullwidth.markup = {{0xFF02, "&quot;"}, {0xFF06, "&amp;"}, {0xFF07, "&apos;"},
                      {0xFF1C, "&lt;"},   {0xFF1E, "&gt;"}};
  out.push_back(fullwidth);
  ReplaceSpec alnum{"alnum", &kFullwidthAlphanumToHalfwidthMachine, {}, {}, {}};
  AddFullwidthAscii(&alnum.plain, false);
  out.push_back(alnum);
  out.push_back(
      {"katakana", &kFullwidthKatakanaToHalfwidthMachine, KatakanaToHalfwidth(), {}, {}});
  return out;
}

// Script numbers: 1 Latin ... 101 Takri; Common and unassigned 0.
std::vector<int> ScriptNumbers() {
  // The position in this array is the script number less 1, so the order must not change:
  // Devanagari at index 8 is 9 and Inherited at index 39 is 40.
  static const char* const kNames[] = {
      "Latin", "Greek", "Cyrillic", "Armenian", "Hebrew", "Arabic", "Syriac", "Thaana",
      "Devanagari", "Bengali", "Gurmukhi", "Gujarati", "Oriya", "Tamil", "Telugu",
      "Kannada", "Malayalam", "Sinhala", "Thai", "Lao", "Tibetan", "Myanmar", "Georgian",
      "Hangul", "Ethiopic", "Cherokee", "Canadian_Aboriginal", "Ogham", "Runic", "Khmer",
      "Mongolian", "Hiragana", "Katakana", "Bopomofo", "Han", "Yi", "Old_Italic",
      "Gothic", "Deseret", "Inherited", "Tagalog", "Hanunoo", "Buhid", "Tagbanwa",
      "Limbu", "Tai_Le", "Linear_B", "Ugaritic", "Shavian", "Osmanya", "Cypriot",
      "Braille", "Buginese", "Coptic", "New_Tai_Lue", "Glagolitic", "Tifinagh",
      "Syloti_Nagri", "Old_Persian", "Kharoshthi", "Balinese", "Cuneiform", "Phoenician",
      "Phags_Pa", "Nko", "Sundanese", "Lepcha", "Ol_Chiki", "Vai", "Saurashtra",
      "Kayah_Li", "Rejang", "Lycian", "Carian", "Lydian", "Cham", "Tai_Tham", "Tai_Viet",
      "Avestan", "Egyptian_Hieroglyphs", "Samaritan", "Lisu", "Bamum", "Javanese",
      "Meetei_Mayek", "Imperial_Aramaic", "Old_South_Arabian", "Inscriptional_Parthian",
      "Inscriptional_Pahlavi", "Old_Turkic", "Kaithi", "Batak", "Brahmi", "Mandaic",
      "Chakma", "Meroitic_Cursive", "Meroitic_Hieroglyphs", "Miao", "Sharada",
      "Sora_Sompeng", "Takri"};
  std::map<std::string, int> number;
  for (int i = 0; i < 101; ++i) number[kNames[i]] = i + 1;
  number["Common"] = 0;
  // The empty name is what Data() leaves for a code point that Scripts.txt does not list.
  number[""] = 0;
  std::vector<int> out(kNumCodePoints);
  for (int c = 0; c < kNumCodePoints; ++c) {
    const auto it = number.find(Data().script[c]);
    EXPECT_TRUE(it != number.end()) << Data().script[c];
    // An unknown name becomes -1 and not 0, so that it cannot pass for Common in the later
    // comparison.
    out[c] = it == number.end() ? -1 : it->second;
  }
  return out;
}

// ---------------------------------------------------------------------------
// Reference runs over arbitrary bytes.

struct ScanResult {
  int code;
  int consumed;
  bool operator==(const ScanResult& o) const {
    return code == o.code && consumed == o.consumed;
  }
};

// Walks whole characters, so consumed is the start of the one that stopped the scan: "ab\xE2\x82"
// gives kExitIllegalStructure at 2. Empty input is done at 0.
ScanResult RefScan(const std::vector<bool>& accepts, const std::string& s) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
  const int n = static_cast<int>(s.size());
  int pos = 0;
  while (pos < n) {
    int cp;
    const int len = RefDecode(p + pos, n - pos, &cp);
    // A malformed character and one cut off by the end of the text get the same exit code, so 0
    // and -1 need no distinction here.
    if (len <= 0) return {kExitIllegalStructure, pos};
    // The surrogate test must come first, because accepts may be true for surrogates.
    if (IsSurrogate(cp) || !accepts[cp]) return {kExitReject, pos};
    pos += len;
  }
  return {kExitDone, n};
}

ScanResult Scan(const UTF8StateMachineObj* m, const std::string& s) {
  // Starts at -1, a position no reference result has, so a call that failed to set it would show
  // up.
  int consumed = -1;
  const int code = UTF8GenericScan(m, StringPiece(s.data(), s.size()), &consumed);
  return {code, consumed};
}

struct ReplaceResult {
  int code;
  int consumed;
  std::string output;
  int changed;
  bool operator==(const ReplaceResult& o) const {
    return code == o.code && consumed == o.consumed && output == o.output &&
           changed == o.changed;
  }
};

std::ostream& operator<<(std::ostream& os, const ReplaceResult& r) {
  // The output is printed as hex because it may hold control bytes or malformed text.
  return os << "{" << r.code << ", " << r.consumed << ", " << HexBytes(r.output) << ", "
            << r.changed << "}";
}
std::ostream& operator<<(std::ostream& os, const ScanResult& r) {
  return os << "{" << r.code << ", " << r.consumed << "}";
}

// Rewrites one character at a time, looks ahead for a sound mark after a letter that can merge,
// and stops at the first bad character with the output made so far. Its code is never
// kExitDoAgain, so it can only be compared with a routine that resumes after that exit.
ReplaceResult RefReplace(const ReplaceSpec& spec, const std::string& s, bool plain) {
  const uint8_t* p = reinterpret_cast<const uint8_t*>(s.data());
  const int n = static_cast<int>(s.size());
  ReplaceResult r{kExitDone, 0, "", 0};
  int pos = 0;
  while (pos < n) {
    int cp;
    const int len = RefDecode(p + pos, n - pos, &cp);
    if (len <= 0) {
      r.code = kExitIllegalStructure;
      break;
    }
    if (IsSurrogate(cp)) {
      r.code = kExitReject;
      break;
    }
    // Moved on before the lookup so that the test for a following mark starts at pos; the
    // character itself is then at pos - len.
    pos += len;
    const auto it = spec.plain.find(cp);
    if (it == spec.plain.end()) {
      r.output.append(s, pos - len, len);
      continue;
    }
    // A merge adds nothing to this count: the letter and its mark are one change, whereas a mark
    // that stays alone is counted on its own turn of the loop.
    ++r.changed;
    const auto markup = spec.markup.find(cp);
    r.output += (!plain && markup != spec.markup.end()) ? markup->second : it->second;
    // A following halfwidth sound mark merges when the result is a
    // precomposed character.
    if (spec.merges.count(cp) && n - pos >= 3 && s.compare(pos, 2, "\xEF\xBE") == 0 &&
        (p[pos + 2] == 0x9E || p[pos + 2] == 0x9F)) {
      int full;
      // The replacement text is the fullwidth letter in UTF-8, and Compose needs its code point,
      // so it is decoded again.
      RefDecode(reinterpret_cast<const uint8_t*>(it->second.data()),
                static_cast<int>(it->second.size()), &full);
      const int composed = Compose(full, p[pos + 2] == 0x9E ? 0x3099 : 0x309A);
      // With KA and the voiced mark, 0x30AB and 0x3099 compose to 0x30AC, so 6 input bytes give 3
      // output bytes. With no composed form the mark is not consumed, and the next turn rewrites
      // it alone.
      if (composed >= 0) {
        // Takes back the letter appended a moment ago. This works because the merging spec has no
        // markup text, so the plain text is what was appended.
        r.output.resize(r.output.size() - it->second.size());
        r.output += EncodeUtf8(composed);
        pos += 3;
      }
    }
  }
  r.consumed = pos;
  return r;
}

ReplaceResult Replace(const UTF8StateMachineObj* m, const std::string& s, bool plain) {
  // Room enough that the output never fills up: U+FF02, for example, grows from 3 bytes to the 6
  // of "&quot;". The fixed part also gives empty input a real buffer.
  std::string buf(4 * s.size() + 64, '\0');
  StringPiece src(s.data(), s.size());
  StringPiece dst(buf.data(), buf.size());
  int consumed = -1, filled = -1, changed = -1;
  // Calls the routine that continues over ASCII runs, not the core one, so that an ordinary text
  // ends in kExitDone as it does in RefReplace.
  const int code = UTF8GenericReplace(m, src, dst, plain, &consumed, &filled, &changed);
  return {code, consumed, buf.substr(0, filled), changed};
}

// Byte strings that exercise malformed input: every pair of bytes, each
// followed by a few third bytes, and 4-byte starts with bad later bytes.
std::vector<std::string> MalformedInputs() {
  std::vector<std::string> out;
  // A NUL, an ASCII letter, the lowest and highest continuation bytes, a byte that starts a
  // character, and one that occurs in no character.
  const uint8_t kThird[] = {0x00, 0x41, 0x80, 0xBF, 0xC2, 0xFF};
  const int step = kStride == 1 ? 1 : 7;
  for (int b1 = 0; b1 < 256; ++b1) {
    out.push_back(std::string(1, static_cast<char>(b1)));
    // After a byte that can start a longer character all 256 second bytes are tried. After ASCII
    // and bytes that start nothing the second byte matters less, so every fifteenth will do.
    for (int b2 = 0; b2 < 256; b2 += (b1 >= 0xC2 && b1 <= 0xF4) ? 1 : 15) {
      std::string two{static_cast<char>(b1), static_cast<char>(b2)};
      out.push_back(two);
      for (uint8_t b3 : kThird) {
        // Thins out the three-byte strings for 1- and 2-byte starts in the sanitizer build; with a
        // step of 1 nothing is skipped.
        if (b1 < 0xE0 && b2 % step != 0) continue;
        out.push_back(two + static_cast<char>(b3));
      }
    }
  }
  for (int b1 = 0xF0; b1 <= 0xF4; ++b1) {
    for (int b2 = 0x80; b2 <= 0xBF; b2 += 3) {
      // One string has the varying byte in third place and the other in fourth, each with a good
      // byte in the other place, so that a fault in either position is met alone. Many of the
      // strings are well-formed, which also checks that good characters still pass.
      for (int b3 = 0; b3 < 256; b3 += step) {
        out.push_back(std::string{static_cast<char>(b1), static_cast<char>(b2),
                                  static_cast<char>(b3), '\x80'});
        out.push_back(std::string{static_cast<char>(b1), static_cast<char>(b2), '\x80',
                                  static_cast<char>(b3)});
      }
    }
  }
  return out;
}

// Random strings mixing ASCII, characters of every length and stray bytes.
std::vector<std::string> RandomInputs(int count) {
  // The seed is fixed, so a failure comes back on the next run of the same build.
  std::mt19937 rng(12345);
  std::vector<std::string> out;
  const int kSamples[] = {0x41, 0x61, 0x20, 0x09, 0x00, 0x7F, 0xC0,  0xDF,   0x130,
                          0x3A3, 0x2126, 0x3000, 0xFF21, 0xFF76, 0xFF9E, 0xFF9F, 0xFF8A,
                          0x30AB, 0x4E00, 0xFFFE, 0x10400, 0x1D400, 0x10FFFF, 0xDF,
                          0x1E9E, 0x390, 0xFB03, 0xFF02, 0x300E, 0xAC00, 0x2028};
  for (int i = 0; i < count; ++i) {
    std::string s;
    const int parts = 1 + rng() % 24;
    for (int j = 0; j < parts; ++j) {
      switch (rng() % 6) {
        case 0:
          s += static_cast<char>(rng() % 128);
          break;
        case 1:
          // Up to 11 equal letters, long enough for the 8-byte skip and for the exit after four
          // ASCII bytes. A length of 0 adds nothing.
          s += std::string(rng() % 12, static_cast<char>('a' + rng() % 26));
          break;
        case 2:
          s += EncodeUtf8(kSamples[rng() % (sizeof(kSamples) / sizeof(kSamples[0]))]);
          break;
        case 3: {
          // Can be a surrogate, which EncodeUtf8 turns into bytes all the same, so the reject exit
          // is reached too.
          int cp = rng() % kNumCodePoints;
          s += EncodeUtf8(cp);
          break;
        }
        case 4:
          // A stray byte is added in only a quarter of these turns. With more of them, most
          // strings would stop near the start and leave the later text unread.
          if (rng() % 4 == 0) s += static_cast<char>(rng() % 256);
          break;
        default:
          // U+FF61..U+FF9F, the halfwidth katakana block. Being a whole case of its own, it often
          // puts a letter right before a sound mark.
          s += EncodeUtf8(0xFF61 + rng() % 0x3F);
          break;
      }
    }
    out.push_back(s);
  }
  return out;
}

// ---------------------------------------------------------------------------
// Every code point through every machine.

TEST(UTF8TablesTest, ScanMachinesAcceptExactlyTheirCharacters) {
  for (const ScanSpec& spec : ScanSpecs()) {
    int failures = 0;
    // Ten failures end the loop for this machine only; the next one is still tested.
    for (int cp = 0; cp < kNumCodePoints && failures < 10; ++cp) {
      if (!Checked(cp)) continue;
      const std::string s = EncodeUtf8(cp);
      // A surrogate is expected to be rejected whatever the spec's vector says.
      const bool accept = !IsSurrogate(cp) && spec.accepts[cp];
      const ScanResult want = accept ? ScanResult{kExitDone, static_cast<int>(s.size())}
                                     : ScanResult{kExitReject, 0};
      const ScanResult got = Scan(spec.machine, s);
      if (!(got == want)) {
        ++failures;
        ADD_FAILURE() << spec.name << " U+" << std::hex << cp << ": got " << got
                      << " want " << want;
      }
    }
  }
}

TEST(UTF8TablesTest, ReplaceMachinesMapEveryCodePoint) {
  for (const ReplaceSpec& spec : ReplaceSpecs()) {
    int failures = 0;
    // The checked code points and every rewritten one.
    std::vector<bool> mapped(kNumCodePoints);
    // Under the sanitizer the stride would miss most mappings, so each rewritten character is
    // added to the checked ones.
    for (const auto& kv : spec.plain) mapped[kv.first] = true;
    for (int cp = 0; cp < kNumCodePoints && failures < 10; ++cp) {
      if (!Checked(cp) && !mapped[cp]) continue;
      const std::string s = EncodeUtf8(cp);
      for (bool plain : {true, false}) {
        // Without markup text both modes expect the same result, and the second pass over all code
        // points is saved.
        if (!plain && spec.markup.empty()) continue;
        const ReplaceResult want = RefReplace(spec, s, plain);
        const ReplaceResult got = Replace(spec.machine, s, plain);
        if (!(got == want)) {
          ++failures;
          ADD_FAILURE() << spec.name << " U+" << std::hex << cp << " plain " << plain
                        << ": got " << got << " want " << want;
        }
      }
    }
  }
}

TEST(UTF8TablesTest, PropertyMachinesHoldExactlyForTheirMembers) {
  std::vector<PropertySpec> specs = PropertySpecs();
  // The two specs with missing machines are added here and not in PropertySpecs, since this test
  // checks each pointer before use.
  specs.push_back({"whitespace look", nullptr, &kWhitespaceLookSpanMachine, nullptr,
                   WhitespaceLook()});
  specs.push_back({"phrase delimiter", &kPhraseDelimiterHasMachine, nullptr, nullptr,
                   MemberVector(Ranges({{0x22, 0x22},
                                        {0x2BA, 0x2BA},
                                        {0x30E, 0x30E},
                                        {0x201C, 0x201F},
                                        {0x2033, 0x2033},
                                        {0x275D, 0x275E},
                                        {0x301D, 0x301F},
                                        {0xFF02, 0xFF02}}),
                                false)});
  for (const PropertySpec& spec : specs) {
    int failures = 0;
    for (int cp = 0; cp < kNumCodePoints && failures < 10; ++cp) {
      if (!Checked(cp)) continue;
      const std::string s = EncodeUtf8(cp);
      const bool member = !IsSurrogate(cp) && spec.members[cp];
      const int len = static_cast<int>(s.size());
      if (spec.has != nullptr) {
        // This call gets no length and relies on the terminating NUL of c_str(), while the one
        // below is given the length and moves the pointer on.
        const bool has = UTF8HasGenericProperty(*spec.has, s.c_str());
        const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
        int left = len;
        const int value = UTF8GenericProperty(spec.has, &p, &left);
        // left must be 0 for non-members and surrogates too: the lookup takes the whole character
        // whatever its answer is.
        if (has != member || value != (member ? 1 : 0) || left != 0) {
          ++failures;
          ADD_FAILURE() << spec.name << " has U+" << std::hex << cp << ": " << has << " "
                        << value << " left " << left;
        }
      }
      const ScanResult in{kExitDone, len};
      const ScanResult out{kExitReject, 0};
      if (spec.span != nullptr && !(Scan(spec.span, s) == (member ? in : out))) {
        ++failures;
        ADD_FAILURE() << spec.name << " span U+" << std::hex << cp;
      }
      // Not the negation of member: a surrogate is neither, so the span and the span-not machine
      // must both reject it.
      const bool non_member = !IsSurrogate(cp) && !spec.members[cp];
      if (spec.span_not != nullptr && !(Scan(spec.span_not, s) == (non_member ? in : out))) {
        ++failures;
        ADD_FAILURE() << spec.name << " span-not U+" << std::hex << cp;
      }
    }
  }
}

TEST(UTF8TablesTest, ScriptNumberOfEveryCodePoint) {
  const std::vector<int> want = ScriptNumbers();
  int failures = 0;
  for (int cp = 0; cp < kNumCodePoints && failures < 10; ++cp) {
    if (!Checked(cp)) continue;
    const std::string s = EncodeUtf8(cp);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    int left = static_cast<int>(s.size());
    const int got = UTF8GenericPropertyTwoByte(&kScriptNumberMachine, &p, &left);
    // This machine answers 0 for surrogates instead of rejecting them, because a property lookup
    // gives back only a value.
    const int expected = IsSurrogate(cp) ? 0 : want[cp];
    if (got != expected || left != 0) {
      ++failures;
      ADD_FAILURE() << "script U+" << std::hex << cp << ": " << std::dec << got
                    << " want " << expected;
    }
  }
  unsigned char devanagari_ka[] = {0xE0, 0xA4, 0x95};
  const unsigned char* p = devanagari_ka;
  int left = 3;
  // U+0915 is Devanagari, the ninth name of the list.
  EXPECT_EQ(9, UTF8GenericPropertyTwoByte(&kScriptNumberMachine, &p, &left));
  EXPECT_TRUE(UTF8HasGenericPropertyTwoByte(kScriptNumberMachine, "\xCC\x80"));  // 40
  // U+30FC is used with more than one script and so is Common, number 0, which counts as no
  // property.
  EXPECT_FALSE(UTF8HasGenericPropertyTwoByte(kScriptNumberMachine, "\xE3\x83\xBC"));
}

// ---------------------------------------------------------------------------
// Malformed and mixed input, against the reference decoder.

TEST(UTF8TablesTest, ScanMachinesOnMalformedAndMixedInput) {
  std::vector<std::string> inputs = MalformedInputs();
  const std::vector<std::string> random = RandomInputs(kStride == 1 ? 3000 : 300);
  inputs.insert(inputs.end(), random.begin(), random.end());
  std::vector<ScanSpec> specs = ScanSpecs();
  for (PropertySpec& p : PropertySpecs()) {
    // A span machine is a scan machine that accepts the members, so the same comparison serves for
    // it.
    specs.push_back({p.name, p.span, p.members});
    if (p.span_not != nullptr) {
      std::vector<bool> negated(p.members.size());
      // This makes surrogates accepted in the vector, which has no effect, as RefScan rejects them
      // before it looks.
      for (size_t i = 0; i < negated.size(); ++i) negated[i] = !p.members[i];
      specs.push_back({p.name, p.span_not, negated});
    }
  }
  specs.push_back({"whitespace look", &kWhitespaceLookSpanMachine, WhitespaceLook()});
  for (const ScanSpec& spec : specs) {
    int failures = 0;
    for (const std::string& s : inputs) {
      const ScanResult want = RefScan(spec.accepts, s);
      const ScanResult got = Scan(spec.machine, s);
      // The counter moves only on a mismatch, because the left side is tested first. The first
      // five are reported and the loop goes on.
      if (!(got == want) && failures++ < 5) {
        ADD_FAILURE() << spec.name << " " << HexBytes(s) << ": got " << got << " want " << want;
      }
    }
  }
}

TEST(UTF8TablesTest, ReplaceMachinesOnMalformedAndMixedInput) {
  std::vector<std::string> inputs = MalformedInputs();
  const std::vector<std::string> random = RandomInputs(kStride == 1 ? 3000 : 300);
  inputs.insert(inputs.end(), random.begin(), random.end());
  for (const ReplaceSpec& spec : ReplaceSpecs()) {
    int failures = 0;
    for (const std::string& s : inputs) {
      // Both modes run even for specs without markup, where the plain flag must make no
      // difference.
      for (bool plain : {true, false}) {
        const ReplaceResult want = RefReplace(spec, s, plain);
        const ReplaceResult got = Replace(spec.machine, s, plain);
        if (!(got == want) && failures++ < 5) {
          ADD_FAILURE() << spec.name << " " << HexBytes(s) << " plain " << plain << ": got "
                        << got << " want " << want;
        }
      }
    }
  }
}

TEST(UTF8TablesTest, HasMachinesAnswerZeroForMalformedInput) {
  std::vector<const UTF8StateMachineObj*> has;
  for (const PropertySpec& p : PropertySpecs()) has.push_back(p.has);
  has.push_back(&kPhraseDelimiterHasMachine);
  std::vector<std::string> inputs = MalformedInputs();
  for (const UTF8StateMachineObj* m : has) {
    for (const std::string& s : inputs) {
      int cp;
      const int len = RefDecode(reinterpret_cast<const uint8_t*>(s.data()),
                                static_cast<int>(s.size()), &cp);
      // What remains is malformed, cut or a surrogate at the very start. Later bytes do not
      // matter, since the lookup reads one character.
      if (len > 0 && !IsSurrogate(cp)) continue;  // a whole first character
      // No length is passed, so for a cut character such as "\xE2\x82" it is the terminating NUL
      // that ends the lookup.
      EXPECT_FALSE(UTF8HasGenericProperty(*m, s.c_str())) << HexBytes(s);
      const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
      int left = static_cast<int>(s.size());
      EXPECT_EQ(0, UTF8GenericProperty(m, &p, &left)) << HexBytes(s);
    }
  }
  // The script machine has a descriptor type of its own and 2-byte entries, so it cannot join the
  // list above.
  for (const std::string& s : inputs) {
    int cp;
    const int len = RefDecode(reinterpret_cast<const uint8_t*>(s.data()),
                              static_cast<int>(s.size()), &cp);
    if (len > 0 && !IsSurrogate(cp)) continue;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
    int left = static_cast<int>(s.size());
    EXPECT_EQ(0, UTF8GenericPropertyTwoByte(&kScriptNumberMachine, &p, &left)) << HexBytes(s);
  }
}

// The fast skip of the scanners: every ASCII byte at every offset of a run
// of accepted bytes (the masks must never skip a byte that stops a machine).
TEST(UTF8TablesTest, FastSkipNeverPassesAStoppingByte) {
  std::vector<ScanSpec> specs = ScanSpecs();
  for (PropertySpec& p : PropertySpecs()) specs.push_back({p.name, p.span, p.members});
  specs.push_back({"whitespace look", &kWhitespaceLookSpanMachine, WhitespaceLook()});
  for (const ScanSpec& spec : specs) {
    // An assertion, not an expectation: with no skip table the comparisons below would not test
    // the skip at all.
    ASSERT_NE(nullptr, spec.machine->fast_skip_table) << spec.name;
    // The lowest, a middle and the highest accepted ASCII byte as filler.
    std::vector<int> accepted;
    for (int c = 0; c < 128; ++c) {
      if (spec.accepts[c]) accepted.push_back(c);
    }
    std::vector<int> fillers;
    // Some machines, such as the Thai one, accept no ASCII byte. They have nothing to skip and no
    // filler.
    if (!accepted.empty()) {
      fillers = {accepted.front(), accepted[accepted.size() / 2], accepted.back()};
    }
    for (int filler : fillers) {
      // Each ASCII byte is tried, then 128, 165, 202 and 239 as samples of the bytes above.
      for (int b = 0; b < 256; b += (b < 128 ? 1 : 37)) {
        // With a skip of 8 bytes at a time, offsets 0 to 16 cover each place in the first two
        // groups and the start of the third, and the 24-byte string is exactly three groups.
        for (int at = 0; at < 17; ++at) {
          std::string s(24, static_cast<char>(filler));
          s[at] = static_cast<char>(b);
          const ScanResult want = RefScan(spec.accepts, s);
          EXPECT_EQ(want, Scan(spec.machine, s)) << spec.name << " " << HexBytes(s);
        }
      }
    }
  }
}

// ---------------------------------------------------------------------------
// The halfwidth sound marks.

TEST(UTF8TablesTest, HalfwidthKatakanaMergeSoundMarks) {
  ReplaceSpec spec;
  for (ReplaceSpec& s : ReplaceSpecs()) {
    if (s.machine == &kToLowerKatakanaMachine) spec = s;
  }
  // Guards the loop above: if no spec had this machine, an empty spec would be compared and the
  // failures would mislead.
  ASSERT_EQ(&kToLowerKatakanaMachine, spec.machine);
  // Every halfwidth letter followed by each mark, and the marks after other
  // characters.
  for (int c = 0xFF61; c <= 0xFFA0; ++c) {
    for (int mark : {0xFF9E, 0xFF9F}) {
      const std::string s = EncodeUtf8(c) + EncodeUtf8(mark) + "x";
      EXPECT_EQ(RefReplace(spec, s, true), Replace(spec.machine, s, true)) << HexBytes(s);
    }
  }
  const struct {
    const char* in;
    const char* out;
  } kCases[] = {
      {"\xEF\xBE\x8A\xEF\xBE\x9F", "\xE3\x83\x91"},  // HA + semi-voiced: PA
      {"\xEF\xBD\xB3\xEF\xBE\x9E", "\xE3\x83\xB4"},  // U + voiced: VU
      {"\xEF\xBE\x80\xEF\xBE\x9E", "\xE3\x83\x80"},  // TA + voiced: DA
      {"\xEF\xBD\xB6\xEF\xBE\x9E", "\xE3\x82\xAC"},  // KA + voiced: GA
      // KA + semi-voiced does not merge; the lone mark is the spacing one.
      {"\xEF\xBD\xB6\xEF\xBE\x9F", "\xE3\x82\xAB\xE3\x82\x9C"},
      // WA + voiced does not merge (the merge arithmetic does not fit it).
      {"\xEF\xBE\x9C\xEF\xBE\x9E", "\xE3\x83\xAF\xE3\x82\x9B"},
      {"a\xEF\xBE\x9E", "a\xE3\x82\x9B"},
  };
  for (const auto& t : kCases) {
    const ReplaceResult got = Replace(&kToLowerKatakanaMachine, t.in, true);
    EXPECT_EQ(kExitDone, got.code);
    EXPECT_EQ(t.out, got.output) << HexBytes(t.in);
  }
}

// ---------------------------------------------------------------------------
// ASCII runs: the fourth ASCII byte in a row that stays in the start block
// exits with 253 in the lower-case and folding machines.

TEST(UTF8TablesTest, LowerCaseMachinesHandAsciiRunsBack) {
  // The four share one table of cases because their answers for these letters are equal; the extra
  // fullwidth and katakana mappings do not touch them.
  const UTF8StateMachineObj* const kMachines[] = {
      &kToLowerMachine, &kToFoldedMachine, &kToLowerFullwidthMachine,
      &kToLowerKatakanaMachine};
  const struct {
    const char* in;
    // Capitals start the count again. In "abcAbcdAbcde" there are never more than three other
    // letters between them until "e", the fourth after the last "A", so 11 bytes are consumed and
    // 2 changed.
    int code, consumed, changed;
  } kCases[] = {
      {"ABCDEF", kExitDone, 6, 6},
      {"abcdef", kExitDoAgain, 3, 0},
      {"\xC3\x89" "ABCde", kExitDone, 7, 4},
      {"\xC3\x89" "ABCdefg", kExitDoAgain, 8, 4},
      {"abcAbcdAbcde", kExitDoAgain, 11, 2},
  };
  for (const UTF8StateMachineObj* m : kMachines) {
    for (const auto& t : kCases) {
      char buf[64];
      StringPiece src(t.in);
      StringPiece dst(buf, sizeof(buf));
      int consumed, filled, changed;
      // The core routine is called directly because the outer one would resume after the exit and
      // hide it.
      EXPECT_EQ(t.code, UTF8GenericReplaceCore(m, src, dst, false, &consumed, &filled,
                                               &changed, nullptr))
          << t.in;
      EXPECT_EQ(t.consumed, consumed) << t.in;
      EXPECT_EQ(t.changed, changed) << t.in;
    }
  }
  // Upper and title case never return 253.
  for (const UTF8StateMachineObj* m : {&kToUpperMachine, &kToTitleMachine}) {
    char buf[64];
    StringPiece dst(buf, sizeof(buf));
    int consumed, filled, changed;
    // Eight letters in a row would have ended the pass in a lower-case machine; here one pass
    // takes the whole string.
    EXPECT_EQ(kExitDone, UTF8GenericReplaceCore(m, "abcdefgh 12345", dst, false, &consumed,
                                                &filled, &changed, nullptr));
    EXPECT_EQ("ABCDEFGH 12345", std::string(buf, filled));
  }
}

TEST(UTF8TablesTest, InterchangeMachineCountsAsciiRuns) {
  // White box: the fourth accepted ASCII byte exits with 253 in the table.
  const UTF8StateMachineObj& m = kInterchangeValidMachine;
  // The rows of the start block are counted from the start state, not from the beginning of the
  // table.
  const uint8_t* tbl = m.state_table + m.state_start;
  // Tab, newline, carriage return and form feed are accepted controls and have to count like
  // letters.
  for (const char* run : {"abcd", "\t\n\r ", "\x0C" "A~~"}) {
    const uint8_t* row = tbl;
    for (int i = 0; i < 3; ++i) {
      const int e = row[static_cast<uint8_t>(run[i])];
      // Values from kExitIllegalStructure up are exits, and smaller ones name the next row. An
      // exit taken as a row number would lead to a wrong place in the table.
      ASSERT_LT(e, kExitIllegalStructure);
      // The entry is a row number and the shift turns it into a byte offset: with a shift of 8,
      // row 2 begins 512 bytes after the start state.
      row = tbl + (e << m.entry_shift);
      // The count is kept by moving between rows of the start block, so a run must not leave that
      // block.
      ASSERT_LT(row - tbl, static_cast<ptrdiff_t>(m.start_block_size));
    }
    EXPECT_EQ(kExitDoAgain, row[static_cast<uint8_t>(run[3])]);
  }
  // Through the scanner the run is invisible.
  EXPECT_EQ((ScanResult{kExitDone, 26}), Scan(&m, "abcdefghijklmnopqrstuvwxyz"));
  // The bad byte comes after nine good ones, past the first group of 8, so the scan must both skip
  // and still stop at the exact byte.
  EXPECT_EQ((ScanResult{kExitReject, 9}), Scan(&m, "abcdefghi\x01"));
}

// ---------------------------------------------------------------------------
// The cases the machines' documentation names.

TEST(UTF8TablesTest, DocumentedCases) {
  const struct {
    const UTF8StateMachineObj* machine;
    const char* in;
    // ED A0 80 is a complete surrogate and is rejected, but ED A0 followed by "A" is malformed.
    // The position is where the character starts, even when a later byte is at fault.
    int code, consumed;
  } kScans[] = {
      {&kStructurallyValidMachine, "\xC0\x80", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "\xE0\x80\x80", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "\xF4\x90\x80\x80", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "\xF5\x80\x80\x80", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "\x80", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "\xED\xA0\x80", kExitReject, 0},
      {&kStructurallyValidMachine, "\xED\xA0" "A", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "\xE2\x82", kExitIllegalStructure, 0},
      {&kStructurallyValidMachine, "ab\xE2\x82", kExitIllegalStructure, 2},
      {&kInterchangeValidMachine, "a\xEF\xBF\xBE", kExitReject, 1},
      {&kInterchangeValidMachine, "\t\n\x0C\r", kExitDone, 4},
      {&kInterchangeValidMachine, "\xEF\xB7\x8F", kExitDone, 3},  // U+FDCF
      {&kInterchangeValidMachine, "\xEF\xB7\x90", kExitReject, 0},  // U+FDD0
  };
  for (const auto& t : kScans) {
    EXPECT_EQ((ScanResult{t.code, t.consumed}), Scan(t.machine, std::string(t.in)))
        << HexBytes(t.in);
  }
  // A NUL would end the C strings of the table above, so this byte is tested through a std::string
  // with an explicit length.
  EXPECT_EQ((ScanResult{kExitDone, 1}), Scan(&kStructurallyValidMachine, std::string(1, '\0')));
  EXPECT_EQ((ScanResult{kExitReject, 0}), Scan(&kInterchangeValidMachine, std::string(1, '\0')));

  const struct {
    const UTF8StateMachineObj* machine;
    const char* in;
    const char* out;
  } kReplaces[] = {
      {&kToLowerMachine, "\xC4\xB0", "i"},                   // U+0130
      {&kToLowerMachine, "\xE2\x84\xA6", "\xCF\x89"},        // U+2126 to U+03C9
      {&kToLowerMachine, "\xCE\xA3", "\xCF\x83"},            // no final sigma
      {&kToLowerMachine, "\xEA\x9E\xAA", "\xC9\xA6"},        // U+A7AA to U+0266
      {&kToLowerMachine, "\xE1\x83\x87", "\xE2\xB4\xA7"},    // U+10C7 to U+2D27
      {&kToUpperMachine, "\xE1\xBE\x80", "\xE1\xBE\x88"},    // U+1F80 to U+1F88
      {&kToUpperMachine, "\xC3\x9F", "\xC3\x9F"},            // U+00DF unchanged
      {&kToUpperMachine, "\xC9\xA6", "\xEA\x9E\xAA"},        // U+0266 to U+A7AA
      {&kToUpperMachine, "\xE2\xB3\xB3", "\xE2\xB3\xB2"},    // U+2CF3 to U+2CF2
      {&kToUpperMachine, "\xC4\xB1", "I"},                   // U+0131
      {&kToUpperMachine, "\xC7\x85", "\xC7\x84"},            // U+01C5 to U+01C4
      {&kToUpperMachine, "\xCD\x85", "\xCE\x99"},            // U+0345 to U+0399
      {&kToTitleMachine, "\xC7\x85", "\xC7\x85"},            // U+01C5 stays
      {&kToTitleMachine, "\xC7\x86", "\xC7\x85"},
      {&kToFoldedMachine, "\xC3\x9F", "ss"},
      {&kToFoldedMachine, "\xEF\xAC\x83", "ffi"},
      {&kToFoldedMachine, "\xC4\xB0", "i\xCC\x87"},
      {&kToFoldedMachine, "\xE1\xBA\x9E", "ss"},             // U+1E9E
      {&kToLowerMachine, "\xE1\xBA\x9E", "\xC3\x9F"},
      {&kToLowerFullwidthMachine, "\xEF\xBC\xA1\xEF\xBD\x82\xEF\xBC\x91", "ab1"},
      {&kToLowerKatakanaMachine, "\xEF\xBE\x8A\xEF\xBE\x9F", "\xE3\x83\x91"},
      {&kToLowerKatakanaMachine, "\xEF\xBD\xB3\xEF\xBE\x9E", "\xE3\x83\xB4"},
      {&kFullwidthToHalfwidthMachine, "\xE3\x80\x80\xEF\xBD\x9E\xEF\xBF\xA6",
       " ~\xE2\x82\xA9"},
      {&kFullwidthAlphanumToHalfwidthMachine, "\xEF\xBC\xA1\xEF\xBD\x82", "Ab"},
      {&kFullwidthKatakanaToHalfwidthMachine, "\xE3\x82\xAC",
       "\xEF\xBD\xB6\xEF\xBE\x9E"},  // GA to KA + voiced mark
  };
  for (const auto& t : kReplaces) {
    const ReplaceResult got = Replace(t.machine, t.in, true);
    EXPECT_EQ(kExitDone, got.code) << HexBytes(t.in);
    EXPECT_EQ(t.out, got.output) << HexBytes(t.in);
  }
  // Unchanged by every case machine: U+037F, U+0528, U+AB70.
  for (const UTF8StateMachineObj* m : {&kToLowerMachine, &kToUpperMachine, &kToTitleMachine,
                                       &kToFoldedMachine}) {
    // These characters have case mappings only in Unicode data later than the set the machines are
    // built from, so a change here would mean that the tables came from other data.
    for (const char* s : {"\xCD\xBF", "\xD4\xA8", "\xEA\xAD\xB0"}) {
      EXPECT_EQ(s, Replace(m, s, true).output);
    }
  }
  // The markup forms of the fullwidth conversion.
  EXPECT_EQ("&quot;a&lt;&gt;&amp;&apos;",
            Replace(&kFullwidthToHalfwidthMachine,
                    "\xEF\xBC\x82" "a\xEF\xBC\x9C\xEF\xBC\x9E\xEF\xBC\x86\xEF\xBC\x87", false)
                .output);
}

// The descriptors the engine relies on.
TEST(UTF8TablesTest, Descriptors) {
  // A new one-byte machine has to be added by hand, and the count below changed with it.
  const UTF8StateMachineObj* const kAll[] = {
      &kStructurallyValidMachine, &kInterchangeValidMachine, &kToLowerMachine,
      &kToUpperMachine, &kToTitleMachine, &kToFoldedMachine, &kToLowerFullwidthMachine,
      &kToLowerKatakanaMachine, &kFullwidthToHalfwidthScanMachine,
      &kFullwidthToHalfwidthMachine, &kFullwidthAlphanumToHalfwidthScanMachine,
      &kFullwidthAlphanumToHalfwidthMachine, &kFullwidthKatakanaToHalfwidthScanMachine,
      &kFullwidthKatakanaToHalfwidthMachine, &kHorizWhitespaceHasMachine,
      &kHorizWhitespaceSpanMachine, &kHorizWhitespaceSpanNotMachine, &kCJKLetterHasMachine,
      &kCJKLetterSpanMachine, &kCJKLetterSpanNotMachine, &kChineseLetterHasMachine,
      &kChineseLetterSpanMachine, &kChineseLetterSpanNotMachine, &kJapaneseLetterHasMachine,
      &kJapaneseLetterSpanMachine, &kJapaneseLetterSpanNotMachine, &kThaiLetterHasMachine,
      &kThaiLetterSpanMachine, &kKoreanLetterHasMachine, &kKoreanLetterSpanMachine,
      &kKoreanLetterSpanNotMachine, &kKoreanSyllableHasMachine, &kKoreanSyllableSpanMachine,
      &kKoreanSyllableSpanNotMachine, &kLetterHasMachine, &kLetterSpanMachine,
      &kLetterSpanNotMachine, &kUpperHasMachine, &kUpperSpanMachine, &kTitleHasMachine,
      &kTitleSpanMachine, &kLowerHasMachine, &kLowerSpanMachine, &kWhitespaceHasMachine,
      &kWhitespaceSpanMachine, &kWhitespaceSpanNotMachine, &kWhitespaceLookSpanMachine,
      &kPhraseDelimiterHasMachine};
  EXPECT_EQ(48u, sizeof(kAll) / sizeof(kAll[0]));  // and the script machine
  for (const UTF8StateMachineObj* m : kAll) {
    EXPECT_EQ(1, m->bytes_per_entry);
    // The two permitted row sizes, 64 and 256 entries.
    EXPECT_TRUE(m->entry_shift == 6 || m->entry_shift == 8);
    EXPECT_GT(m->start_block_size, 0u);
    EXPECT_LE(m->start_block_size, m->table_size);
    // The replacement entries and their text belong together: a machine has both or, if it only
    // scans or looks up, neither.
    EXPECT_EQ(m->remap_entries == nullptr, m->remap_bytes == nullptr);
  }
  EXPECT_EQ(8, kStructurallyValidMachine.entry_shift);
  EXPECT_EQ(8, kInterchangeValidMachine.entry_shift);
  // A property lookup reads a single character, so there is no run to skip.
  EXPECT_EQ(nullptr, kLetterHasMachine.fast_skip_table);
  EXPECT_EQ(2, kScriptNumberMachine.bytes_per_entry);
  EXPECT_EQ(nullptr, kScriptNumberMachine.fast_skip_table);
}

}  // namespace
