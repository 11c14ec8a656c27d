// VarintEncodingCompressor: codes UTF-8 words for the word dictionary's trie
// by replacing every character with the base-128 varint of its index in a
// character table, so the characters placed first cost one byte each.
//
// Character-table image (the start of a word-dictionary file; never change
// it): varint32 N, then N entries, each a varint32 byte length L and L
// bytes holding one UTF-8 character. Entry i is the character with code i.

#ifndef I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_VARINT_ENCODING_COMPRESSOR_H_
#define I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_VARINT_ENCODING_COMPRESSOR_H_

#include <string>
#include <vector>

#include "util/hash/hash_containers.h"

namespace i18n_input {
namespace engine {
namespace t13n {

// Not thread-safe to change; the const members may be called from any
// thread at once.
class VarintEncodingCompressor {
 public:
  VarintEncodingCompressor();
  VarintEncodingCompressor(const VarintEncodingCompressor&) = delete;
  VarintEncodingCompressor& operator=(const VarintEncodingCompressor&) =
      delete;

  // Empties the table and reads a table image from the `size` bytes at
  // `data` (copied; they need not outlive the compressor). Returns the bytes
  // the image occupies, or 0 when a varint is invalid or an entry runs past
  // the end (the table then holds the entries read before it).
  unsigned int Load(const unsigned char* data, unsigned int size);
  // Appends the table image.
  void Save(std::string* out) const;
  // Appends `ch` with the next code. A character already present keeps its
  // first code for Compress; its new index still decodes to it.
  void AddUTF8Char(const std::string& ch);

  // Clears *out and writes the codes of the word's characters. False when
  // the word is not structurally valid UTF-8 or a character has no code
  // (*out then holds the codes written before it).
  bool Compress(const std::string& word, std::string* out) const;
  // Clears *out and writes the characters of the codes. False on an invalid
  // or truncated varint or an index not below the table size (*out then
  // holds the characters written before it).
  bool Decompress(const std::string& code, std::string* out) const;
  // As Compress, adding characters not yet in the table.
  bool CompressUpdate(const std::string& word, std::string* out);

  // Builds a table from `words`, the most frequent character first (ties:
  // the greater character bytes first), and codes every word into *codes.
  // Returns a compressor the caller owns, or null (logged) when a word is
  // not structurally valid UTF-8.
  static VarintEncodingCompressor* CreateAndBatchCompress(
      const std::vector<std::string>& words, std::vector<std::string>* codes);

  // The number of table entries.
  int size() const { return static_cast<int>(chars_.size()); }

 private:
  void ClearTable();

  // Character to the varint of its first index.
  __gnu_cxx::hash_map<std::string, std::string> codes_;
  // The characters in code order.
  std::vector<std::string> chars_;
};

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_INTERNAL_STORAGE_VARINT_ENCODING_COMPRESSOR_H_
