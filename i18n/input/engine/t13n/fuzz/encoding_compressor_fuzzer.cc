// libFuzzer target: EncodingCompressor::Load over arbitrary bytes (a heap
// copy of exactly their size); the bytes after the saved form are decoded
// as codes and compressed as text.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/storage/encoding_compressor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<unsigned char> bytes(data, data + size);
  i18n_input::engine::t13n::EncodingCompressor c;
  const unsigned used = c.Load(bytes.data(), static_cast<unsigned>(size));
  if (used > size) __builtin_trap();
  const std::basic_string<unsigned char> rest(data + used, data + size);
  std::string text;
  c.Decompress(rest, &text);
  std::basic_string<unsigned char> codes;
  c.CompressUpdate(std::string(rest.begin(), rest.end()), &codes);
  std::string saved;
  c.Save(&saved);
  return 0;
}
