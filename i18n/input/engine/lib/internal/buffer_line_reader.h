// Text line readers: split an in-memory text buffer into lines, with the
// encoding announced by its byte-order mark, and turn arbitrary bytes into
// clean UTF-8.
//
// A line ends at a carriage return, a line feed, or a carriage return
// followed by a line feed; a buffer that ends with a line end gives no extra
// empty line. Text without a mark is read as UTF-8; UTF-16 text (either byte
// order) is converted to UTF-8; UTF-32 text gives no lines. Every line is
// returned as interchange-valid UTF-8 (see NormalizeUTF8).

#ifndef I18N_INPUT_ENGINE_LIB_INTERNAL_BUFFER_LINE_READER_H_
#define I18N_INPUT_ENGINE_LIB_INTERNAL_BUFFER_LINE_READER_H_

#include <stdint.h>
#include <stdio.h>

#include <string>

#include "i18n/input/engine/lib/internal/encodings.h"

namespace i18n_input {
namespace engine {

// The encoding announced by the byte-order mark at the start of the
// `length` bytes at `data`: UTF32BE (00 00 FE FF), UTF32LE (FF FE 00 00),
// UTF8 (EF BB BF), UTF16BE (FE FF), UTF16LE (FF FE), tested in that order;
// UNKNOWN_ENCODING otherwise.
Encoding GetEncoding(const unsigned char* data, int length);

// The length of the mark of `encoding`: 3 for UTF8, 2 for the UTF-16 and 4
// for the UTF-32 encodings, 0 for any other value.
int GetBomLength(Encoding encoding);

// Seeks `file` to its start, reads up to 4 bytes, seeks back to the start
// and returns the encoding of their mark; UNKNOWN_ENCODING for a null file.
Encoding GetEncodingFromFile(FILE* file);

// *out = the `length` bytes at `data` as clean UTF-8. For UTF16BE and
// UTF16LE the bytes are UTF-16 code units in that order (an odd last byte
// is dropped; an unpaired surrogate becomes U+FFFD); for every other value
// they are taken as UTF-8. The result is then normalised as NormalizeUTF8
// does.
void ConvertToUTF8(const unsigned char* data, unsigned length,
                   Encoding encoding, std::string* out);

// The bytes with every interchange-valid span copied as it is; at each
// place where such a span stops, a well-formed character is replaced by the
// displayable value FixUnicodeValue gives it, and any other byte by U+FFFD.
std::string NormalizeUTF8(const unsigned char* data, unsigned length);

// A reader of lines from a buffer it does not own.
class EncodingAwareBufferLineReaderBase {
 public:
  EncodingAwareBufferLineReaderBase() {}
  virtual ~EncodingAwareBufferLineReaderBase() {}
  EncodingAwareBufferLineReaderBase(const EncodingAwareBufferLineReaderBase&) =
      delete;
  EncodingAwareBufferLineReaderBase& operator=(
      const EncodingAwareBufferLineReaderBase&) = delete;

  // Empties *line, then sets it to the next line in UTF-8 and returns true;
  // false at the end of the buffer.
  virtual bool ReadLine(std::string* line) = 0;
};

// Reads lines of code units of type Unit (unsigned char for UTF-8, unsigned
// short for UTF-16), compared whole in the host's byte order. The buffer
// [begin, end) must outlive the reader; a trailing part of a unit is
// ignored.
template <typename Unit>
class EncodingAwareBufferLineReader : public EncodingAwareBufferLineReaderBase {
 public:
  EncodingAwareBufferLineReader(Encoding encoding, Unit carriage_return,
                                Unit line_feed, const unsigned char* begin,
                                const unsigned char* end);
  ~EncodingAwareBufferLineReader() override {}

  bool ReadLine(std::string* line) override;

 private:
  Unit UnitAt(const unsigned char* p) const;

  const int encoding_;
  const Unit carriage_return_;
  const Unit line_feed_;
  const unsigned char* const end_;  // end of the last whole unit
  const unsigned char* position_;   // at a unit boundary, never past end_
};

extern template class EncodingAwareBufferLineReader<unsigned char>;
extern template class EncodingAwareBufferLineReader<unsigned short>;

// Splits a buffer it does not own into lines; the buffer must outlive the
// reader. Not thread-safe.
class BufferLineReader {
 public:
  class Impl;

  // Detects the encoding of the `length` bytes at `data` from their mark.
  BufferLineReader(const char* data, unsigned length);
  ~BufferLineReader();
  BufferLineReader(const BufferLineReader&) = delete;
  BufferLineReader& operator=(const BufferLineReader&) = delete;

  // The next line in UTF-8; false at the end, or from the start when the
  // text's encoding is not readable (UTF-32).
  bool ReadLine(std::string* line);

 private:
  Impl* impl_;  // owned; null when the encoding is not readable
};

class BufferLineReader::Impl {
 public:
  ~Impl();
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;

  // A reader for the text's own mark (skipped), UTF-8 when there is none;
  // null for UTF-32 text. The caller owns the result.
  static Impl* Create(const unsigned char* data, unsigned length);
  // A reader of `length` bytes without a mark in `encoding` (UTF8, UTF16BE
  // or UTF16LE); null for other values. The caller owns the result.
  static Impl* CreateWithEncoding(Encoding encoding, const unsigned char* data,
                                  unsigned length);

  bool ReadLine(std::string* line);

 private:
  explicit Impl(EncodingAwareBufferLineReaderBase* reader);

  EncodingAwareBufferLineReaderBase* reader_;  // owned; null for none
};

}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_LIB_INTERNAL_BUFFER_LINE_READER_H_
