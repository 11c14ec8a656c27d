// libFuzzer target over the text line readers and the UTF-8 clean-up: the
// input is a text buffer as a file would hold it (a byte-order mark or
// none). Lines are read with the announced encoding and, without the mark,
// as each UTF-16 byte order; every line must be interchange-valid UTF-8
// without a line end in it. NormalizeUTF8 must give valid text, leave valid
// text as it is, and change nothing the second time.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "i18n/input/engine/lib/internal/buffer_line_reader.h"
#include "i18n/input/engine/lib/internal/encodings.h"
#include "util/utf8/internal/unilib.h"

namespace {

using i18n_input::engine::BufferLineReader;
using i18n_input::engine::ConvertToUTF8;
using i18n_input::engine::GetBomLength;
using i18n_input::engine::GetEncoding;
using i18n_input::engine::NormalizeUTF8;

void CheckClean(const std::string& text) {
  if (!UniLib::IsInterchangeValid(text.data(), static_cast<int>(text.size()))) {
    __builtin_trap();
  }
}

void CheckLine(const std::string& line) {
  CheckClean(line);
  if (line.find_first_of("\r\n") != std::string::npos) __builtin_trap();
}

// Reads every line; a buffer of n bytes has at most n lines.
template <class Reader>
void ReadAll(Reader* reader, size_t size) {
  std::string line = "stale";
  size_t lines = 0;
  while (reader->ReadLine(&line)) {
    CheckLine(line);
    if (++lines > size) __builtin_trap();
  }
  if (!line.empty()) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 1 << 16) return 0;
  const unsigned length = static_cast<unsigned>(size);
  // A heap copy of exactly the input's size: reads past it are reported.
  std::unique_ptr<unsigned char[]> bytes(new unsigned char[size == 0 ? 1 : size]);
  if (size > 0) memcpy(bytes.get(), data, size);

  const Encoding encoding = GetEncoding(bytes.get(), static_cast<int>(size));
  const int mark = GetBomLength(encoding);
  if (mark < 0 || static_cast<size_t>(mark) > size) __builtin_trap();

  {
    BufferLineReader reader(reinterpret_cast<const char*>(bytes.get()), length);
    ReadAll(&reader, size);
  }
  const Encoding kEncodings[] = {UTF8, UTF16BE, UTF16LE};
  for (Encoding e : kEncodings) {
    std::unique_ptr<BufferLineReader::Impl> impl(
        BufferLineReader::Impl::CreateWithEncoding(e, bytes.get(), length));
    if (impl == nullptr) __builtin_trap();
    ReadAll(impl.get(), size);
    std::string converted;
    ConvertToUTF8(bytes.get(), length, e, &converted);
    CheckClean(converted);
  }

  const std::string normal = NormalizeUTF8(bytes.get(), length);
  CheckClean(normal);
  if (UniLib::IsInterchangeValid(reinterpret_cast<const char*>(bytes.get()),
                                 static_cast<int>(size)) &&
      normal != std::string(reinterpret_cast<const char*>(bytes.get()), size)) {
    __builtin_trap();
  }
  const std::string again = NormalizeUTF8(
      reinterpret_cast<const unsigned char*>(normal.data()),
      static_cast<unsigned>(normal.size()));
  if (again != normal) __builtin_trap();
  return 0;
}
