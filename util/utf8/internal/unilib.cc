// UniLib: validity, coercion and case mapping over the UTF-8 state-machine
// engine and the generated machines.

#include "util/utf8/internal/unilib.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <limits>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/escaping.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/offset_map.h"
#include "util/utf8/internal/utf8_state_table.h"
#include "util/utf8/internal/utf8_tables.h"

namespace {

// The source file and lines of UniLib's log lines.
const char kUniLibFile[] = "./util/utf8/internal/unilib.cc";
// These numbers are literals handed to LogMessage in place of __LINE__, so moving code in this
// file does not change the positions that the log reports.
const int kStructuralDstCheckLine = 150;
const int kStructuralReplaceCharLine = 151;
const int kInterchangeDstCheckLine = 231;
const int kInterchangeReplaceCharLine = 232;
const int kInterchangePieceReplaceCharLine = 260;
const int kToFoldedBufferLine = 432;
const int kToFoldedStringLine = 451;
const int kToLowerBufferLine = 489;
const int kToLowerStringLine = 524;
const int kToLowerHackBufferLine = 562;
const int kToLowerHackStringLine = 583;
const int kToUpperBufferLine = 619;
const int kToUpperStringLine = 637;
const int kFullwidthLine = 706;
const int kEscapeBufferLine = 925;
const int kEscapeStringLine = 972;

// Output buffers of at most this many bytes live on the stack.
const int kStackBufferSize = 256;

// A negative length counts as empty. The clamp has to come before a length is used as an
// allocation size, a memcpy count or a pointer offset, where a negative int would turn into a huge
// size or a backward step.
inline int NonNegative(int len) { return len > 0 ? len : 0; }

// Plain char may be signed, so a byte such as 0xE2 could become a negative table index; reading
// through uint8_t keeps indexes within 0..255.
inline const uint8_t* Bytes(const char* p) {
  return reinterpret_cast<const uint8_t*>(p);
}

// Logs at ERROR and returns, after which the callers here carry on with a coerced copy. All len
// bytes are written to the log, hex-escaped so that malformed bytes do not reach it raw.
void LogInvalidUTF8(int line, const char* s, int len) {
  logging::LogMessage(kUniLibFile, line, logging::ERROR).stream()
      << "Invalid UTF-8: " << strings::CHexEscape(StringPiece(s, len));
}

// The two preconditions of the coercions; each failure logs one FATAL line.
// Returns whether dst is large enough.
bool CheckCoercion(int dst_bytes, int src_bytes, char replace_char,
                   int dst_line, int replace_char_line) {
  // Null means that the comparison held; otherwise the string is the failure text, owned here. The
  // LogMessage temporary is destroyed at the end of its own statement, so the delete comes after
  // the last use of the text.
  std::string* text = logging::Check_GEImpl(dst_bytes, src_bytes,
                                            "dst_bytes >= src_bytes");
  if (text != nullptr) {
    logging::LogMessage(kUniLibFile, dst_line, logging::CheckOpString(text));
    delete text;
  }
  // The replacement has to be one printable ASCII byte: it stands in for exactly one source byte,
  // which keeps lengths equal, and it is valid UTF-8 by itself. The outcome of this check is
  // logged but does not affect the return value.
  if (!(replace_char >= 0x20 && replace_char <= 0x7E)) {
    logging::LogMessage(kUniLibFile, replace_char_line, logging::FATAL)
            .stream()
        << "Check failed: replace_char >= 0x20 && replace_char <= 0x7E. ";
  }
  return dst_bytes >= src_bytes;
}

// A scratch buffer of n bytes: on the stack up to kStackBufferSize, else on
// the heap.
class ScratchBuffer {
 public:
  // A size of 256 still uses the stack and 257 goes to the heap. The contents start out
  // uninitialized, so callers fill the buffer before reading it.
  explicit ScratchBuffer(int n)
      : data_(n <= kStackBufferSize ? stack_ : new char[n]) {}
  ~ScratchBuffer() {
    // The address of stack_ doubles as the ownership flag: a pointer to anything else came from
    // new[] and is released here.
    if (data_ != stack_) delete[] data_;
  }
  // A member-wise copy would point into the other object's stack_ or delete the same heap block
  // twice, hence no copying.
  ScratchBuffer(const ScratchBuffer&) = delete;
  ScratchBuffer& operator=(const ScratchBuffer&) = delete;
  char* data() { return data_; }

 private:
  char stack_[kStackBufferSize];
  char* data_;
};

// Writes src (n bytes, structurally valid or not) into dst with every byte
// at which no valid character can start replaced.
void CoerceStructural(const char* src, int n, char replace_char, char* dst) {
  // A return value equal to src, with a different dst, means that the input was already valid and
  // nothing was written to dst, so the bytes still have to be copied. In both cases dst ends up
  // with exactly n bytes, and no terminator is added.
  const char* out =
      UTF8CoerceToStructurallyValid(StringPiece(src, n), dst, replace_char);
  if (out == src && dst != src && n > 0) memmove(dst, src, n);
}

// Writes src into dst with the byte at which each interchange-valid span
// stops replaced; dst may be src.
void CoerceInterchange(const char* src, int n, char replace_char, char* dst) {
  int pos = 0;
  // Each round copies a valid span and replaces the byte that stopped it, so pos grows until n and
  // the output stays n bytes long. With n = 5 and a bad byte at 2, the rounds are span 2, one
  // replacement, span 2. A rejected three-byte character gives three replacements, since its trail
  // bytes cannot start a character either. Working in place is possible because a replaced byte
  // lies behind pos and is not read again.
  while (pos < n) {
    const int span = UniLib::SpanInterchangeValid(src + pos, n - pos);
    if (dst != src && span > 0) memmove(dst + pos, src + pos, span);
    pos += span;
    if (pos < n) dst[pos++] = replace_char;
  }
}

// The replace functions behind the case mappings.
typedef int (*ReplaceFunction)(const StringPiece& src, StringPiece& dst,
                               int* bytes_consumed, int* bytes_filled,
                               int* chars_changed);

// The lowercase replacer takes two more flags than ReplaceFunction has room for. This wrapper and
// the next two each fix one combination, so that the mapping can be passed around as a plain
// function pointer.
int LowerReplace(const StringPiece& src, StringPiece& dst, int* consumed,
                 int* filled, int* changed) {
  return UTF8ToLowerReplace(src, dst, consumed, filled, changed, true, false);
}

int LowerHackReplace(const StringPiece& src, StringPiece& dst, int* consumed,
                     int* filled, int* changed) {
  return UTF8ToLowerReplace(src, dst, consumed, filled, changed, false, false);
}

int LowerHackKatakanaReplace(const StringPiece& src, StringPiece& dst,
                             int* consumed, int* filled, int* changed) {
  return UTF8ToLowerReplace(src, dst, consumed, filled, changed, false, true);
}

// The string form of a case mapping: an output buffer of initial_size
// bytes, grown by half while the engine reports it full.
std::string MapToString(ReplaceFunction replace, const char* s, int len,
                        int64_t initial_size, int log_line) {
  len = NonNegative(len);
  // The coerced copy is structurally valid and has the same length, so the recursion goes one
  // level deep and initial_size still suits the text. The invalid input is therefore logged once.
  if (!UniLib::IsStructurallyValid(s, len)) {
    LogInvalidUTF8(log_line, s, len);
    const std::string coerced = UniLib::CoerceToStructurallyValid(s, len, ' ');
    return MapToString(replace, coerced.data(), len, initial_size, log_line);
  }
  const int64_t kMaxSize = std::numeric_limits<int32_t>::max();
  // Sizes are kept in 64 bits so that growing by half cannot overflow, and are capped at the int32
  // maximum because each output piece gets an int32_t length. initial_size must be at least 2, or
  // size / 2 would be 0 and the buffer would not grow; the callers here pass 8 or more.
  int64_t size = std::min(initial_size, kMaxSize);
  StringPiece in(s, len);
  std::string result;
  int64_t length = 0;  // bytes of result filled
  if (size <= kStackBufferSize) {
    // A short text is converted on the stack, so that the result is the one
    // allocation (none at all within the short-string buffer).
    char buffer[kStackBufferSize];
    StringPiece out(buffer, static_cast<int32_t>(size));
    int consumed = 0, filled = 0, changed = 0;
    const int code = replace(in, out, &consumed, &filled, &changed);
    // Dropping the consumed bytes leaves in at the first unconverted one. An exit code other than
    // kExitOutputFull ends the conversion even with input left, and the result is then what was
    // filled so far.
    in.remove_prefix(consumed);
    if (code != kExitOutputFull || in.empty()) {
      return std::string(buffer, static_cast<size_t>(filled));
    }
    // The stack output is kept as the start of the result, so nothing is converted twice. The next
    // size is one and a half times the old one: 40 becomes 60, 256 becomes 384.
    result.assign(buffer, static_cast<size_t>(filled));
    length = filled;
    size += size / 2;
  }
  // Otherwise the machine writes straight into the result, which grows by
  // half when it is full; the conversion goes on where it stopped.
  result.resize(static_cast<size_t>(size));
  for (;;) {
    // The output piece has to be rebuilt in each round, because resize may move the string's
    // storage. It covers only the unfilled tail, from length up to size.
    StringPiece out(&result[0] + length, static_cast<int32_t>(size - length));
    int consumed = 0, filled = 0, changed = 0;
    const int code = replace(in, out, &consumed, &filled, &changed);
    length += filled;
    in.remove_prefix(consumed);
    if (code != kExitOutputFull || in.empty()) break;
    // Without progress in a smaller buffer, more room may help, so the loop goes on. At the cap it
    // cannot, and stopping here prevents an endless loop; the caller then gets the part converted
    // so far.
    if (consumed == 0 && size == kMaxSize) break;  // cannot grow any further
    size = std::min(size + size / 2, kMaxSize);
    result.resize(static_cast<size_t>(size));
  }
  // Cuts off the part of the buffer that was sized but not filled.
  result.resize(static_cast<size_t>(length));
  return result;
}

// The buffer form of a case mapping: invalid input is coerced into a
// scratch buffer first.
int MapToBuffer(ReplaceFunction replace, const char* src, int src_bytes,
                char* dst, int dst_bytes, int* bytes_consumed,
                int* bytes_filled, int log_line) {
  // The return value is the replacer's exit code, and bytes_consumed and bytes_filled are set by
  // the replacer. On kExitOutputFull the caller can use them to continue with the rest of src.
  src_bytes = NonNegative(src_bytes);
  StringPiece out(dst, NonNegative(dst_bytes));
  int changed = 0;
  if (UniLib::IsStructurallyValid(src, src_bytes)) {
    return replace(StringPiece(src, src_bytes), out, bytes_consumed,
                   bytes_filled, &changed);
  }
  LogInvalidUTF8(log_line, src, src_bytes);
  // Coercion swaps bytes one for one, so a bytes_consumed counted in the scratch copy is also the
  // right offset in src. The copy leaves src itself unmodified.
  ScratchBuffer coerced(src_bytes);
  CoerceStructural(src, src_bytes, ' ', coerced.data());
  return replace(StringPiece(coerced.data(), src_bytes), out, bytes_consumed,
                 bytes_filled, &changed);
}

// A fullwidth conversion of valid input: the prefix that the scan machine
// accepts is copied, the rest goes through the replace machine.
int ConvertValid(const UTF8StateMachineObj* scan,
                 const UTF8StateMachineObj* replace, const char* src,
                 int src_bytes, char* dst, int dst_bytes, bool is_plain_text,
                 int* bytes_consumed, int* bytes_filled) {
  *bytes_consumed = 0;
  *bytes_filled = 0;
  // The output must have at least as much room as the input, even where the converted text would
  // be shorter. This keeps the prefix copy and the remaining output size within bounds. On refusal
  // both counts are 0 and dst is untouched.
  if (dst_bytes < src_bytes) return kExitOutputFull;
  // The replacer may write ahead of what it reads: convert from a copy when
  // dst overlaps src.
  const uintptr_t s = reinterpret_cast<uintptr_t>(src);
  const uintptr_t d = reinterpret_cast<uintptr_t>(dst);
  // Two half-open ranges overlap when each starts before the other ends. With src at [100,110), a
  // dst at [105,115) overlaps and one at [110,120) does not. The addresses are compared as
  // integers because ordering pointers into unrelated arrays is not defined by the language.
  const bool overlap = s < d + dst_bytes && d < s + src_bytes;
  // Declared outside the if because src may point into it until the function returns. With no
  // overlap the size is 0 and no heap memory is taken.
  ScratchBuffer copy(overlap ? src_bytes : 0);
  if (overlap) {
    memcpy(copy.data(), src, src_bytes);
    src = copy.data();
  }
  // The accepted prefix needs no change, so it has the same length on both sides and both pieces
  // start at the same offset. memcpy is allowed here because an overlapping src has already been
  // swapped for the copy.
  int prefix = 0;
  UTF8GenericScan(scan, StringPiece(src, src_bytes), &prefix);
  if (prefix > 0) memcpy(dst, src, prefix);
  StringPiece in(src + prefix, src_bytes - prefix);
  StringPiece out(dst + prefix, dst_bytes - prefix);
  int consumed = 0, filled = 0, changed = 0;
  const int code = UTF8GenericReplace(replace, in, out, is_plain_text,
                                      &consumed, &filled, &changed);
  *bytes_consumed = prefix + consumed;
  *bytes_filled = prefix + filled;
  // The counts include the copied prefix, while the exit code is that of the replace step alone.
  return code;
}

// Clamps both lengths before ConvertValid uses them as sizes, and makes sure that the machines see
// only structurally valid text. In the invalid case the source is already a private copy, so dst
// may overlap src there too.
int Convert(const UTF8StateMachineObj* scan,
            const UTF8StateMachineObj* replace, const char* src,
            int src_bytes, char* dst, int dst_bytes, bool is_plain_text,
            int* bytes_consumed, int* bytes_filled) {
  src_bytes = NonNegative(src_bytes);
  dst_bytes = NonNegative(dst_bytes);
  if (UniLib::IsStructurallyValid(src, src_bytes)) {
    return ConvertValid(scan, replace, src, src_bytes, dst, dst_bytes,
                        is_plain_text, bytes_consumed, bytes_filled);
  }
  LogInvalidUTF8(kFullwidthLine, src, src_bytes);
  ScratchBuffer coerced(src_bytes);
  CoerceStructural(src, src_bytes, ' ', coerced.data());
  return ConvertValid(scan, replace, coerced.data(), src_bytes, dst, dst_bytes,
                      is_plain_text, bytes_consumed, bytes_filled);
}

// The input of a string-form fullwidth conversion: s itself when valid,
// else (logged once) its coerced copy in *holder.
StringPiece ValidInput(const char* s, int len, std::string* holder) {
  // The returned piece points into either s or *holder, so both must stay alive and unchanged
  // while it is used. The buffer-form conversion called next checks the text again, finds it valid
  // and does not log a second time.
  len = NonNegative(len);
  if (UniLib::IsStructurallyValid(s, len)) return StringPiece(s, len);
  LogInvalidUTF8(kFullwidthLine, s, len);
  *holder = UniLib::CoerceToStructurallyValid(s, len, ' ');
  return StringPiece(*holder);
}

// The escape of one code point into buf (at most 10 bytes); returns its
// length.
int EscapeCodePoint(int c, char* buf) {
  // buf gets no terminator; the returned length is the only end mark. The switch comes before the
  // printable range because quotes and the backslash lie inside that range but still need
  // escaping.
  static const char kHex[] = "0123456789ABCDEF";
  switch (c) {
    case '\n': buf[0] = '\\'; buf[1] = 'n'; return 2;
    case '\r': buf[0] = '\\'; buf[1] = 'r'; return 2;
    case '\t': buf[0] = '\\'; buf[1] = 't'; return 2;
    case '"': buf[0] = '\\'; buf[1] = '"'; return 2;
    case '\'': buf[0] = '\\'; buf[1] = '\''; return 2;
    case '\\': buf[0] = '\\'; buf[1] = '\\'; return 2;
    default: break;
  }
  if (c >= 0x20 && c <= 0x7E) {
    buf[0] = static_cast<char>(c);
    return 1;
  }
  const int digits = c <= 0xFFFF ? 4 : 8;
  buf[0] = '\\';
  buf[1] = digits == 4 ? 'u' : 'U';
  for (int i = 0; i < digits; ++i) {
    // Writes the highest digit first. For 0xE9 with four digits the shifts 12, 8, 4 and 0 give 0,
    // 0, E and 9.
    buf[2 + i] = kHex[(static_cast<uint32_t>(c) >> (4 * (digits - 1 - i))) & 0xF];
  }
  return 2 + digits;
}

// Escapes valid text into dst; stops before an escape that does not fit.
int EscapeValid(const char* src, int src_bytes, char* dst, int dst_bytes,
                int* bytes_consumed, int* bytes_filled) {
  int in = 0, out = 0;
  int code = kExitDone;
  char buf[10];
  while (in < src_bytes) {
    int c;
    // If the decoder reports a length of 0, the loop still steps one byte ahead, so it cannot
    // stall.
    const int n = charntorune(&c, src + in, src_bytes - in);
    const int e = EscapeCodePoint(c, buf);
    // An escape is written whole or not at all, and in advances only after the write, so a caller
    // can resume at bytes_consumed. For "a" followed by U+00E9, seven bytes of room take both (1 +
    // 6); with six, the loop stops with one byte consumed and one filled.
    if (e > dst_bytes - out) {
      code = kExitOutputFull;
      break;
    }
    memcpy(dst + out, buf, e);
    out += e;
    in += n > 0 ? n : 1;
  }
  *bytes_consumed = in;
  *bytes_filled = out;
  return code;
}

// The 7-bit interchange flags: TAB, LF, FF, CR and 0x20..0x7E are valid.
// Built at compile time, so that callers running before dynamic
// initialization (other static initializers) see the finished table.
struct SevenBitTable {
  // All 256 byte values have an entry, so a lookup needs no range check; 0x7F and everything from
  // 0x80 up read as 0.
  uint8_t valid[256];
  constexpr SevenBitTable() : valid() {
    for (int c = 0; c < 256; ++c) {
      valid[c] = (c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D ||
                  (c >= 0x20 && c <= 0x7E))
                     ? 1
                     : 0;
    }
  }
};
constexpr SevenBitTable kSevenBit;

// The Latin-1 validity flags: TAB, LF, FF, CR, 0x20..0x7E, 0xA0..0xFF.
// Built at compile time, as kSevenBit.
struct Latin1Table {
  // Differs from the 7-bit table only in accepting 0xA0..0xFF; 0x7F..0x9F stay invalid in both.
  uint8_t valid[256];
  constexpr Latin1Table() : valid() {
    for (int c = 0; c < 256; ++c) {
      valid[c] = (c == 0x09 || c == 0x0A || c == 0x0C || c == 0x0D ||
                  (c >= 0x20 && c <= 0x7E) || c >= 0xA0)
                     ? 1
                     : 0;
    }
  }
};
constexpr Latin1Table kLatin1;

// memcpy lets the word be read from any alignment without breaking the aliasing rules.
inline uint32_t Load32(const uint8_t* p) {
  uint32_t w;
  memcpy(&w, p, sizeof(w));
  return w;
}

// A word whose four bytes all lie in 0x20..0x7E.
inline bool PrintableWord(uint32_t w) {
  // A top bit left set marks a bad byte. Adding 1 sets it for 0x7F, subtracting 0x20 sets it for
  // 0x00..0x1F, and bytes from 0x80 up keep it in at least one of the two: 0x80 + 1 = 0x81, 0xFF -
  // 0x20 = 0xDF. Only a bad byte can carry or borrow into its neighbor, so the lowest bad byte is
  // seen correctly and the answer is exact. Byte order does not matter.
  return (((w + 0x01010101u) | (w - 0x20202020u)) & 0x80808080u) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// Validity.

bool UniLib::IsStructurallyValid(const char* s, int len) {
  return UTF8IsStructurallyValid(StringPiece(s, NonNegative(len)));
}

bool UniLib::IsStructurallyValid(const StringPiece& s) {
  return UTF8IsStructurallyValid(s);
}

// Returns how many leading bytes are structurally valid, which is len for fully valid text.
int UniLib::SpanStructurallyValid(const char* s, int len) {
  return UTF8SpnStructurallyValidCharStar(s, NonNegative(len));
}

int UniLib::SpanStructurallyValid(const std::string& s) {
  return SpanStructurallyValid(s.data(), static_cast<int>(s.size()));
}

// Valid means that the span reaches the end, so empty text and a negative length count as valid.
bool UniLib::IsInterchangeValid(const char* s, int len) {
  len = NonNegative(len);
  return SpanInterchangeValid(s, len) == len;
}

bool UniLib::IsInterchangeValid(const StringPiece& s) {
  return IsInterchangeValid(s.data(), s.length());
}

bool UniLib::IsInterchangeValid(int c) {
  // Surrogates and values outside Unicode have to be refused before encoding: runetochar writes
  // Runeerror for an out-of-range rune, and that character would then be judged in place of c.
  if (c < 0 || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF) return false;
  char buf[UTFmax];
  const int n = runetochar(buf, &c);
  return IsInterchangeValid(buf, n);
}

// The scan's exit code is not needed, since the count of consumed bytes already tells where the
// valid text ends.
int UniLib::SpanInterchangeValid(const char* s, int len) {
  int consumed = 0;
  UTF8GenericScan(&kInterchangeValidMachine, StringPiece(s, NonNegative(len)),
                  &consumed);
  return consumed;
}

int UniLib::SpanInterchangeValid(const std::string& s) {
  return SpanInterchangeValid(s.data(), static_cast<int>(s.size()));
}

int UniLib::SpanInterchangeValid7BitAscii(const char* s, int len) {
  const uint8_t* const begin = Bytes(s);
  const uint8_t* const limit = begin + NonNegative(len);
  const uint8_t* p = begin;
  // The fast loop takes eight printable bytes at a time and leaves the rest to the table. A tab or
  // line feed is valid but ends the fast loop, so the bytes from that group on are checked singly.
  // For 20 printable bytes, two steps cover 16 and the table covers 4.
  while (limit - p >= 8 && PrintableWord(Load32(p)) &&
         PrintableWord(Load32(p + 4))) {
    p += 8;
  }
  while (p < limit && kSevenBit.valid[*p]) ++p;
  return static_cast<int>(p - begin);
}

int UniLib::SpanInterchangeValid7BitAscii(const std::string& s) {
  return SpanInterchangeValid7BitAscii(s.data(), static_cast<int>(s.size()));
}

bool UniLib::IsInterchangeValid7BitAscii(const char* s, int len) {
  return SpanInterchangeValid7BitAscii(s, len) == NonNegative(len);
}

bool UniLib::IsInterchangeValid7BitAscii(const std::string& s) {
  return IsInterchangeValid7BitAscii(s.data(), static_cast<int>(s.size()));
}

// Each byte is judged by itself as one Latin-1 character, so UTF-8 sequences get no special
// treatment. An empty text or a negative length passes because the loop does not run.
bool UniLib::IsValidLatin1(const char* s, int len) {
  const uint8_t* p = Bytes(s);
  for (int i = 0; i < len; ++i) {
    if (!kLatin1.valid[p[i]]) return false;
  }
  return true;
}

bool UniLib::IsValidLatin1(const std::string& s) {
  return IsValidLatin1(s.data(), static_cast<int>(s.size()));
}

bool UniLib::IsUTF8ValidCodepoint(const char* s) {
  int c;
  const int n = chartorune(&c, s);
  // The decoder gives Runeerror both for malformed bytes and for a genuine U+FFFD. The genuine one
  // is encoded in three bytes, so the length tells them apart. No length is passed in, so s must
  // hold a complete character or be terminated by a NUL.
  if (c == Runeerror && n != 3) return false;
  return c < 0xD800 || (c >= 0xE000 && c <= 0x10FFFF);
}

// Returns the longest length that does not cut the last character short. For 'a', 0xE2, 0x82 the
// lead is at 1 and needs three bytes; 1 + 3 exceeds 3, so the result is 1. With 0xAC added, len is
// 4 and the result is 4. Text made only of trail bytes gives 0. Bytes before the last lead are not
// examined.
int UniLib::CompleteCharLength(const char* s, int len) {
  if (len < 1) return 0;
  const uint8_t* p = Bytes(s);
  if (p[len - 1] < 0x80) return len;
  int lead = len - 1;
  while (lead >= 0 && IsTrailByte(s[lead])) --lead;
  if (lead < 0) return 0;
  return lead + kUTF8CharLength[p[lead]] <= len ? len : lead;
}

// The length comes from a alone, which is enough: if the first bytes differ, the loop returns
// false at once. Stopping at a NUL that both share avoids reading past the end of a string whose
// last character is cut short.
bool UniLib::UTF8CharEqual(const char* a, const char* b) {
  const int n = kUTF8CharLength[static_cast<uint8_t>(a[0])];
  for (int i = 0; i < n; ++i) {
    if (a[i] != b[i]) return false;
    if (a[i] == '\0') break;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Coercion.

int UniLib::CoerceToStructurallyValid(const char* src, int src_bytes,
                                      char replace_char, char* dst,
                                      int dst_bytes) {
  src_bytes = NonNegative(src_bytes);
  // When dst is too small, nothing is written and 0 is returned. Otherwise the result is
  // src_bytes, because each replaced byte gives exactly one byte.
  if (!CheckCoercion(dst_bytes, src_bytes, replace_char,
                     kStructuralDstCheckLine, kStructuralReplaceCharLine)) {
    return 0;
  }
  CoerceStructural(src, src_bytes, replace_char, dst);
  return src_bytes;
}

std::string UniLib::CoerceToStructurallyValid(const char* src, int src_bytes,
                                              char replace_char) {
  src_bytes = NonNegative(src_bytes);
  std::string result(src_bytes, '\0');
  // Empty input skips the call, and with it the check of replace_char.
  if (src_bytes > 0) {
    CoerceToStructurallyValid(src, src_bytes, replace_char, &result[0],
                              src_bytes);
  }
  return result;
}

void UniLib::CoerceToStructurallyValid(std::string* s, char replace_char) {
  if (s == nullptr || s->empty()) return;
  const int n = static_cast<int>(s->size());
  // Source and destination are the same storage here. That works because the length does not
  // change, and CoerceStructural leaves out its copy when the two pointers are equal.
  CoerceToStructurallyValid(&(*s)[0], n, replace_char, &(*s)[0], n);
}

int UniLib::CoerceToInterchangeValid(const char* src, int src_bytes,
                                     char replace_char, char* dst,
                                     int dst_bytes) {
  src_bytes = NonNegative(src_bytes);
  if (!CheckCoercion(dst_bytes, src_bytes, replace_char,
                     kInterchangeDstCheckLine, kInterchangeReplaceCharLine)) {
    return 0;
  }
  // dst may be the same buffer as src, which the in-place string form below relies on.
  CoerceInterchange(src, src_bytes, replace_char, dst);
  return src_bytes;
}

std::string UniLib::CoerceToInterchangeValid(const StringPiece& src,
                                             char replace_char) {
  // Only the replacement character needs checking here: the result is allocated with the length of
  // the source, so a size check could not fail.
  if (!(replace_char >= 0x20 && replace_char <= 0x7E)) {
    logging::LogMessage(kUniLibFile, kInterchangePieceReplaceCharLine,
                        logging::FATAL)
            .stream()
        << "Check failed: replace_char >= 0x20 && replace_char <= 0x7E. ";
  }
  const int n = NonNegative(src.length());
  std::string result(n, '\0');
  if (n > 0) CoerceInterchange(src.data(), n, replace_char, &result[0]);
  return result;
}

std::string UniLib::CoerceToInterchangeValid(const char* src, int src_bytes,
                                             char replace_char) {
  return CoerceToInterchangeValid(StringPiece(src, NonNegative(src_bytes)),
                                  replace_char);
}

void UniLib::CoerceToInterchangeValid(std::string* s, char replace_char) {
  if (s == nullptr || s->empty()) return;
  const int n = static_cast<int>(s->size());
  CoerceToInterchangeValid(&(*s)[0], n, replace_char, &(*s)[0], n);
}

// ---------------------------------------------------------------------------
// Case mapping, string results.

std::string UniLib::ToLower(const char* s, int len) {
  // The 32 extra bytes are only a first guess at the growth, as MapToString enlarges the buffer
  // when needed. Widening to 64 bits before the addition avoids overflow for a len near the int
  // maximum. Lengths up to 224 start in the stack buffer.
  return MapToString(LowerReplace, s, len, int64_t{NonNegative(len)} + 32,
                     kToLowerStringLine);
}

std::string UniLib::ToLower(const std::string& s) {
  return ToLower(s.data(), static_cast<int>(s.size()));
}

std::string UniLib::ToUpper(const char* s, int len) {
  return MapToString(UTF8ToUpperReplace, s, len, int64_t{NonNegative(len)} + 8,
                     kToUpperStringLine);
}

std::string UniLib::ToUpper(const std::string& s) {
  return ToUpper(s.data(), static_cast<int>(s.size()));
}

std::string UniLib::ToFolded(const char* s, int len) {
  const int64_t n = NonNegative(len);
  // The spare room grows with the text: 160 bytes get 160 + 10 + 8 = 178. Lengths up to 234 start
  // in the stack buffer.
  return MapToString(UTF8ToFoldedReplace, s, len, n + n / 16 + 8,
                     kToFoldedStringLine);
}

std::string UniLib::ToFolded(const std::string& s) {
  return ToFolded(s.data(), static_cast<int>(s.size()));
}

std::string UniLib::ToLowerHack(const char* s, int len, bool katakana) {
  return MapToString(katakana ? LowerHackKatakanaReplace : LowerHackReplace, s,
                     len, int64_t{NonNegative(len)} + 8,
                     kToLowerHackStringLine);
}

std::string UniLib::FullwidthToHalfwidth(const char* s, int len,
                                         bool is_plain_text) {
  std::string holder;
  const StringPiece in = ValidInput(s, len, &holder);
  const int n = in.length();
  std::string result(n, '\0');
  int consumed = 0, filled = 0;
  int code = kExitDone;
  // The first pass writes straight into the result with n bytes of room, which is enough unless
  // the text grows. Only then do the rounds below allocate further buffers.
  if (n > 0) {
    code = FullwidthToHalfwidth(in.data(), n, &result[0], n, is_plain_text,
                                &consumed, &filled);
  }
  result.resize(filled);
  const int64_t kMaxRoom = std::numeric_limits<int32_t>::max();
  // Starting at twice the input, and at least 32, keeps the room no smaller than the remaining
  // input, as the buffer form demands. For n = 10 the first buffer has 32 bytes, for n = 100 it
  // has 200.
  int64_t size = std::max(2 * int64_t{n}, int64_t{32});
  while (consumed < n && code == kExitOutputFull) {
    const int room = static_cast<int>(std::min(size, kMaxRoom));
    std::string buffer(room, '\0');
    int c = 0, f = 0;
    code = FullwidthToHalfwidth(in.data() + consumed, n - consumed, &buffer[0],
                                room, is_plain_text, &c, &f);
    result.append(buffer.data(), f);
    // A round without progress is repeated with a buffer twice as large, until the room has
    // reached the int32 maximum and a larger one is impossible.
    if (c == 0 && room == kMaxRoom) break;
    consumed += c;
    size *= 2;
  }
  return result;
}

std::string UniLib::FullwidthAlphanumToHalfwidth(const char* s, int len) {
  std::string holder;
  const StringPiece in = ValidInput(s, len, &holder);
  const int n = in.length();
  std::string result(n, '\0');
  int consumed = 0, filled = 0;
  if (n > 0) {
    // A single pass with n bytes of room; unlike the other two string conversions, there is no
    // loop that continues with more room.
    FullwidthAlphanumToHalfwidth(in.data(), n, &result[0], n, &consumed,
                                 &filled);
  }
  result.resize(filled);
  return result;
}

std::string UniLib::FullwidthKatakanaToHalfwidth(const char* s, int len) {
  std::string holder;
  const StringPiece in = ValidInput(s, len, &holder);
  const int n = in.length();
  std::string result(n, '\0');
  int consumed = 0, filled = 0;
  int code = kExitDone;
  if (n > 0) {
    code = FullwidthKatakanaToHalfwidth(in.data(), n, &result[0], n, &consumed,
                                        &filled);
  }
  result.resize(filled);
  // Continues after what the first pass consumed; 10 bytes left get 20 bytes of room. The replace
  // machine is called directly because the text is already known to be valid and the new buffer
  // cannot overlap it.
  while (consumed < n && code == kExitOutputFull) {
    // No character more than doubles, so twice the rest always fits.
    const int64_t room64 = 2 * int64_t{n - consumed};
    const int room = static_cast<int>(
        std::min(room64, int64_t{std::numeric_limits<int32_t>::max()}));
    std::string buffer(room, '\0');
    StringPiece src(in.data() + consumed, n - consumed);
    StringPiece dst(&buffer[0], room);
    int c = 0, f = 0, changed = 0;
    code = UTF8GenericReplace(&kFullwidthKatakanaToHalfwidthMachine, src, dst,
                              true, &c, &f, &changed);
    result.append(buffer.data(), f);
    // The room depends only on what is left, so a round without progress would repeat itself
    // unchanged; the loop has to end here.
    if (c == 0) break;
    consumed += c;
  }
  return result;
}

std::string UniLib::UTF8EscapeString(const StringPiece& s) {
  return UTF8EscapeString(s.data(), s.length());
}

std::string UniLib::UTF8EscapeString(const char* s, int len) {
  len = NonNegative(len);
  // Declared outside the if because s may point into it for the rest of the function. len stays
  // correct, since coercion keeps the length.
  std::string coerced;
  if (!IsStructurallyValid(s, len)) {
    LogInvalidUTF8(kEscapeStringLine, s, len);
    coerced = CoerceToStructurallyValid(s, len, ' ');
    s = coerced.data();
  }
  std::string result;
  // No escape is shorter than the character it replaces, so len is a lower bound for the output;
  // append grows the string beyond that.
  result.reserve(len);
  char buf[10];
  int in = 0;
  while (in < len) {
    int c;
    const int n = charntorune(&c, s + in, len - in);
    // EscapeCodePoint runs while the arguments are evaluated, so buf is filled before append reads
    // it.
    result.append(buf, EscapeCodePoint(c, buf));
    in += n > 0 ? n : 1;
  }
  return result;
}

// ---------------------------------------------------------------------------
// Case mapping and conversion into caller buffers.

int UniLib::ToLower(const char* src, int src_bytes, char* dst, int dst_bytes,
                    int* bytes_consumed, int* bytes_filled) {
  return MapToBuffer(LowerReplace, src, src_bytes, dst, dst_bytes,
                     bytes_consumed, bytes_filled, kToLowerBufferLine);
}

// Repeats the steps of MapToBuffer because ReplaceFunction has no parameter for an offset map.
// Coercion replaces bytes one for one, so positions in the scratch copy match those in src.
int UniLib::ToLower(const char* src, int src_bytes, char* dst, int dst_bytes,
                    int* bytes_consumed, int* bytes_filled,
                    OffsetMap* offsetmap) {
  src_bytes = NonNegative(src_bytes);
  StringPiece out(dst, NonNegative(dst_bytes));
  int changed = 0;
  if (IsStructurallyValid(src, src_bytes)) {
    return UTF8ToLowerReplace(StringPiece(src, src_bytes), out, bytes_consumed,
                              bytes_filled, &changed, true, false, offsetmap);
  }
  LogInvalidUTF8(kToLowerBufferLine, src, src_bytes);
  ScratchBuffer coerced(src_bytes);
  CoerceStructural(src, src_bytes, ' ', coerced.data());
  return UTF8ToLowerReplace(StringPiece(coerced.data(), src_bytes), out,
                            bytes_consumed, bytes_filled, &changed, true, false,
                            offsetmap);
}

int UniLib::ToUpper(const char* src, int src_bytes, char* dst, int dst_bytes,
                    int* bytes_consumed, int* bytes_filled) {
  return MapToBuffer(UTF8ToUpperReplace, src, src_bytes, dst, dst_bytes,
                     bytes_consumed, bytes_filled, kToUpperBufferLine);
}

int UniLib::ToFolded(const char* src, int src_bytes, char* dst, int dst_bytes,
                     int* bytes_consumed, int* bytes_filled) {
  return MapToBuffer(UTF8ToFoldedReplace, src, src_bytes, dst, dst_bytes,
                     bytes_consumed, bytes_filled, kToFoldedBufferLine);
}

int UniLib::ToLowerHack(const char* src, int src_bytes, bool katakana,
                        char* dst, int dst_bytes, int* bytes_consumed,
                        int* bytes_filled) {
  return MapToBuffer(katakana ? LowerHackKatakanaReplace : LowerHackReplace,
                     src, src_bytes, dst, dst_bytes, bytes_consumed,
                     bytes_filled, kToLowerHackBufferLine);
}

// dst_bytes must be at least src_bytes, or the call returns kExitOutputFull with both counts 0.
// The two narrower conversions below share this rule and pass true for is_plain_text.
int UniLib::FullwidthToHalfwidth(const char* src, int src_bytes, char* dst,
                                 int dst_bytes, bool is_plain_text,
                                 int* bytes_consumed, int* bytes_filled) {
  return Convert(&kFullwidthToHalfwidthScanMachine,
                 &kFullwidthToHalfwidthMachine, src, src_bytes, dst, dst_bytes,
                 is_plain_text, bytes_consumed, bytes_filled);
}

int UniLib::FullwidthAlphanumToHalfwidth(const char* src, int src_bytes,
                                         char* dst, int dst_bytes,
                                         int* bytes_consumed,
                                         int* bytes_filled) {
  return Convert(&kFullwidthAlphanumToHalfwidthScanMachine,
                 &kFullwidthAlphanumToHalfwidthMachine, src, src_bytes, dst,
                 dst_bytes, true, bytes_consumed, bytes_filled);
}

int UniLib::FullwidthKatakanaToHalfwidth(const char* src, int src_bytes,
                                         char* dst, int dst_bytes,
                                         int* bytes_consumed,
                                         int* bytes_filled) {
  return Convert(&kFullwidthKatakanaToHalfwidthScanMachine,
                 &kFullwidthKatakanaToHalfwidthMachine, src, src_bytes, dst,
                 dst_bytes, true, bytes_consumed, bytes_filled);
}

int UniLib::UTF8EscapeString(const char* src, int src_bytes, char* dst,
                             int dst_bytes, int* bytes_consumed,
                             int* bytes_filled) {
  src_bytes = NonNegative(src_bytes);
  dst_bytes = NonNegative(dst_bytes);
  // Valid text is read directly from src, so dst must not overlap it: U+00E9 takes two bytes to
  // read and six to write, which would overwrite bytes not yet read. Invalid text is escaped from
  // a scratch copy, whose offsets equal those of src.
  if (IsStructurallyValid(src, src_bytes)) {
    return EscapeValid(src, src_bytes, dst, dst_bytes, bytes_consumed,
                       bytes_filled);
  }
  LogInvalidUTF8(kEscapeBufferLine, src, src_bytes);
  ScratchBuffer coerced(src_bytes);
  CoerceStructural(src, src_bytes, ' ', coerced.data());
  return EscapeValid(coerced.data(), src_bytes, dst, dst_bytes, bytes_consumed,
                     bytes_filled);
}
