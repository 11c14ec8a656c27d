// Text line readers and the UTF-8 normaliser.

#include "i18n/input/engine/lib/internal/buffer_line_reader.h"

#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>

#include "i18n/utf8/encoding_utils.h"
#include "strings/utf8_codec.h"
#include "util/utf8/internal/unilib.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the 16-bit line-end units assume a little-endian host");

namespace i18n_input {
namespace engine {

namespace {

// U+FFFD in UTF-8, written in place of input that cannot be decoded.
const char kReplacement[] = "\xEF\xBF\xBD";

// A count of bytes as an int for the Unicode library, capped so it never
// turns negative; callers loop over longer inputs.
int ClampToInt(size_t n) {
  return static_cast<int>(std::min<size_t>(n, INT_MAX));
}

// Four bytes hold the longest UTF-8 sequence. The buffer gets no terminator, so the append relies
// on the returned length.
void AppendCodePoint(int c, std::string* out) {
  char buf[4];
  const int n = EncodingUtils::EncodeAsUTF8Char(c, buf);
  out->append(buf, n);
}

// UTF-16 code units in the given byte order to UTF-8, without normalising.
std::string Utf16ToUtf8(const unsigned char* data, size_t length,
                        bool big_endian) {
  std::string out;
  // A 2-byte unit becomes at most 3 bytes of UTF-8 and a surrogate pair 4 bytes from 4, so one and
  // a half times the input is enough. An odd last byte is dropped by the division below.
  out.reserve(length + length / 2);
  const size_t units = length / 2;
  // Builds the unit from single bytes, so neither the alignment of data nor the byte order of the
  // host matters.
  auto unit = [&](size_t k) -> unsigned {
    const unsigned a = data[2 * k];
    const unsigned b = data[2 * k + 1];
    return big_endian ? (a << 8 | b) : (b << 8 | a);
  };
  for (size_t k = 0; k < units; ++k) {
    const unsigned u = unit(k);
    // A high surrogate counts only together with the low one after it. For example, D83D DE00
    // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and the extra ++k skips the low half.
    if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
      const unsigned low = unit(k + 1);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        AppendCodePoint(
            static_cast<int>(0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00)),
            &out);
        ++k;
        continue;
      }
    }
    // An unpaired surrogate costs one replacement and only its own unit, so D800 0041 gives U+FFFD
    // followed by "A".
    if (u >= 0xD800 && u <= 0xDFFF) {
      out.append(kReplacement);
    } else {
      AppendCodePoint(static_cast<int>(u), &out);
    }
  }
  return out;
}

}  // namespace

// Recognises a byte order mark at the start of the data. The 4-byte marks must be tried first,
// because FF FE 00 00 also begins with the UTF-16LE mark FF FE. Without a mark the answer is
// UNKNOWN_ENCODING, not a guess from the content.
Encoding GetEncoding(const unsigned char* data, int length) {
  if (data == nullptr) return UNKNOWN_ENCODING;
  if (length >= 4) {
    if (data[0] == 0x00 && data[1] == 0x00 && data[2] == 0xFE &&
        data[3] == 0xFF) {
      return UTF32BE;
    }
    if (data[0] == 0xFF && data[1] == 0xFE && data[2] == 0x00 &&
        data[3] == 0x00) {
      return UTF32LE;
    }
  }
  if (length >= 3 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
    return UTF8;
  }
  if (length >= 2) {
    if (data[0] == 0xFE && data[1] == 0xFF) return UTF16BE;
    if (data[0] == 0xFF && data[1] == 0xFE) return UTF16LE;
  }
  return UNKNOWN_ENCODING;
}

int GetBomLength(Encoding encoding) {
  switch (encoding) {
    case UTF8:
      return 3;
    case UTF16BE:
    case UTF16LE:
      return 2;
    case UTF32BE:
    case UTF32LE:
      return 4;
    default:
      return 0;
  }
}

// Rewinds before and after the look, so the caller's next read starts at the first byte, with the
// mark still in front. A file shorter than 4 bytes is judged by the bytes it has.
Encoding GetEncodingFromFile(FILE* file) {
  if (file == nullptr) return UNKNOWN_ENCODING;
  unsigned char head[4];
  fseek(file, 0, SEEK_SET);
  const size_t n = fread(head, 1, sizeof(head), file);
  fseek(file, 0, SEEK_SET);
  return GetEncoding(head, static_cast<int>(n));
}

// Copies the longest valid span at once, then handles the one character that stopped it, and
// repeats. A character that decodes goes through FixUnicodeValue; otherwise one byte is replaced
// by U+FFFD and scanning resumes at the next, so "a", FF, "b" gives "a", U+FFFD, "b". Each round
// that does not end the loop consumes input, so it terminates.
std::string NormalizeUTF8(const unsigned char* data, unsigned length) {
  std::string out;
  if (data == nullptr || length == 0) return out;
  const char* p = reinterpret_cast<const char*>(data);
  size_t left = length;
  out.reserve(left);
  while (left > 0) {
    const int span = UniLib::SpanInterchangeValid(p, ClampToInt(left));
    out.append(p, span);
    p += span;
    left -= span;
    if (left == 0) break;
    if (span == INT_MAX) continue;  // a capped span stopped at its limit
    int rune = 0;
    int consumed = 0;
    // The consumed > 0 test guarantees progress: a decode that took no bytes falls to the branch
    // that skips one.
    if (isvalidcharntorune(p, ClampToInt(left), &rune, &consumed) &&
        consumed > 0) {
      AppendCodePoint(FixUnicodeValue(rune), &out);
      p += consumed;
      left -= consumed;
    } else {
      out.append(kReplacement);
      ++p;
      --left;
    }
  }
  return out;
}

// UTF-16 is first turned into UTF-8 and then normalised, so both kinds of input obey the same
// character rules. Any other encoding value is treated as UTF-8 bytes.
void ConvertToUTF8(const unsigned char* data, unsigned length,
                   Encoding encoding, std::string* out) {
  if (encoding == UTF16BE || encoding == UTF16LE) {
    const std::string utf8 =
        Utf16ToUtf8(data, data == nullptr ? 0 : length, encoding == UTF16BE);
    // The UTF-8 of n units is at most 3n bytes; n <= 2^31, so this may exceed
    // 32 bits only for inputs no buffer here can hold.
    *out = NormalizeUTF8(reinterpret_cast<const unsigned char*>(utf8.data()),
                         static_cast<unsigned>(utf8.size()));
    return;
  }
  *out = NormalizeUTF8(data, length);
}

// ---------------------------------------------------------------------------
// EncodingAwareBufferLineReader

template <typename Unit>
EncodingAwareBufferLineReader<Unit>::EncodingAwareBufferLineReader(
    Encoding encoding, Unit carriage_return, Unit line_feed,
    const unsigned char* begin, const unsigned char* end)
    : encoding_(encoding),
      carriage_return_(carriage_return),
      line_feed_(line_feed),
      end_(begin + (end - begin) / sizeof(Unit) * sizeof(Unit)),
      position_(begin) {}

// Copies the unit out because the buffer may start at an odd address, where reading through an
// unsigned short pointer would be undefined.
template <typename Unit>
Unit EncodingAwareBufferLineReader<Unit>::UnitAt(
    const unsigned char* p) const {
  Unit u;
  memcpy(&u, p, sizeof(u));
  return u;
}

// Lines end at CR, LF or CR LF; the ending is consumed but not returned. "a", CR, LF, LF, "b"
// gives "a", an empty line and "b". Text after the last ending is still a line, but an ending at
// the very end adds no empty one. The constructor trims end_ to whole units, so UnitAt stays
// within the buffer.
template <typename Unit>
bool EncodingAwareBufferLineReader<Unit>::ReadLine(std::string* line) {
  line->clear();
  if (position_ >= end_ || encoding_ == UNKNOWN_ENCODING) return false;
  const unsigned char* stop = position_;
  while (stop < end_) {
    const Unit u = UnitAt(stop);
    if (u == carriage_return_ || u == line_feed_) break;
    stop += sizeof(Unit);
  }
  ConvertToUTF8(position_, static_cast<unsigned>(stop - position_),
                static_cast<Encoding>(encoding_), line);
  position_ = stop;
  if (position_ < end_) {
    const bool was_carriage_return = UnitAt(position_) == carriage_return_;
    position_ += sizeof(Unit);
    // Only LF after CR is joined into one ending; LF followed by CR counts as two.
    if (was_carriage_return && position_ < end_ &&
        UnitAt(position_) == line_feed_) {
      position_ += sizeof(Unit);
    }
  }
  return true;
}

// The member templates are defined in this source file, so other sources can link only against the
// unit types instantiated here.
template class EncodingAwareBufferLineReader<unsigned char>;
template class EncodingAwareBufferLineReader<unsigned short>;

// ---------------------------------------------------------------------------
// BufferLineReader

BufferLineReader::Impl::Impl(EncodingAwareBufferLineReaderBase* reader)
    : reader_(reader) {}

BufferLineReader::Impl::~Impl() { delete reader_; }

BufferLineReader::Impl* BufferLineReader::Impl::Create(
    const unsigned char* data, unsigned length) {
  // Four bytes cover the longest mark, and the cap keeps the cast to int from going negative.
  const int head = static_cast<int>(std::min<unsigned>(length, 4));
  const Encoding encoding = GetEncoding(data, head);
  const unsigned mark = static_cast<unsigned>(GetBomLength(encoding));
  switch (encoding) {
    case UTF8:
    case UTF16BE:
    case UTF16LE:
      // The subtraction cannot wrap, since GetEncoding reports a mark only when the data is long
      // enough to hold it.
      return CreateWithEncoding(encoding, data + mark, length - mark);
    case UNKNOWN_ENCODING:
      // Unmarked text is read as UTF-8 from its first byte; null data also arrives here.
      return CreateWithEncoding(UTF8, data, length);
    default:
      // The UTF-32 marks end here. BufferLineReader keeps the null and reports no lines.
      return nullptr;
  }
}

BufferLineReader::Impl* BufferLineReader::Impl::CreateWithEncoding(
    Encoding encoding, const unsigned char* data, unsigned length) {
  // Stands in for null data, so that the pointer arithmetic on begin and end has a real object to
  // work on.
  static const unsigned char kEmpty[1] = {0};
  if (data == nullptr) {
    data = kEmpty;
    length = 0;
  }
  const unsigned char* end = data + length;
  switch (encoding) {
    case UTF8:
      return new Impl(new EncodingAwareBufferLineReader<unsigned char>(
          encoding, 0x0D, 0x0A, data, end));
    case UTF16BE:
      // Line ends are compared as loaded by the little-endian host: the big-endian bytes 00 0D
      // read back as 0x0D00. Only the text between them is put in order, by ConvertToUTF8.
      return new Impl(new EncodingAwareBufferLineReader<unsigned short>(
          encoding, 0x0D00, 0x0A00, data, end));
    case UTF16LE:
      return new Impl(new EncodingAwareBufferLineReader<unsigned short>(
          encoding, 0x000D, 0x000A, data, end));
    default:
      return nullptr;
  }
}

bool BufferLineReader::Impl::ReadLine(std::string* line) {
  if (reader_ == nullptr) {
    line->clear();
    return false;
  }
  return reader_->ReadLine(line);
}

BufferLineReader::BufferLineReader(const char* data, unsigned length)
    : impl_(Impl::Create(reinterpret_cast<const unsigned char*>(data),
                         data == nullptr ? 0 : length)) {}

BufferLineReader::~BufferLineReader() { delete impl_; }

// Returns false with an empty line both at the end of the text and when the encoding has no
// reader.
bool BufferLineReader::ReadLine(std::string* line) {
  if (impl_ == nullptr) {
    line->clear();
    return false;
  }
  return impl_->ReadLine(line);
}

}  // namespace engine
}  // namespace i18n_input
