// The one-byte code-point codec.

#include "i18n/input/engine/t13n/internal/storage/encoding_compressor.h"

#include <stdint.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "i18n/utf8/encoding_utils.h"
#include "util/utf8/internal/unilib.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "the saved form is written in the host's byte order");

namespace i18n_input {
namespace engine {
namespace t13n {

void EncodingCompressor::Reset() {
  code_points_.clear();
  codes_.clear();
  code_points_by_code_.clear();
}

bool EncodingCompressor::CompressCodePoint(int code_point,
                                           unsigned char* code) const {
  auto it = std::lower_bound(code_points_.begin(), code_points_.end(),
                             code_point);
  if (it == code_points_.end() || *it != code_point) return false;
  *code = codes_[it - code_points_.begin()];
  return true;
}

bool EncodingCompressor::CompressCodePointUpdate(int code_point,
                                                 unsigned char* code) {
  auto it = std::lower_bound(code_points_.begin(), code_points_.end(),
                             code_point);
  const size_t at = it - code_points_.begin();
  if (it != code_points_.end() && *it == code_point) {
    *code = codes_[at];
    return true;
  }
  if (code_points_.size() >= kMaxCodePoints) return false;
  const uint8_t new_code = static_cast<uint8_t>(code_points_.size());
  code_points_.insert(it, code_point);
  codes_.insert(codes_.begin() + at, new_code);
  code_points_by_code_.push_back(code_point);
  *code = new_code;
  return true;
}

bool EncodingCompressor::Compress(
    const std::string& utf8, std::basic_string<unsigned char>* output) const {
  output->clear();
  const int len = static_cast<int>(utf8.size());
  if (utf8.size() > INT32_MAX || !UniLib::IsStructurallyValid(utf8.data(), len)) {
    return false;
  }
  std::vector<int> code_points;
  EncodingUtils::DecodeUTF8(utf8.data(), len, &code_points);
  for (int c : code_points) {
    unsigned char code;
    if (!CompressCodePoint(c, &code)) return false;
    output->push_back(code);
  }
  return true;
}

bool EncodingCompressor::CompressUpdate(
    const std::string& utf8, std::basic_string<unsigned char>* output) {
  output->clear();
  const int len = static_cast<int>(utf8.size());
  if (utf8.size() > INT32_MAX || !UniLib::IsStructurallyValid(utf8.data(), len)) {
    return false;
  }
  std::vector<int> code_points;
  EncodingUtils::DecodeUTF8(utf8.data(), len, &code_points);
  for (int c : code_points) {
    unsigned char code;
    if (!CompressCodePointUpdate(c, &code)) return false;
    output->push_back(code);
  }
  return true;
}

bool EncodingCompressor::Decompress(
    const std::basic_string<unsigned char>& input, std::string* utf8) const {
  utf8->clear();
  for (unsigned char code : input) {
    if (code >= code_points_by_code_.size()) return false;
    char buf[4];
    const int n = EncodingUtils::EncodeAsUTF8Char(code_points_by_code_[code], buf);
    utf8->append(buf, n);
  }
  return true;
}

bool EncodingCompressor::Save(std::string* out) const {
  if (code_points_.size() != codes_.size() ||
      code_points_.size() != code_points_by_code_.size()) {
    return false;
  }
  const uint32_t n = static_cast<uint32_t>(code_points_.size());
  std::string s;
  s.reserve(4 + 9 * static_cast<size_t>(n));
  s.append(reinterpret_cast<const char*>(&n), 4);
  if (n > 0) {
    s.append(reinterpret_cast<const char*>(code_points_.data()), 4 * n);
    s.append(reinterpret_cast<const char*>(codes_.data()), n);
    s.append(reinterpret_cast<const char*>(code_points_by_code_.data()), 4 * n);
  }
  out->swap(s);
  return true;
}

unsigned EncodingCompressor::Load(const unsigned char* data, unsigned length) {
  Reset();
  if (data == nullptr || length < 4) return 0;
  uint32_t n;
  memcpy(&n, data, 4);
  if (n == 0) return 4;
  // 64-bit: 9N cannot wrap.
  const uint64_t total = 4 + 9 * static_cast<uint64_t>(n);
  if (total > length) return 0;
  code_points_.resize(n);
  codes_.resize(n);
  code_points_by_code_.resize(n);
  const unsigned char* p = data + 4;
  memcpy(code_points_.data(), p, 4 * static_cast<size_t>(n));
  p += 4 * static_cast<size_t>(n);
  memcpy(codes_.data(), p, n);
  p += n;
  memcpy(code_points_by_code_.data(), p, 4 * static_cast<size_t>(n));
  return static_cast<unsigned>(total);
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
