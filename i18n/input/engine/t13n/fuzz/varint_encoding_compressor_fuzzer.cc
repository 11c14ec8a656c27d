// libFuzzer target: VarintEncodingCompressor::Load over arbitrary bytes (a
// heap copy of exactly their size); the bytes after the table are decoded
// as a code and, split at the middle, compressed as a word.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  i18n_input::engine::t13n::VarintEncodingCompressor c;
  const unsigned int used =
      c.Load(bytes.data(), static_cast<unsigned int>(size));
  if (used > size) __builtin_trap();
  const std::string rest(reinterpret_cast<const char*>(data) + used,
                         size - used);
  std::string out, back;
  if (c.Decompress(rest, &out) && c.Compress(out, &back)) {
    std::string again;
    if (!c.Decompress(back, &again) || again != out) __builtin_trap();
  }
  c.Compress(rest, &out);
  std::string table;
  c.Save(&table);
  return 0;
}
