// Fuzz target over the public entry points of UnicodeText, the Unicode
// properties and EncodingUtils: arbitrary bytes as text, as code points and
// as lengths. Traps when a promise of the interfaces breaks (a checked
// UnicodeText that is not interchange-valid, a count past its input, ...).

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "i18n/utf8/encoding_utils.h"
#include "util/utf8/internal/unicode_props.h"
#include "util/utf8/internal/unicode_text.h"
#include "util/utf8/internal/unilib.h"

namespace {

// Several checks below rescan the rest of the input from each position, so their cost grows with
// the square of the size; the cap bounds that. It also keeps the int casts of sizes, and the
// doubled lengths, far from overflow.
const size_t kMaxInput = 4096;

// The do/while form makes the check one statement, so it can be the body of an if or a for without
// braces. It does not depend on NDEBUG, unlike assert.
#define FUZZ_ASSERT(cond)      \
  do {                         \
    if (!(cond)) __builtin_trap(); \
  } while (0)

// Keeps results observable so that calls are not optimised away.
volatile int sink;

// Walks the text in both directions and requires the two counts, size() and distance() to agree.
// The four-byte buffer is enough because a UTF-8 sequence has at most four bytes.
void CheckValidText(const UnicodeText& t) {
  FUZZ_ASSERT(UniLib::IsInterchangeValid(t.utf8_data(), t.utf8_length()));
  int forward = 0;
  for (UnicodeText::const_iterator it = t.begin(); it != t.end(); ++it) {
    sink = *it;
    char buf[4];
    FUZZ_ASSERT(it.get_utf8(buf) >= 1);
    ++forward;
  }
  FUZZ_ASSERT(forward == t.size());
  FUZZ_ASSERT(distance(t.begin(), t.end()) == forward);
  int backward = 0;
  // The decrement comes first because end() lies past the last code point. On an empty text
  // begin() equals end() and the body does not run.
  for (UnicodeText::const_iterator it = t.end(); it != t.begin();) {
    --it;
    ++backward;
  }
  FUZZ_ASSERT(backward == forward);
}

// The iterator at the middle code point of t.
UnicodeText::const_iterator Middle(const UnicodeText& t) {
  UnicodeText::const_iterator it = t.begin();
  // Halving rounds down: 5 code points give two steps, while 0 or 1 gives none and begin() is
  // returned, so the iterator cannot pass end().
  for (int i = 0, half = t.size() / 2; i < half; ++i) ++it;
  return it;
}

// Loads the same bytes by copy, by pointer and by ownership transfer and requires equal results,
// then builds text from code points, feeds an object ranges of its own storage, and ends with
// searches.
void FuzzUnicodeText(const std::string& in) {
  const int n = static_cast<int>(in.size());
  UnicodeText copied;
  copied.CopyUTF8(in.data(), n);
  CheckValidText(copied);
  // Whatever stands in for malformed bytes must not make the text longer than the input.
  FUZZ_ASSERT(copied.utf8_length() <= n);

  UnicodeText pointed;
  pointed.PointToUTF8(in.data(), n);
  FUZZ_ASSERT(pointed == copied);

  // The extra byte makes the capacity differ from the length and keeps the array non-empty when n
  // is 0. The buffer is handed over to the text below, so it is not deleted here.
  char* buffer = new char[n + 1];
  memcpy(buffer, in.data(), n);
  UnicodeText owned;
  owned.TakeOwnershipOfUTF8(buffer, n, n + 1);
  FUZZ_ASSERT(owned == copied);

  // Code points from the bytes, four at a time.
  UnicodeText pushed;
  // Up to three trailing bytes are left out: 10 bytes give groups at 0 and 4. memcpy is used
  // because the bytes need not be aligned for an int32_t.
  for (int i = 0; i + 4 <= n; i += 4) {
    int32_t c;
    memcpy(&c, in.data() + i, 4);
    pushed.push_back(c);
    // The raw value may be negative or huge. The mask keeps 21 bits, so 0xFF10FFFF becomes
    // 0x10FFFF, the last code point, while other inputs still land just above that limit.
    pushed.push_back(c & 0x1FFFFF);
  }
  CheckValidText(pushed);

  // Sources inside the object's own buffer.
  UnicodeText self = copied;
  // Source and destination are one object: if growth released the old buffer before copying from
  // it, this would read freed memory.
  self.append(self);
  FUZZ_ASSERT(self.utf8_length() == 2 * copied.utf8_length());
  self.append(Middle(self), self.end());
  CheckValidText(self);
  UnicodeText::const_iterator mid = Middle(self);
  // The expected bytes are saved in a separate string first, since the CopyUTF8 below reads from
  // the storage it is about to replace.
  const std::string tail = UnicodeText::UTF8Substring(mid, self.end());
  self.CopyUTF8(mid.utf8_data(), static_cast<int>(tail.size()));
  FUZZ_ASSERT(UnicodeText::UTF8Substring(self.begin(), self.end()) == tail);
  UnicodeText::const_iterator second = self.begin();
  // An empty text has no code point to step over, so PointTo then receives an empty range.
  if (second != self.end()) ++second;
  self.PointTo(second, self.end());
  CheckValidText(self);
  self.PointToUTF8(self.utf8_data(), self.utf8_length());
  CheckValidText(self);

  // Search for the second half within the text, from every position.
  const UnicodeText needle(Middle(copied), copied.end());
  // The needle is known to occur at the middle, but an earlier match is also right: in "aaaa" the
  // needle "aa" is found at the start. A result after the middle would mean a missed occurrence.
  FUZZ_ASSERT(copied.find(needle) == Middle(copied) ||
              copied.find(needle) < Middle(copied));
  for (UnicodeText::const_iterator it = copied.begin(); it != copied.end(); ++it) {
    // Past the middle there may be no match left, so only the upper bound is checked here.
    FUZZ_ASSERT(copied.find(needle, it) <= copied.end());
    // An iterator turned into a pointer and back must denote the same position.
    FUZZ_ASSERT(copied.MakeIterator(it.utf8_data()) == it);
  }
  sink = copied.HasReplacementChar();
  sink = static_cast<int>(CodepointString(copied).size());
  sink = static_cast<int>(copied.DebugString().size());
}

// Exercises the property tests on raw bytes, then on single code points, then on iterators over
// text that UnicodeText has accepted.
void FuzzProperties(const std::string& in) {
  const char* s = in.c_str();  // NUL-terminated: the one-character forms stop
  const int n = static_cast<int>(in.size());
  // Steps by byte and not by character, so p also starts inside multi-byte sequences and at
  // sequences cut off by the end of the input.
  for (int i = 0; i < n; ++i) {
    const char* p = s + i;
    const int left = n - i;
    int v = 0;
    v += UnicodeProps::IsUTF8HorizWhitespace(p) + UnicodeProps::IsUTF8Whitespace(p) +
         UnicodeProps::IsUTF8CJKLetter(p) + UnicodeProps::IsUTF8ChineseLetter(p) +
         UnicodeProps::IsUTF8JapaneseLetter(p) + UnicodeProps::IsUTF8KoreanLetter(p) +
         UnicodeProps::IsUTF8KoreanSyllable(p) + UnicodeProps::IsUTF8Letter(p) +
         UnicodeProps::IsUTF8Upper(p) + UnicodeProps::IsUTF8Title(p) +
         UnicodeProps::IsUTF8Lower(p) + UnicodeProps::IsUTF8PhraseDelimiter(p) +
         UnicodeProps::ThaiLetter()->HoldsFor(p) + UnicodeProps::GetUTF8ScriptNum(p);
    const int spans[] = {
        UnicodeProps::SpanUTF8HorizWhitespace(p, left),
        UnicodeProps::SpanUTF8NotHorizWhitespace(p, left),
        UnicodeProps::SpanUTF8Whitespace(p, left),
        UnicodeProps::SpanUTF8NotWhitespace(p, left),
        UnicodeProps::SpanUTF8CJKLetter(p, left),
        UnicodeProps::SpanUTF8NotCJKLetter(p, left),
        UnicodeProps::SpanUTF8ChineseLetter(p, left),
        UnicodeProps::SpanUTF8NotChineseLetter(p, left),
        UnicodeProps::SpanUTF8JapaneseLetter(p, left),
        UnicodeProps::SpanUTF8NotJapaneseLetter(p, left),
        UnicodeProps::SpanUTF8KoreanLetter(p, left),
        UnicodeProps::SpanUTF8NotKoreanLetter(p, left),
        UnicodeProps::SpanUTF8KoreanSyllable(p, left),
        UnicodeProps::SpanUTF8NotKoreanSyllable(p, left),
        UnicodeProps::SpanUTF8Letter(p, left),
        UnicodeProps::SpanUTF8NotLetter(p, left),
        UnicodeProps::SpanUTF8Upper(p, left),
        UnicodeProps::SpanUTF8Title(p, left),
        UnicodeProps::SpanUTF8Lower(p, left),
        UnicodeProps::Upper()->SpanNot(p, left),
        UnicodeProps::ThaiLetter()->Span(p, left),
        UnicodeProps::ThaiLetter()->SpanNot(p, left),
        UnicodeProps::SpanUTF8WhitespaceLook(p, left),
    };
    // A span counts bytes from p: 0 when the first character already fails the test, and at most
    // what remains of the input.
    for (int span : spans) FUZZ_ASSERT(span >= 0 && span <= left);
    sink = v;
  }
  for (int i = 0; i + 4 <= n; i += 4) {
    int32_t c;
    memcpy(&c, s + i, 4);
    // One group yields a raw, a 21-bit and a 16-bit value. For c = -1 these are -1, 0x1FFFFF and
    // 0xFFFF, so negative and too large values are tried as well.
    for (int32_t cp : {c, c & 0x1FFFFF, c & 0xFFFF}) {
      int v = UnicodeProps::IsHorizWhitespace(cp) + UnicodeProps::IsWhitespace(cp) +
              UnicodeProps::IsCJKLetter(cp) + UnicodeProps::IsChineseLetter(cp) +
              UnicodeProps::IsJapaneseLetter(cp) + UnicodeProps::IsKoreanLetter(cp) +
              UnicodeProps::IsKoreanSyllable(cp) + UnicodeProps::IsLetter(cp) +
              UnicodeProps::IsUpper(cp) + UnicodeProps::IsTitle(cp) +
              UnicodeProps::IsLower(cp) + UnicodeProps::ThaiLetter()->HoldsFor(cp);
      const int script = UnicodeProps::GetScriptNum(cp);
      FUZZ_ASSERT(script >= 0 && script <= 101);
      sink = v + script;
    }
  }
  // The enumerated property and the iterator forms over valid text.
  std::vector<int> points(in.begin(), in.begin() + std::min<size_t>(in.size(), 16));
  // The list holds up to 16 input bytes as they come, unsorted and perhaps repeated. Where char is
  // signed, byte 0xFF arrives as -1. An empty input gives a count of 0.
  EnumeratedUnicodeProperty listed(points.data(), static_cast<int>(points.size()));
  FUZZ_ASSERT(listed.Span(s, n) <= n && listed.SpanNot(s, n) <= n);
  UnicodeText t;
  t.CopyUTF8(s, n);
  for (UnicodeText::const_iterator it = t.begin(); it != t.end(); ++it) {
    FUZZ_ASSERT(listed.Span(it, t.end()) <= t.end());
    // Here the loop iterator is the end of the range, which is empty on the first pass and grows
    // by one code point each time.
    FUZZ_ASSERT(UnicodeProps::Letter()->SpanNot(t.begin(), it) <= it);
    sink = UnicodeProps::CJKLetter()->HoldsFor(it);
  }
}

// Runs the whole-string functions first, then the per-character ones from each byte offset, then
// the code point ones. Where no exact result is known, only bounds, validity or plain completion
// is tested.
void FuzzEncodingUtils(const std::string& in) {
  const char* s = in.c_str();
  const int n = static_cast<int>(in.size());
  // The first byte picks a limit from -16 to 239, so negative and zero limits occur too: byte 5
  // gives -11 and byte 48 gives 32.
  const int max_len = n > 0 ? static_cast<unsigned char>(in[0]) - 16 : 0;

  FUZZ_ASSERT(EncodingUtils::UTF8StrLen(s) <= n);
  FUZZ_ASSERT(EncodingUtils::UTF8StrLen(s, n) <= n);
  FUZZ_ASSERT(EncodingUtils::UTF8StrLen(in) <= n);
  // A negative limit has to count as zero characters, hence the max.
  FUZZ_ASSERT(EncodingUtils::UTF8StrLen(s, max_len) <= std::max(max_len, 0));
  const char* end = EncodingUtils::AdvanceUTF8Characters(s, max_len);
  // The call is given no length, so the bound is the first NUL and not n: for the bytes "a", NUL,
  // "b" the result may be at most s + 1.
  FUZZ_ASSERT(end >= s && end <= s + strlen(s));
  FUZZ_ASSERT(EncodingUtils::BackUpOneUTF8Character(s, s + n) >= s);
  int trunc_len;
  // The returned flag is ignored; the length it reports must stay within the input either way.
  EncodingUtils::IsTruncatedUTF8(s, s + n, &trunc_len);
  FUZZ_ASSERT(trunc_len >= 0 && trunc_len <= n);

  std::string truncated = in;
  EncodingUtils::TruncateUTF8String(&truncated, max_len);
  std::string clipped = in;
  const int clip = EncodingUtils::ClipUTF8String(&clipped, max_len);
  FUZZ_ASSERT(clip >= 0 && static_cast<size_t>(clip) == clipped.size());
  std::vector<char> chars(in.begin(), in.end());
  // This form edits a char array in place and finds its end by the terminator, so it needs a
  // writable, NUL-terminated copy.
  chars.push_back('\0');
  FUZZ_ASSERT(EncodingUtils::ClipUTF8String(chars.data(), max_len) <= n);

  std::vector<int> decoded;
  EncodingUtils::DecodeUTF8(s, n, &decoded);
  // A code point takes at least one byte, so there cannot be more of them than input bytes.
  FUZZ_ASSERT(decoded.size() <= in.size());
  std::unique_ptr<std::vector<int>> from(EncodingUtils::UnicodeFromUTF8(s));
  const std::string encoded =
      EncodingUtils::EncodeAsUTF8(decoded.data(), static_cast<int>(decoded.size()));
  FUZZ_ASSERT(UniLib::IsStructurallyValid(encoded.data(),
                                          static_cast<int>(encoded.size())));
  const std::string latin1 = EncodingUtils::EncodeLatin1AsUTF8(s, n);
  FUZZ_ASSERT(UniLib::IsStructurallyValid(latin1.data(),
                                          static_cast<int>(latin1.size())));

  for (int i = 0; i < n; ++i) {
    const char* p = s + i;
    const int left = n - i;
    int len;
    int cp;
    int v = EncodingUtils::IsBeginWithUTF8Char(p, s + n, &len);
    v += EncodingUtils::GetUnicodeForUTF8Char(p, s + n, &len, &cp);
    // Malformed bytes must still report a length of at least 1, or a caller that advances by len
    // would never move on; more than left would carry it past the end.
    FUZZ_ASSERT(len >= 1 && len <= left);
    v += EncodingUtils::DecodeUTF8Char(p, &cp);
    v += EncodingUtils::DecodeUTF8Char(p, left, &cp);
    v += EncodingUtils::UnicodeFromUTF8Character(p);
    unsigned short u;
    v += EncodingUtils::UTF8CharToUCS2Char(p, left, &u);
    char c;
    // Tries lengths of one to four bytes, whether or not they match the real character, but stops
    // at left so that no call is told of bytes beyond the input.
    for (int l = 1; l <= 4 && l <= left; ++l) {
      v += EncodingUtils::UTF8ToLatin1(p, l, &c);
      v += EncodingUtils::IsUTF8Quote(p, l) + EncodingUtils::IsUTF8Hyphen(p, l) +
           EncodingUtils::IsUTF8SoftHyphen(p, l) + EncodingUtils::IsUTF8Apostrophe(p, l) +
           EncodingUtils::IsUTF8Ignore(p, l) + EncodingUtils::IsUTF8Whitespace(p, l) +
           EncodingUtils::IsFirstLetterCJK(p, l) + EncodingUtils::IsLastLetterCJK(p, l);
    }
    v += EncodingUtils::IsXMLUnsafe7BitASCIIChar(p);
    char out[4];
    v += EncodingUtils::Latin1CharToUTF8Char(*p, out);
    sink = v;
  }
  for (int i = 0; i + 4 <= n; i += 4) {
    int32_t c;
    memcpy(&c, s + i, 4);
    char out[4];
    FUZZ_ASSERT(EncodingUtils::EncodeAsUTF8Char(c, out) <= 4);
    // A 16-bit value needs at most three bytes, since U+FFFF is encoded in three; only code points
    // above it take four.
    FUZZ_ASSERT(EncodingUtils::UCS2CharToUTF8Char(static_cast<uint16_t>(c), out) <= 3);
    const int fixed = FixUnicodeValue(c);
    // Besides landing in the Unicode range, a repaired value must be left alone by a second
    // repair.
    FUZZ_ASSERT(fixed >= 0 && fixed <= 0x10FFFF && FixUnicodeValue(fixed) == fixed);
    sink = EncodingUtils::IsQuote(c) + EncodingUtils::IsHyphen(c) +
           EncodingUtils::IsSoftHyphen(c) + EncodingUtils::IsApostrophe(c) +
           EncodingUtils::IsIgnore(c);
  }
  sink = EncodingUtils::HasCJKChars(s, n) + EncodingUtils::HasThaiChars(s, n) +
         EncodingUtils::IsASCII7BIT(s, n) +
         EncodingUtils::HasBothASCIIAndNonASCIIChars(s, n) +
         EncodingUtils::IsUTF8String(s, n);

  const char* cleaned = EncodingUtils::CleanupUTF8Chars(s, n);
  // The cleaned text is checked with the input's length n, so cleaning must replace bytes one for
  // one.
  FUZZ_ASSERT(UniLib::IsStructurallyValid(cleaned, n));
  // The result is either s itself or a new array. Only the new array belongs to this function; s
  // is owned by the string.
  if (cleaned != s) delete[] cleaned;
  std::string html;
  EncodingUtils::ConvertToHtmlEntityDetectCopyASCII(s, n, &html);
  FUZZ_ASSERT(UniLib::IsStructurallyValid(html.data(), static_cast<int>(html.size())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaxInput) return 0;
  // Bad input logs warnings and failed checks by design; keep the run quiet.
  logging::SetMinLogLevel(logging::NUM_SEVERITIES);
  // The copy supplies a terminating NUL after the data, which the raw fuzzer buffer does not
  // promise and the calls without a length rely on.
  const std::string in(reinterpret_cast<const char*>(data), size);
  FuzzUnicodeText(in);
  FuzzProperties(in);
  FuzzEncodingUtils(in);
  return 0;
}
