// Tests of C escaping and unescaping (strict and lenient, with their log
// lines), backslash escaping, quoted-printable decoding, hexadecimal and
// binary digits, Base64 and Base32 (reference encodings from Python's base64
// module and RFC 4648), file-name and shell escaping, CSV quoting and
// line-ending cleanup.

#include "strings/escaping.h"

#include <limits.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "platform/android_log.h"
#include "strings/charset.h"
#include "testing/log_capture.h"

namespace {

using testing_support::LogCapture;

// A string from a literal that may hold NUL bytes.
template <size_t N>
std::string S(const char (&text)[N]) {
  // N counts the literal's closing NUL, so N - 1 is the length of the text itself. S("a\0b") gives
  // 3 bytes, where building a string from the bare pointer would stop after "a".
  return std::string(text, N - 1);
}

// Bytes shown as C escapes, for failure messages.
std::string Show(const std::string& s) { return strings::CHexEscape(s); }

// A linear congruential generator: the same n and seed give the same bytes on each run, so a
// failing input can be rebuilt from its seed.
std::string PseudoRandomBytes(size_t n, uint32_t seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    // The arithmetic is on uint32_t, so it wraps modulo 2^32, which is defined behaviour; a signed
    // type would overflow here.
    seed = seed * 1103515245u + 12345u;
    // Takes bits 16 to 23 of the state. The low bits of a generator with a power-of-two modulus
    // repeat quickly (bit 0 merely alternates), so they would make poor test bytes.
    s[i] = static_cast<char>(seed >> 16);
  }
  return s;
}

// ---------------------------------------------------------------------------
// C escaping

TEST(CEscapeTest, Forms) {
  // One input with its expected text from the four escaping functions, in the order the loop below
  // calls them. The octal and hexadecimal columns part ways after an escape: for byte 0x01 and
  // '1', octal can leave the digit alone because an octal escape stops at three digits, while \x01
  // would go on to take it in.
  struct Case {
    std::string in, octal, hex, utf8_octal, utf8_hex;
  } cases[] = {
      {"", "", "", "", ""},
      {"plain text ~", "plain text ~", "plain text ~", "plain text ~",
       "plain text ~"},
      {"\n\r\t\"'\\", "\\n\\r\\t\\\"\\'\\\\", "\\n\\r\\t\\\"\\'\\\\",
       "\\n\\r\\t\\\"\\'\\\\", "\\n\\r\\t\\\"\\'\\\\"},
      {"\x01G", "\\001G", "\\x01G", "\\001G", "\\x01G"},
      // A hexadecimal digit right after a hexadecimal escape is escaped too,
      // and so is the next one after that.
      {"\x01"
       "1",
       "\\0011", "\\x01\\x31", "\\0011", "\\x01\\x31"},
      {"\x01"
       "A",
       "\\001A", "\\x01\\x41", "\\001A", "\\x01\\x41"},
      {"\x01"
       "12g",
       "\\00112g", "\\x01\\x31\\x32g", "\\00112g", "\\x01\\x31\\x32g"},
      {"\x01"
       "g1",
       "\\001g1", "\\x01g1", "\\001g1", "\\x01g1"},
      {"\xc3\xa9", "\\303\\251", "\\xc3\\xa9", "\xc3\xa9", "\xc3\xa9"},
      // A kept high byte ends the run of hexadecimal escapes.
      {"\x01\xc3"
       "a",
       "\\001\\303a", "\\x01\\xc3\\x61",
       "\\001\xc3"
       "a",
       "\\x01\xc3"
       "a"},
      {S("\x7f\0 \x1f"), "\\177\\000 \\037", "\\x7f\\x00 \\x1f",
       "\\177\\000 \\037", "\\x7f\\x00 \\x1f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.octal, strings::CEscape(c.in)) << Show(c.in);
    EXPECT_EQ(c.hex, strings::CHexEscape(c.in)) << Show(c.in);
    EXPECT_EQ(c.utf8_octal, strings::Utf8SafeCEscape(c.in)) << Show(c.in);
    EXPECT_EQ(c.utf8_hex, strings::Utf8SafeCHexEscape(c.in)) << Show(c.in);
  }
}

// Round trip: whatever form wrote the text, both the strict and the lenient unescaper must give
// the input back. The expected texts are not spelled out here, so this covers byte values that the
// table above leaves out.
TEST(CEscapeTest, EveryFormUnescapesToItsInput) {
  std::vector<std::string> inputs;
  for (int b = 0; b < 256; ++b) {
    inputs.push_back(std::string(1, static_cast<char>(b)));
    // The tail is made of hexadecimal digits to tempt a greedy \x escape. With byte 0x01 the
    // hexadecimal form must write \x01\x37\x66\x46; if the tail were left bare, \x017fF would be
    // read as one value above 0xFF and fail.
    inputs.push_back(std::string(1, static_cast<char>(b)) + "7fF");
  }
  // Lengths run from 3 to 150 bytes, mixing escaped and kept bytes in arbitrary neighbourhoods.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    inputs.push_back(PseudoRandomBytes(seed * 3, seed));
  }
  for (const std::string& in : inputs) {
    for (const std::string& escaped :
         {strings::CEscape(in), strings::CHexEscape(in),
          strings::Utf8SafeCEscape(in), strings::Utf8SafeCHexEscape(in)}) {
      std::string out, error;
      ASSERT_TRUE(strings::CUnescape(escaped, &out, &error))
          << Show(in) << ": " << error;
      EXPECT_EQ(in, out) << Show(in);
      // The lenient form stops at the first NUL byte of its source. That does no harm here, as all
      // four forms write a NUL in the input as an escape, so the escaped text holds none.
      EXPECT_EQ(in, strings::UnescapeCEscapeString(escaped)) << Show(in);
    }
  }
}

// ---------------------------------------------------------------------------
// Strict unescaping

TEST(CUnescapeTest, Cases) {
  // out_or_error is the decoded text when ok is true and the exact error message when it is false.
  // As a worked row, \101\1012\7 gives 65 'A', 'A' again, then a plain '2' because an octal escape
  // takes at most three digits, then byte 7. \377 is 255 and passes; \400 is 256 and fails.
  struct Case {
    std::string in;
    bool ok;
    std::string out_or_error;
  } cases[] = {
      {"", true, ""},
      {"a\\nb", true, "a\nb"},
      {"\\n\\r\\t\\a\\b\\f\\v\\\\\\'\\\"\\?", true, "\n\r\t\a\b\f\v\\'\"?"},
      {"\\0", true, S("\0")},
      {"\\101\\1012\\7", true, "AA2\x07"},
      {"\\377", true, "\xff"},
      {"\\400", false, "Value of \\400 exceeds 0xff"},
      {"\\777", false, "Value of \\777 exceeds 0xff"},
      {"\\x41\\X42", true, "AB"},
      {"\\x0000000041", true, "A"},  // leading zeros never pass 0xFF
      {"\\xfg", true, "\x0fg"},
      {"\\x", false, "String cannot end with \\x"},
      {"\\X", false, "String cannot end with \\X"},
      {"\\xg", false, "\\x cannot be followed by a non-hex digit"},
      {"\\x100", false, "Value of \\x100 exceeds 0xff"},
      {"\\u00e9", true, "\xc3\xa9"},
      {"\\u0041BC", true, "ABC"},
      {"\\uD800", true, "\xed\xa0\x80"},
      {"\\u12", false, "\\u must be followed by 4 hex digits: \\u12"},
      {"\\u12g4", false, "\\u must be followed by 4 hex digits: \\u12"},
      {"\\u", false, "\\u must be followed by 4 hex digits: \\u"},
      {"\\U0001F600", true, "\xf0\x9f\x98\x80"},
      {"\\U0010FFFF", true, "\xf4\x8f\xbf\xbf"},
      {"\\U00110000", false,
       "Value of \\U00110000 exceeds Unicode limit (0x10FFFF)"},
      {"\\Uffffffff", false,
       "Value of \\Uffffffff exceeds Unicode limit (0x10FFFF)"},
      {"\\U1234", false, "\\U must be followed by 8 hex digits: \\U1234"},
      {"abc\\", false, "String cannot end with \\"},
      {"\\q", false, "Unknown escape sequence: \\q"},
      {"\\8", false, "Unknown escape sequence: \\8"},
  };
  for (const Case& c : cases) {
    // The preset text lets the failure branch prove that the string form leaves its destination
    // alone when it fails.
    std::string out = "old", error;
    const bool ok = strings::CUnescape(c.in, &out, &error);
    EXPECT_EQ(c.ok, ok) << Show(c.in);
    if (c.ok) {
      EXPECT_EQ(c.out_or_error, out) << Show(c.in);
      EXPECT_EQ("", error);
    } else {
      EXPECT_EQ(c.out_or_error, error) << Show(c.in);
      EXPECT_EQ("old", out) << Show(c.in);
      // Without an error text the result is the same.
      EXPECT_FALSE(strings::CUnescape(c.in, &out, nullptr));
    }
    // The buffer form: dest_len is set on success only.
    std::vector<char> buffer(c.in.size() + 1);
    // -7 can't be a real length, so finding it again after a failure shows that dest_len was not
    // written.
    int len = -7;
    EXPECT_EQ(c.ok, strings::CUnescape(c.in, buffer.data(), &len, nullptr));
    if (c.ok) {
      // The result is cut out by len, since decoded text may hold NUL bytes, as the \0 row does.
      EXPECT_EQ(c.out_or_error, std::string(buffer.data(), len));
    } else {
      EXPECT_EQ(-7, len);
    }
  }
}

TEST(CUnescapeTest, FormerFaultLongHexRunsDoNotOverflow) {
  // A run of digits whose value would wrap around an unsigned int (to a
  // small value) fails instead.
  for (const std::string& digits :
       {std::string(40, 'f'), "1" + std::string(32, '0') + "41",
        std::string("100000041"), std::string("10000000000000041")}) {
    // For example 100000041 is 2^32 + 0x41: kept in 32 bits it would come out as 0x41 and pass for
    // 'A'. The range test therefore has to act while digits are being read, not on the final
    // value.
    std::string out, error;
    EXPECT_FALSE(strings::CUnescape("\\x" + digits, &out, &error)) << digits;
    // The message quotes the whole run, so the remaining digits must still be consumed after the
    // value has gone out of range.
    EXPECT_EQ("Value of \\x" + digits + " exceeds 0xff", error);
  }
}

TEST(CUnescapeTest, InPlace) {
  char buffer[] = "abc\\n\\x41;def\\u00e9";
  int len = 0;
  ASSERT_TRUE(strings::CUnescape(StringPiece(buffer), buffer, &len, nullptr));
  // Bytes of the longer source still lie behind the result, so len marks its end.
  EXPECT_EQ("abc\nA;def\xc3\xa9", std::string(buffer, len));

  std::string s = "x\\ty";
  // The source is a view of the bytes of s, so they must have been read before the call overwrites
  // or reallocates s.
  ASSERT_TRUE(strings::CUnescape(s, &s, nullptr));  // source views dest
  EXPECT_EQ("x\ty", s);
}

// Escapes with value 0 stay as text in whatever notation they were written, while other escapes
// are decoded as usual, as the last row shows with \001, \x7 and \n.
TEST(CUnescapeTest, ForNullTerminatedStringKeepsZeroEscapes) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\\0", "\\0"},
      {"a\\000b", "a\\000b"},
      {"a\\x00g", "a\\x00g"},
      {"\\u0000", "\\u0000"},
      {"\\U00000000", "\\U00000000"},
      {"\\001\\x7\\n", "\x01\x07\n"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(strings::CUnescapeForNullTerminatedString(c.in, &out, nullptr))
        << c.in;
    EXPECT_EQ(c.out, out);
    // This is what the function is for: the result can be handed on as a C string without being
    // cut short.
    EXPECT_EQ(std::string::npos, out.find('\0'));

    // Holds the longest row, \U00000000 with its 10 bytes, which is copied through at full length.
    char buffer[32];
    int len = 0;
    ASSERT_TRUE(
        strings::CUnescapeForNullTerminatedString(c.in, buffer, &len, nullptr));
    EXPECT_EQ(c.out, std::string(buffer, len));
  }
  // In place, where the copied escape sits behind other output.
  char buffer[] = "\\x41\\0";
  int len = 0;
  // \x41 shrinks from 4 bytes to 1, so \0 has to move from offset 4 to offset 1 of the same
  // buffer. A kept escape can overlap its own target when the shift is smaller than its length, so
  // the copy must allow for that.
  ASSERT_TRUE(strings::CUnescapeForNullTerminatedString(StringPiece(buffer),
                                                        buffer, &len, nullptr));
  EXPECT_EQ("A\\0", std::string(buffer, len));

  std::string out;
  // With leave_nulls_escaped false the same input yields a real NUL byte, which shows that the
  // flag alone makes the difference.
  EXPECT_TRUE(strings::CUnescapeInternal("\\0", false, &out, nullptr));
  EXPECT_EQ(S("\0"), out);
}

// ---------------------------------------------------------------------------
// Lenient unescaping

struct LenientCase {
  std::string in;
  std::string out;
  // Compared with the number in parentheses after the file name in the log text, so it must agree
  // with what the logging code prints there. 0 means that neither a log entry nor an error is
  // expected.
  int line;  // of the one logged message; 0 for none
  std::string message;
};

// Runs one case and checks the output, the log and the errors vector together. The function
// returns void because the ASSERT macros leave it by a plain return; a fatal failure thus ends
// this case, and the caller's loop goes on with the next.
void CheckLenient(const LenientCase& c) {
  // Set up before the call so that it is in place when the messages are logged. It is local, so
  // each case starts with its own capture.
  LogCapture capture;
  std::vector<std::string> errors;
  std::string out;
  const int len = strings::UnescapeCEscapeString(c.in, &out, &errors);
  EXPECT_EQ(c.out, out) << Show(c.in) << " gave " << Show(out);
  // The returned length counts NUL bytes in the output: \101\0 gives 2, although a C string would
  // end after 'A'.
  EXPECT_EQ(static_cast<int>(c.out.size()), len);
  if (c.line == 0) {
    EXPECT_TRUE(capture.entries().empty()) << capture.AllText();
    EXPECT_TRUE(errors.empty());
    return;
  }
  // Must be a fatal check, as the first entry is indexed right after it.
  ASSERT_EQ(1u, capture.entries().size()) << Show(c.in) << capture.AllText();
  const testing_support::LogEntry& e = capture.entries()[0];
  EXPECT_EQ(ANDROID_LOG_ERROR, e.priority);
  const std::string suffix = ":ERROR:./strings/escaping.cc(" +
                             std::to_string(c.line) + ")] " + c.message +
                             "\r\n";
  // A substring search, so whatever the logger puts before ":ERROR:" is left unchecked.
  EXPECT_NE(std::string::npos, e.text.find(suffix))
      << e.text << "\nwanted " << suffix;
  // The errors argument gets each logged message (a mended fault: it used
  // to stay empty).
  ASSERT_EQ(1u, errors.size()) << Show(c.in);
  // The vector receives the bare message, without the prefix and line ending that the log text
  // carries.
  EXPECT_EQ(c.message, errors[0]);
}

TEST(UnescapeCEscapeStringTest, Cases) {
  // How bad values are cut down: \400 is 256, whose low 8 bits are 0, and \777 is 511, giving
  // 0xFF. For \U7fffffff the digits 7ffff are accepted; the next f would make 0x7fffff, so U+7FFFF
  // is written, that f is dropped though the message quotes it, and the last two digits come out
  // as "ff".
  const LenientCase cases[] = {
      {"", "", 0, ""},
      {"plain", "plain", 0, ""},
      {"a\\u00e9", "a\xc3\xa9", 0, ""},
      {"\\n\\r\\t\\a\\b\\f\\v\\\\\\'\\\"\\?", "\n\r\t\a\b\f\v\\'\"?", 0, ""},
      {"\\101\\0", S("A\0"), 0, ""},
      {"\\x41\\x0041", "AA", 0, ""},
      {"\\U0001F600", "\xf0\x9f\x98\x80", 0, ""},
      {"\\q", "", 195, "Unknown escape sequence: \\q"},
      {"a\\qb", "ab", 195, "Unknown escape sequence: \\q"},
      {"ab\\", "ab", 100, "String cannot end with \\: ab\\"},
      {"\\400x", S("\0x"), 123, "Value of \\400 exceeds 8 bits"},
      {"\\777", "\xff", 123, "Value of \\777 exceeds 8 bits"},
      {"\\xg1", "g1", 134, "\\x cannot be followed by a non-hex digit: \\xg"},
      {"\\x", "", 134, "\\x cannot be followed by a non-hex digit: \\x"},
      {"\\u12z", "\x12z", 157, "\\u must be followed by 4 hex digits: \\u12"},
      {"\\uz", S("\0z"), 157, "\\u must be followed by 4 hex digits: \\u"},
      {"\\U1234z", "\xe1\x88\xb4z", 185,
       "\\U must be followed by 8 hex digits: \\U1234"},
      // The value before the digit that passes 0x10FFFF is written; the
      // digits after it are ordinary text.
      {"\\U0011ffffA",
       "\xf0\x91\xbf\xbf"
       "A",
       176, "Value of \\U0011ffff exceeds Unicode limit (0x10FFFF)"},
      {"\\U7fffffff",
       "\xf1\xbf\xbf\xbf"
       "ff",
       176, "Value of \\U7fffff exceeds Unicode limit (0x10FFFF)"},
  };
  for (const LenientCase& c : cases) CheckLenient(c);
}

TEST(UnescapeCEscapeStringTest, HexValueAboveEightBitsKeepsLowBits) {
  LogCapture capture;
  std::vector<std::string> errors;
  std::string out;
  // The run ends at 'z'. Of its long value the low 8 bits, 0x41, remain, so the output is 'A' and
  // 'z' and the length is 2.
  EXPECT_EQ(2, strings::UnescapeCEscapeString(
                   "\\x" + std::string(30, 'f') + "41z", &out, &errors));
  EXPECT_EQ("Az", out);
  ASSERT_EQ(1u, errors.size());
  EXPECT_EQ("Value of \\x" + std::string(30, 'f') + "41 exceeds 8 bits",
            errors[0]);
  // Checked without the number that follows, unlike the table cases.
  EXPECT_TRUE(capture.Contains(":ERROR:./strings/escaping.cc("));
}

TEST(UnescapeCEscapeStringTest, SeveralProblemsAreAllReported) {
  LogCapture capture;
  // Preloaded to show that messages are added behind what the vector already holds and that the
  // call does not clear it.
  std::vector<std::string> errors = {"earlier"};
  std::string out;
  strings::UnescapeCEscapeString("\\q\\400\\", &out, &errors);
  // \q adds nothing, \400 adds a byte of value 0 and the closing backslash ends the output, which
  // leaves a single NUL byte.
  EXPECT_EQ(S("\0"), out);
  ASSERT_EQ(4u, errors.size());
  EXPECT_EQ("earlier", errors[0]);
  EXPECT_EQ("Unknown escape sequence: \\q", errors[1]);
  EXPECT_EQ("Value of \\400 exceeds 8 bits", errors[2]);
  // This message quotes the source from its start, not just the faulty escape as the other two do.
  EXPECT_EQ("String cannot end with \\: \\q\\400\\", errors[3]);
  // One fewer than errors, whose first element was there before the call.
  EXPECT_EQ(3u, capture.entries().size());
}

TEST(UnescapeCEscapeStringTest, FormsAndAliasing) {
  std::string s = "a\\tb";
  // src and dest are the same string, so the input must not be lost when dest is replaced.
  EXPECT_EQ(3, strings::UnescapeCEscapeString(s, &s));
  EXPECT_EQ("a\tb", s);
  EXPECT_EQ("x\n", strings::UnescapeCEscapeString("x\\n"));
  // The source ends at its first NUL byte.
  EXPECT_EQ("ab", strings::UnescapeCEscapeString(S("ab\0\\n")));

  char buffer[] = "x\\ty\\u00e9";
  // The five bytes are 'x', TAB, 'y' and the two UTF-8 bytes of U+00E9.
  EXPECT_EQ(5, strings::UnescapeCEscapeSequences(buffer, buffer));
  // Reading the buffer as a C string relies on the terminating NUL this form writes; the strict
  // buffer form gives a length instead.
  EXPECT_EQ("x\ty\xc3\xa9", std::string(buffer));
  char dest[16];
  // A null errors vector is accepted; problems would then go to the log alone.
  EXPECT_EQ(2, strings::UnescapeCEscapeSequences("\\x41z", dest, nullptr));
  EXPECT_EQ("Az", std::string(dest));
}

TEST(UnescapeCEscapeStringTest, NullDestLogsItsCheck) {
  LogCapture capture;
  // The failed check is logged at FATAL but the call still returns, so the caller sees 0 and the
  // process runs on.
  EXPECT_EQ(0, strings::UnescapeCEscapeString("abc", nullptr));
  ASSERT_EQ(1u, capture.entries().size());
  EXPECT_TRUE(capture.Contains(
      ":FATAL:./strings/escaping.cc(227)] Check failed: dest. \r\n"))
      << capture.AllText();
}

// ---------------------------------------------------------------------------
// Backslash escaping

TEST(BackslashTest, EscapeUnescapeAndFind) {
  // The backslash belongs in the set if the escaping is to be reversible. With '.' alone, the text
  // \. would be escaped to \\. and unescaping would keep the pair of backslashes, since a
  // backslash before a byte outside the set stays.
  const strings::CharSet set(".\\");
  // The leading '>' shows that these functions append to dest and do not replace it.
  std::string dest = ">";
  strings::BackslashEscape("a.b\\c", set, &dest);
  EXPECT_EQ(">a\\.b\\\\c", dest);

  struct UnescapeCase {
    const char* in;
    const char* out;
  } unescapes[] = {
      {"a\\.b", "a.b"},   {"a\\\\b", "a\\b"},
      {"a\\xb", "a\\xb"},  // not in the set: kept with its byte
      {"a\\", "a\\"},      // at the end: kept
      {"\\\\\\.", "\\."},
  };
  for (const UnescapeCase& c : unescapes) {
    std::string out = ">";
    strings::BackslashUnescape(c.in, set, &out);
    EXPECT_EQ(std::string(">") + c.out, out) << c.in;
  }

  // In a\.b.c the dot at 2 is escaped, so the one at 4 is found. In \\. the first backslash uses
  // up the second, which leaves the dot at 2 unescaped.
  struct FindCase {
    const char* in;
    const char* set;
    int pos;
  } finds[] = {
      {"a\\.b.c", ".", 4},  {"\\\\.", ".", 2},  // the backslashes pair up
      {"\\.\\.", ".", -1},  {"abc", "x", -1},  {"", "x", -1},
      {"a\\\\b", "\\", -1}, {"a\\", "\\", 1},  // a lone backslash at the end
                                               // escapes nothing
  };
  for (const FindCase& c : finds) {
    EXPECT_EQ(c.pos,
              strings::BackslashUnescapedFind(c.in, strings::CharSet(c.set)))
        << c.in;
  }
}

// ---------------------------------------------------------------------------
// Quoted-printable, CSV, shell, line endings, file names

TEST(QuotedPrintableTest, Cases) {
  // qp and q are the results of the two decoders and differ just where the source holds '_'. In
  // a_b=5F the Q form turns the literal '_' into a space but keeps the one decoded from =5F, so
  // the replacement must look at source bytes and not at decoded output.
  struct Case {
    std::string in;
    int szdest;
    std::string qp, q;
  } cases[] = {
      {"a=3Db=3d", 64, "a=b=", "a=b="},
      {"soft=\nbreak", 64, "softbreak", "softbreak"},
      {"soft=\r\nbreak", 64, "softbreak", "softbreak"},
      {"x=zz", 64, "xzz", "xzz"},
      {"x=\ry", 64, "x\ry", "x\ry"},
      {"x=", 64, "x", "x"},
      {"x=4", 64, "x4", "x4"},
      {"a_b=5F", 64, "a_b_", "a b_"},
      {S("a\0b"), 64, "a", "a"},
      {"abcdef", 3, "abc", "abc"},
      {"abc", 0, "", ""},
  };
  for (const Case& c : cases) {
    char dest[64];
    // szdest may be smaller than the real buffer. A full destination is not reported as an error:
    // abcdef with room for 3 simply returns 3.
    int n = strings::QuotedPrintableUnescape(c.in.data(), c.in.size(), dest,
                                             c.szdest);
    EXPECT_EQ(c.qp, std::string(dest, n)) << Show(c.in);
    n = strings::QEncodingUnescape(c.in.data(), c.in.size(), dest, c.szdest);
    EXPECT_EQ(c.q, std::string(dest, n)) << Show(c.in);
  }
}

TEST(EscapeStrForCSVTest, Cases) {
  char dest[16];
  // The output is four characters and a NUL, so 5 is the smallest size that works; the same call
  // with 4 fails below.
  EXPECT_EQ(4, strings::EscapeStrForCSV("a\"b", dest, 5));
  EXPECT_STREQ("a\"\"b", dest);
  EXPECT_EQ(-1, strings::EscapeStrForCSV("a\"b", dest, 4));
  // One quote becomes two, which with the NUL needs 3 bytes.
  EXPECT_EQ(-1, strings::EscapeStrForCSV("\"", dest, 2));
  // Even empty text needs one byte for its NUL, so a size of 0 fails on the next line but one.
  EXPECT_EQ(0, strings::EscapeStrForCSV("", dest, 1));
  EXPECT_EQ(-1, strings::EscapeStrForCSV("", dest, 0));
  EXPECT_EQ(6, strings::EscapeStrForCSV("\"\"\"", dest, 16));
  EXPECT_STREQ("\"\"\"\"\"\"", dest);
}

TEST(ShellEscapeTest, Cases) {
  // Single quotes are enough for '$' and spaces because the shell expands nothing inside them.
  // They can't hold a single quote, though, so text such as it's goes into double quotes, where
  // '$', '`', '"' and '\\' keep their meaning and need a backslash.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "''"},
      {"abc-_.=/:,@09XYZ", "abc-_.=/:,@09XYZ"},
      {"a b", "'a b'"},
      {"$HOME", "'$HOME'"},
      {"it's", "\"it's\""},
      {"it's $x \"q\" `c` \\", "\"it's \\$x \\\"q\\\" \\`c\\` \\\\\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.out, strings::ShellEscape(c.in));
}

// The obvious definition, for the eight-byte path.
std::string CleanLineEndingsReference(const std::string& s, bool end_line) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\r') {
      out.push_back('\n');
      // Steps over the LF of a CR LF pair so that the pair gives one line end. A CR followed by
      // another CR is not a pair and gives its own.
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else {
      out.push_back(s[i]);
    }
  }
  // Testing for empty first matters twice: back() on an empty string is undefined, and empty text
  // must stay empty.
  if (end_line && !out.empty() && out.back() != '\n') out.push_back('\n');
  return out;
}

TEST(CleanStringLineEndingsTest, Cases) {
  // In \r\r\n\n the first CR stands alone, the second pairs with the LF after it and the last LF
  // is kept, so four bytes become three line ends.
  struct Case {
    std::string in;
    bool end_line;
    std::string out;
  } cases[] = {
      {"a\r\nb\rc\n", false, "a\nb\nc\n"},
      {"\r\r\n\n", false, "\n\n\n"},
      {"abc", true, "abc\n"},
      {"abc", false, "abc"},
      {"", true, ""},
      {"a\r", true, "a\n"},
      {"0123456789abcdef\r\n0123456\r", false, "0123456789abcdef\n0123456\n"},
  };
  for (const Case& c : cases) {
    std::string s = c.in;
    strings::CleanStringLineEndings(&s, c.end_line);
    EXPECT_EQ(c.out, s) << Show(c.in);
    std::string dst = "old";
    strings::CleanStringLineEndings(c.in, &dst, c.end_line);
    EXPECT_EQ(c.out, dst);
  }
  // Texts of line ends and bytes around 0x0E at every offset.
  const char alphabet[] = {'a', '\r', '\n', '\x0d', '\x0e', '\x0f', '\0'};
  for (uint32_t seed = 1; seed <= 300; ++seed) {
    // Lengths from 0 to 39 cover texts shorter than eight bytes, several blocks of eight, and the
    // leftovers after them.
    std::string s = PseudoRandomBytes(seed % 40, seed);
    // The cast comes before the remainder because plain char may be signed, and a negative byte
    // would give a negative index. 7 is the number of entries in alphabet and must change along
    // with it.
    for (char& ch : s) ch = alphabet[static_cast<unsigned char>(ch) % 7];
    std::string got = s;
    strings::CleanStringLineEndings(&got, seed % 2 == 0);
    // Compares with the simple byte-by-byte version above; s is left as it was so that a failure
    // can show the input.
    ASSERT_EQ(CleanLineEndingsReference(s, seed % 2 == 0), got) << Show(s);
  }
  std::string alias = "x\r\ny";
  // Source and destination are one string, so the text must not be cleared before it has been
  // read.
  strings::CleanStringLineEndings(alias, &alias, true);
  EXPECT_EQ("x\ny\n", alias);
}

TEST(FileNameEscapeTest, Cases) {
  std::string dst = ">";
  strings::EscapeFileName("a/b c%~.T-_9", &dst);
  // '/' takes over '~', so a real '~' has to be written as %7e; otherwise the two would unescape
  // to the same byte.
  EXPECT_EQ(">a~b%20c%25%7e.T-_9", dst);
  std::string back = ">";
  strings::UnescapeFileName("a~b%20c%25%7e.T-_9", &back);
  EXPECT_EQ(">a/b c%~.T-_9", back);

  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  std::string escaped, unescaped;
  strings::EscapeFileName(all, &escaped);
  strings::UnescapeFileName(escaped, &unescaped);
  // Holds for all 256 byte values, so no two of them share an escaped form.
  EXPECT_EQ(all, unescaped);

  // %4 and a final % have fewer than two bytes after them and are copied as they stand. %zz has
  // enough, and as non-digits count as 0 it decodes to a NUL byte, not to an error.
  struct Case {
    const char* in;
    std::string out;
  } cases[] = {{"%4", "%4"}, {"%", "%"}, {"%zz", S("\0")}, {"%41%", "A%"}};
  for (const Case& c : cases) {
    std::string out;
    strings::UnescapeFileName(c.in, &out);
    EXPECT_EQ(c.out, out) << c.in;
  }
}

// ---------------------------------------------------------------------------
// Hexadecimal and binary digits

TEST(HexTest, Forms) {
  EXPECT_EQ("01abff00", strings::b2a_hex(S("\x01\xab\xff\0")));
  EXPECT_EQ("01ab", strings::b2a_hex("\x01\xab\xff", 2));
  // Exactly two digits for each of two bytes; this form writes no NUL, so the buffer needs no
  // fifth byte.
  char to[4];
  strings::b2a_hex(reinterpret_cast<const unsigned char*>("\x7f\x80"), to, 2);
  EXPECT_EQ("7f80", std::string(to, 4));
  std::string s = "old";
  strings::b2a_hex(reinterpret_cast<const unsigned char*>("\x10"), &s, 1);
  EXPECT_EQ("10", s);

  EXPECT_EQ("\x01\xab\xcd", strings::a2b_hex("01ABcd"));
  EXPECT_EQ("\xab", strings::a2b_hex("abc"));          // half, rounded down
  // The pairs are 0g and xA: the non-digits count as 0, which gives 0x00 and 0x0a.
  EXPECT_EQ(S("\x00\x0a"), strings::a2b_hex("0gxA"));  // non-digits count 0
  // The count is in decoded bytes, so 2 reads four digits.
  strings::a2b_hex("4142", &s, 2);
  EXPECT_EQ("AB", s);
  char bytes[2];
  strings::a2b_hex("ff00", bytes, 2);
  EXPECT_EQ(S("\xff\0"), std::string(bytes, 2));

  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(all, strings::a2b_hex(strings::b2a_hex(all)));
}

TEST(HexTest, ByteStringAscii) {
  std::string out = "old";
  strings::ByteStringToAscii("\x01\x02\x03", 2, &out);
  EXPECT_EQ("0102", out);
  // The limit of 10 is larger than the input, so the size of the input decides and two bytes are
  // written.
  strings::ByteStringToAscii("\x01\xfe", 10, &out);
  EXPECT_EQ("01fe", out);
  {
    LogCapture capture;
    strings::ByteStringToAscii("\x01", -1, &out);
    // After the failed check the call carries on and leaves an empty string, not the text of the
    // call before.
    EXPECT_EQ("", out);
    EXPECT_TRUE(
        capture.Contains(":FATAL:./strings/escaping.cc(1888)] Check failed: "
                         "bytes_to_read >= 0. "))
        << capture.AllText();
  }

  // bytes is expected on failure too, because the output is cleared at the start and then filled
  // pair by pair. For 01zz02 the pair 01 is stored, zz stops the work and 02 is not reached.
  struct Case {
    const char* in;
    bool ok;
    std::string bytes;
  } cases[] = {
      {"", true, ""},
      {"01Ab", true, "\x01\xab"},
      {"abc", false, ""},         // odd length: nothing decoded
      {"01zz02", false, "\x01"},  // the pairs before the bad one stay
      {"0g", false, ""},
  };
  for (const Case& c : cases) {
    std::string bytes = "old";
    EXPECT_EQ(c.ok, strings::ByteStringFromAscii(c.in, &bytes)) << c.in;
    EXPECT_EQ(c.bytes, bytes) << c.in;
  }
}

TEST(BinTest, Forms) {
  EXPECT_EQ("0000000110000000", strings::b2a_bin("\x01\x80", true));
  EXPECT_EQ("1000000000000001", strings::b2a_bin("\x01\x80", false));
  EXPECT_EQ("\x01\x80", strings::a2b_bin("0000000110000000", true));
  // A short group fills from the end its bit order starts at: a single '1' is the top bit, 0x80,
  // here and the bottom bit, 0x01, in the next check.
  EXPECT_EQ("\x80", strings::a2b_bin("1", true));
  EXPECT_EQ("\x01", strings::a2b_bin("1", false));
  EXPECT_EQ("\x80", strings::a2b_bin("x0000000", true));  // any non-'0' is 1
  // Nine characters form two groups. The first reads 1, 1 and stops at the NUL, giving 0xc0, and
  // the other five characters of that group are skipped; the ninth starts the second group and
  // gives 0x80. The literal is split because \0 followed directly by digits would be read as a
  // longer octal escape.
  EXPECT_EQ("\xc0\x80", strings::a2b_bin(S("11\0"
                                           "11111"
                                           "1"),
                                         true));
  EXPECT_EQ("", strings::a2b_bin("", true));
  const std::string bytes = PseudoRandomBytes(37, 5);
  EXPECT_EQ(bytes, strings::a2b_bin(strings::b2a_bin(bytes, true), true));
  EXPECT_EQ(bytes, strings::a2b_bin(strings::b2a_bin(bytes, false), false));
}

// ---------------------------------------------------------------------------
// Base64 and Base32

// Encodings of the first n bytes of kCodecBytes by Python's base64 module.
const char kCodecBytes[] = "\xc9\x22\x7b\xd4\x2d\x86\xdf\x38\x91\xea\x43\x9c";
// n is how many leading bytes of kCodecBytes are encoded; the rest are the expected texts.
struct CodecCase {
  int n;
  const char* base64;
  const char* web_safe_unpadded;
  const char* base32;
  const char* base32_hex;
};
// Lengths 1 to 5 reach each possible tail of a 5-byte Base32 group, and with it each tail of a
// 3-byte Base64 group. For the single byte 0xc9, 11001001, Base64 takes 110010 and 010000, digits
// 50 and 16, "yQ"; Base32 takes 11001 and 00100, digits 25 and 4, "ZE", or "P4" in the hex
// alphabet.
const CodecCase kCodecCases[] = {
    {0, "", "", "", ""},
    {1, "yQ==", "yQ", "ZE======", "P4======"},
    {2, "ySI=", "ySI", "ZERA====", "P4H0===="},
    {3, "ySJ7", "ySJ7", "ZERHW===", "P4H7M==="},
    {4, "ySJ71A==", "ySJ71A", "ZERHXVA=", "P4H7NL0="},
    {5, "ySJ71C0=", "ySJ71C0", "ZERHXVBN", "P4H7NL1D"},
    {6, "ySJ71C2G", "ySJ71C2G", "ZERHXVBNQY======", "P4H7NL1DGO======"},
    {7, "ySJ71C2G3w==", "ySJ71C2G3w", "ZERHXVBNQ3PQ====", "P4H7NL1DGRFG===="},
    {11, "ySJ71C2G3ziR6kM=", "ySJ71C2G3ziR6kM",
     "ZERHXVBNQ3PTREPKIM======", "P4H7NL1DGRFJH4FA8C======"},
    {12, "ySJ71C2G3ziR6kOc", "ySJ71C2G3ziR6kOc",
     "ZERHXVBNQ3PTREPKIOOA====", "P4H7NL1DGRFJH4FA8EE0===="},
};

TEST(Base64Test, LengthOfEncoding) {
  // Unpadded, 4 bytes need one whole group and two more digits, 6 in all. 1610612733 is 3 *
  // 536870911, which gives 4 * 536870911 = 2147483644, just within an int, so multiplying the
  // input length by 4 first would overflow on the way.
  struct Case {
    int len;
    bool pad;
    int out;
  } cases[] = {{0, true, 0},        {1, true, 4},
               {1, false, 2},       {2, false, 3},
               {2, true, 4},        {3, false, 4},
               {4, false, 6},       {-1, true, -1},
               {INT_MAX, true, -1}, {1610612733, false, 2147483644}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.out, strings::CalculateBase64EscapedLen(c.len, c.pad))
        << c.len << " " << c.pad;
  }
  EXPECT_EQ(8, strings::CalculateBase64EscapedLen(4));
}

TEST(Base64Test, EncodingsMatchReference) {
  for (const CodecCase& c : kCodecCases) {
    const std::string in(kCodecBytes, c.n);
    const unsigned char* src =
        reinterpret_cast<const unsigned char*>(in.data());
    std::string out = "old";
    strings::Base64Escape(in, &out);
    EXPECT_EQ(c.base64, out) << c.n;
    strings::WebSafeBase64Escape(in, &out);
    EXPECT_EQ(c.web_safe_unpadded, out) << c.n;
    strings::Base64Escape(src, c.n, &out, false);
    EXPECT_EQ(c.web_safe_unpadded, out) << c.n;  // no '+' or '/' here

    char dest[32];
    const int len = strlen(c.base64);
    // An exact fit must succeed, as no NUL is added.
    EXPECT_EQ(len, strings::Base64Escape(src, c.n, dest, len));
    EXPECT_EQ(c.base64, std::string(dest, len));
    // For the empty input len is 0 and len - 1 would pass a negative size.
    if (len > 0) {
      EXPECT_EQ(0, strings::Base64Escape(src, c.n, dest, len - 1));
    }

    std::string decoded;
    EXPECT_TRUE(strings::Base64Unescape(c.base64, len, &decoded));
    EXPECT_EQ(in, decoded) << c.n;
    EXPECT_TRUE(strings::WebSafeBase64Unescape(
        c.web_safe_unpadded, strlen(c.web_safe_unpadded), &decoded));
    EXPECT_EQ(in, decoded) << c.n;
  }
  std::string out;
  strings::Base64Escape(S("\0\0\0"), &out);
  EXPECT_EQ("AAAA", out);
  strings::Base64Escape("\xfb\xff\xbf", &out);
  // The bits of fb ff bf regroup as 62, 63, 62, 63, which uses both digits in which the two
  // alphabets differ.
  EXPECT_EQ("+/+/", out);
  strings::WebSafeBase64Escape("\xfb\xff\xbf\xfb", &out);
  // The fourth byte, fb, leaves 111110 and 110000, digits 62 and 48, so "-w" follows the first
  // group.
  EXPECT_EQ("-_-_-w", out);
  strings::WebSafeBase64EscapeWithPadding("\xfb\xff\xbf\xfb", &out);
  EXPECT_EQ("-_-_-w==", out);
  strings::WebSafeBase64Escape(reinterpret_cast<const unsigned char*>("\xfb"),
                               1, &out, true);
  EXPECT_EQ("-w==", out);
  char dest[8];
  EXPECT_EQ(2, strings::WebSafeBase64Escape(
                   reinterpret_cast<const unsigned char*>("\xfb"), 1, dest, 8,
                   false));
  EXPECT_EQ("-w", std::string(dest, 2));
}

TEST(Base64Test, RoundTripsWithAndWithoutPaddingAndSpace) {
  for (int n = 0; n <= 100; ++n) {
    const std::string in = PseudoRandomBytes(n, n + 1);
    for (bool pad : {true, false}) {
      std::string encoded;
      strings::Base64Escape(reinterpret_cast<const unsigned char*>(in.data()),
                            n, &encoded, pad);
      std::string spaced;
      for (size_t i = 0; i < encoded.size(); ++i) {
        spaced.push_back(encoded[i]);
        // Adds one white-space byte after every fifth digit, picked from the six by position.
        // Because 5 and 4 share no factor, the spaces fall at different places within the groups
        // of four, and they can land among the '=' signs as well.
        if (i % 5 == 4) spaced.append(" \t\n\v\f\r" + i % 6, 1);
      }
      for (const std::string& text : {encoded, spaced}) {
        std::string out;
        ASSERT_TRUE(strings::Base64Unescape(text.data(), text.size(), &out))
            << text;
        EXPECT_EQ(in, out);
      }
      std::string web;
      strings::WebSafeBase64Escape(
          reinterpret_cast<const unsigned char*>(in.data()), n, &web, pad);
      std::string out;
      ASSERT_TRUE(strings::WebSafeBase64Unescape(web.data(), web.size(), &out));
      EXPECT_EQ(in, out);
    }
  }
}

TEST(Base64Test, BadInputFails) {
  const char* bad[] = {
      "Z",         // a lone digit
      "Zm9vY",     // a lone digit after whole groups
      "Zg=",       // padding that does not complete the group
      "Zg===",     // too much padding
      "Zm9v=",     // padding after a whole group
      "Zg==x",     // a digit after the padding
      "Zg==Zg==",  // a second group after the padding
      "Zm9v!",     // a byte outside the alphabet
      "Zm-v",      // web-safe digit in the standard alphabet
  };
  for (const char* text : bad) {
    std::string out = "old";
    EXPECT_FALSE(strings::Base64Unescape(text, strlen(text), &out)) << text;
    // On failure the Base64 string form clears its destination, whereas CUnescape leaves the old
    // text in place.
    EXPECT_EQ("", out);
    char dest[16];
    // 16 bytes are more than any of these texts could decode to, so -1 here comes from the input
    // and not from the size.
    EXPECT_EQ(-1, strings::Base64Unescape(text, strlen(text), dest, 16))
        << text;
  }
  std::string out;
  EXPECT_FALSE(strings::WebSafeBase64Unescape("+/+/", 4, &out));
  EXPECT_TRUE(strings::WebSafeBase64Unescape("-_-_", 4, &out));
  EXPECT_EQ("\xfb\xff\xbf", out);
  // White space is skipped before the digits, between the '=' signs and at the end; what remains
  // is Zg==, the single byte 'f'.
  EXPECT_TRUE(strings::Base64Unescape(" Zg = = \n", 9, &out));
  EXPECT_EQ("f", out);
  // A negative length is refused; it does not mean "up to the NUL".
  EXPECT_FALSE(strings::Base64Unescape("Zm9v", -1, &out));

  // A destination that is too small.
  char dest[4];
  // Eight digits hold 6 bytes and 4 fit, so the whole call fails; a caller must not count on a
  // partial result.
  EXPECT_EQ(-1, strings::Base64Unescape("Zm9vYmFy", 8, dest, 4));
  EXPECT_EQ(3, strings::Base64Unescape("Zm9v", 4, dest, 3));
  EXPECT_EQ(-1, strings::Base64Unescape("Zm9v", 4, dest, 2));
}

TEST(Base32Test, LengthOfEncoding) {
  // 536870911 is 2^29 - 1, the largest length whose bit count still fits 32 bits. It needs
  // 107374183 groups of five, the last one partly filled, and 8 * 107374183 = 858993464.
  struct Case {
    unsigned len, out;
  } cases[] = {{0, 0},
               {1, 8},
               {5, 8},
               {6, 16},
               {10, 16},
               {536870911u, 858993464u},
               {0xFFFFFFFFu, 0xFFFFFFF8u}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.out, strings::CalculateBase32EscapedLen(c.len)) << c.len;
  }
}

TEST(Base32Test, EncodingsMatchReference) {
  for (const CodecCase& c : kCodecCases) {
    const std::string in(kCodecBytes, c.n);
    std::string out = "old";
    EXPECT_TRUE(strings::Base32Escape(in, &out));
    EXPECT_EQ(c.base32, out) << c.n;
    EXPECT_TRUE(strings::Base32HexEscape(in, &out));
    EXPECT_EQ(c.base32_hex, out) << c.n;

    const unsigned char* src =
        reinterpret_cast<const unsigned char*>(in.data());
    char dest[32];
    const unsigned len = strlen(c.base32);
    EXPECT_EQ(static_cast<int>(len),
              strings::Base32Escape(src, c.n, dest, len));
    EXPECT_EQ(c.base32, std::string(dest, len));
    // len is unsigned, so for the empty input len - 1 would wrap round to a huge size.
    if (len > 0) {
      EXPECT_EQ(0, strings::Base32Escape(src, c.n, dest, len - 1));
    }
    EXPECT_EQ(static_cast<int>(len),
              strings::Base32HexEscape(src, c.n, dest, len));
    EXPECT_EQ(c.base32_hex, std::string(dest, len));

    std::string decoded;
    EXPECT_TRUE(strings::Base32Unescape(c.base32, len, &decoded)) << c.n;
    EXPECT_EQ(in, decoded) << c.n;
  }
  std::string out;
  // 0x66 is 01100110: the digits are 01100, 12 or 'M', and 11000, 24 or 'Y', and six '=' complete
  // the group.
  EXPECT_TRUE(strings::Base32Escape("\x66", &out));
  EXPECT_EQ("MY======", out);
  EXPECT_TRUE(strings::Base32Unescape("my======", 8, &out));
  EXPECT_EQ("\x66", out);
}

TEST(Base32Test, RfcVectorsAndShortGroups) {
  struct Case {
    const char* bytes;
    const char* encoded;
    const char* unpadded;
  } cases[] = {
      {"f", "MY======", "MY"},
      {"fo", "MZXQ====", "MZXQ"},
      {"foo", "MZXW6===", "MZXW6"},
      {"foob", "MZXW6YQ=", "MZXW6YQ"},
      {"fooba", "MZXW6YTB", "MZXW6YTB"},
      {"foobar", "MZXW6YTBOI======", "MZXW6YTBOI"},
  };
  for (const Case& c : cases) {
    std::string out;
    ASSERT_TRUE(strings::Base32Unescape(c.encoded, strlen(c.encoded), &out));
    EXPECT_EQ(c.bytes, out);
    // The missing '=' signs are implied, so the same bytes must come out as from the padded text.
    ASSERT_TRUE(strings::Base32Unescape(c.unpadded, strlen(c.unpadded), &out))
        << c.unpadded;
    EXPECT_EQ(c.bytes, out);
  }
  for (int n = 0; n <= 40; ++n) {
    const std::string in = PseudoRandomBytes(n, 77 + n);
    std::string encoded, out;
    ASSERT_TRUE(strings::Base32Escape(in, &encoded));
    ASSERT_TRUE(strings::Base32Unescape(encoded.data(), encoded.size(), &out));
    EXPECT_EQ(in, out);
  }
}

TEST(Base32Test, FormerFaultPaddingAtImpossiblePositionsFails) {
  // A first '=' at position 1, 3 or 6 of a group leaves a partial byte;
  // such input used to decode to garbage bytes reported as success.
  const char* bad[] = {
      "M=======", "MZX=====", "MZXW6Y==",         "M",
      "MZX",      "MZXW6Y",   "MZXW6YTBM=======", "MZXW6YTBMZX",
  };
  // A digit carries 5 bits, so 1, 2, 3 and 4 bytes need 2, 4, 5 and 7 digits. With 1, 3 or 6
  // digits the last one adds no whole byte: 6 digits are 30 bits, still just 3 bytes. Such a group
  // can't come from the encoder and is refused, with or without written padding.
  for (const char* text : bad) {
    std::string out = "old";
    EXPECT_FALSE(strings::Base32Unescape(text, strlen(text), &out)) << text;
    EXPECT_EQ("", out);
    char dest[16];
    EXPECT_EQ(-1, strings::Base32Unescape(text, strlen(text), dest, 16))
        << text;
  }
}

TEST(Base32Test, FormerFaultDigitsAfterPaddingFail) {
  // A digit after the first '=' of its group used to be dropped unread, the
  // group decoding to fewer bytes (or none) and reported as success.
  const char* bad[] = {
      "MY=A====",         "MZXQ=A==", "MZXW6=TB",
      "=YJ=QW",           "MZ==X",    "========MZXW6=TB",
      "MY======MZXW6YTBMY=Q",
  };
  for (const char* text : bad) {
    std::string out = "old";
    EXPECT_FALSE(strings::Base32Unescape(text, strlen(text), &out)) << text;
    EXPECT_EQ("", out);
    char dest[16];
    EXPECT_EQ(-1, strings::Base32Unescape(text, strlen(text), dest, 16))
        << text;
  }
  // Padding that only completes its group still decodes, also in the middle.
  struct Case {
    const char* text;
    const char* bytes;
  } good[] = {{"MY======", "f"},
              {"MY", "f"},
              {"MY======MZXW6===", "ffoo"},
              {"========", ""},
              {"mzxw6ytb========", "fooba"}};
  for (const Case& c : good) {
    std::string out;
    EXPECT_TRUE(strings::Base32Unescape(c.text, strlen(c.text), &out))
        << c.text;
    EXPECT_EQ(c.bytes, out) << c.text;
  }
}

TEST(Base32Test, BadInputFails) {
  std::string out;
  EXPECT_FALSE(strings::Base32Unescape("MY1=====", 8, &out));  // '1'
  // The first group is complete, so '!' opens a second one, and the error there discards the byte
  // already decoded.
  EXPECT_FALSE(strings::Base32Unescape("MY======!", 9, &out));
  EXPECT_FALSE(strings::Base32Unescape("MY", -1, &out));
  EXPECT_TRUE(strings::Base32Unescape("", 0, &out));
  EXPECT_EQ("", out);
  char dest[4];
  EXPECT_EQ(-1, strings::Base32Unescape("MZXW6YTB", 8, dest, 4));
  // Seven digits carry 35 bits, which is 4 whole bytes and fills dest exactly.
  EXPECT_EQ(4, strings::Base32Unescape("MZXW6YQ=", 8, dest, 4));
  // 0 is the answer for empty input and also for a destination that is too small, so the return
  // value alone does not tell the two apart.
  EXPECT_EQ(0, strings::Base32Escape(reinterpret_cast<const unsigned char*>(""),
                                     0, dest, 4));
}

TEST(Base32Test, DigitHelpers) {
  // Room for ten digits and no NUL, so the checks below give explicit lengths.
  char out[10];
  strings::EightBase32DigitsToTenHexDigits("MZXW6YTB", out);
  EXPECT_EQ("666f6f6261", std::string(out, 10));
  char digits[8];
  strings::TenHexDigitsToEightBase32Digits("666F6F6261", digits);
  EXPECT_EQ("MZXW6YTB", std::string(digits, 8));
  unsigned char bytes[5];
  // '7' is the last digit, value 31, so eight of them are 40 one-bits, or five bytes of 0xff.
  strings::EightBase32DigitsToFiveBytes("77777777", bytes);
  EXPECT_EQ(std::string(5, '\xff'),
            std::string(reinterpret_cast<char*>(bytes), 5));
  strings::FiveBytesToEightBase32Digits(
      reinterpret_cast<const unsigned char*>("fooba"), digits);
  EXPECT_EQ("MZXW6YTB", std::string(digits, 8));
  strings::GeneralFiveBytesToEightBase32Digits(
      reinterpret_cast<const unsigned char*>("fooba"), digits,
      "0123456789ABCDEFGHIJKLMNOPQRSTUV");
  // The digit values are those of MZXW6YTB, looked up in the other alphabet: 'M' is 12 and becomes
  // 'C', 'Z' is 25 and becomes 'P'.
  EXPECT_EQ("CPNMUOJ1", std::string(digits, 8));

  std::string valid;
  // An int counter reaches 256 and ends the loop; an 8-bit one would wrap round before that.
  for (int c = 0; c < 256; ++c) {
    if (strings::ValidBase32Byte(static_cast<char>(c))) valid.push_back(c);
  }
  // The bytes come out in ascending order, which puts '=' between the digits and the letters.
  // Lower-case letters are not among them, although Base32Unescape accepts them.
  EXPECT_EQ("234567=ABCDEFGHIJKLMNOPQRSTUVWXYZ", valid);
}

}  // namespace
