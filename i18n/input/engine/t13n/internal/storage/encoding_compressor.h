// EncodingCompressor: a codec that gives each of up to 256 distinct code
// points a one-byte code, handed out in order of first appearance.
//
// Saved form (native little-endian; a stored format, never change it):
//   u32 N; N x int32 code points ascending; N x uint8 codes in the same
//   order; N x int32 code points in code order. 4 + 9N bytes.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_ENCODING_COMPRESSOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_ENCODING_COMPRESSOR_H_

#include <stdint.h>

#include <string>
#include <vector>

namespace i18n_input {
namespace engine {
namespace t13n {

// Not thread-safe to change; the const members may run on any thread.
class EncodingCompressor {
 public:
  // The most code points a compressor holds.
  static constexpr int kMaxCodePoints = 256;

  EncodingCompressor() {}
  EncodingCompressor(const EncodingCompressor&) = delete;
  EncodingCompressor& operator=(const EncodingCompressor&) = delete;

  // Empties all three vectors.
  void Reset();

  // *code = the code of `code_point`; false when it has none.
  bool CompressCodePoint(int code_point, unsigned char* code) const;
  // As CompressCodePoint, giving an absent code point the next code while
  // fewer than 256 are known; false when it is absent and 256 are known.
  bool CompressCodePointUpdate(int code_point, unsigned char* code);

  // Empties *output and writes one code per code point of `utf8`. False
  // when the text is not structurally valid UTF-8 or at the first code
  // point without a code (the codes written so far stay).
  bool Compress(const std::string& utf8,
                std::basic_string<unsigned char>* output) const;
  // As Compress, giving new code points codes while there is room.
  bool CompressUpdate(const std::string& utf8,
                      std::basic_string<unsigned char>* output);
  // Empties *utf8 and appends the character of each code; false at the
  // first code not below the number of known code points.
  bool Decompress(const std::basic_string<unsigned char>& input,
                  std::string* utf8) const;

  // Replaces *out with the saved form; false (out untouched) when the
  // vectors differ in length.
  bool Save(std::string* out) const;
  // Resets, then reads the saved form from the `length` bytes at `data`.
  // Returns the bytes read (4 + 9N), 4 for N = 0, or 0 when fewer than 4
  // bytes or fewer than 4 + 9N are given. The content is not checked.
  unsigned Load(const unsigned char* data, unsigned length);

  int size() const { return static_cast<int>(code_points_.size()); }

 private:
  std::vector<int32_t> code_points_;          // ascending
  std::vector<uint8_t> codes_;                // codes_[i] is code_points_[i]'s
  std::vector<int32_t> code_points_by_code_;  // entry k has code k
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_ENCODING_COMPRESSOR_H_
