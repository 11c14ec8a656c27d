// The varint text compressor.

#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"

#include <stdint.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "i18n/input/engine/stubs/norvex3/base/logging.h"
#include "strings/utf8_codec.h"
#include "strings/varint.h"
#include "util/hash/hash_containers.h"
#include "util/utf8/internal/unilib.h"

namespace i18n_input {
namespace engine {
namespace t13n {

namespace {

// The source file the log lines name, as the engine's logs have always
// named it.
const char kLogFile[] =
    "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor";

// Bytes of the character whose lead byte is at s[pos], clipped to the bytes left
// (the text is structurally valid, so clipping never happens in practice).
size_t CharLength(const std::string& s, size_t pos) {
  // The cast matters where char is signed: a lead byte such as 0xE0 would otherwise become a
  // negative table index.
  const size_t len = kUTF8CharLength[static_cast<unsigned char>(s[pos])];
  return std::min(len, s.size() - pos);
}

}  // namespace

// The 100 is a starting bucket count for the hash map, not a limit on the number of characters.
VarintEncodingCompressor::VarintEncodingCompressor() : codes_(100) {}

// Both containers must be emptied together, because a code in codes_ is an index into chars_.
void VarintEncodingCompressor::ClearTable() {
  codes_.clear();
  chars_.clear();
}

unsigned int VarintEncodingCompressor::Load(const unsigned char* data,
                                            unsigned int size) {
  // Runs before the arguments are checked, so even a load of null or of zero bytes discards the
  // earlier table.
  ClearTable();
  if (data == nullptr || size == 0) return 0;
  const char* const start = reinterpret_cast<const char*>(data);
  const char* const limit = start + size;
  uint32_t count = 0;
  const char* p = Varint::Parse32WithLimit(start, limit, &count);
  if (p == nullptr) return 0;
  // Nothing is reserved from count, which comes from the data; a count that is too large just ends
  // at the first entry that cannot be read.
  for (uint32_t k = 0; k < count; ++k) {
    uint32_t length = 0;
    p = Varint::Parse32WithLimit(p, limit, &length);
    if (p == nullptr) return 0;
    // Compares with the bytes left instead of computing p + length, which could point past the
    // buffer. A length of 0 is accepted and adds an empty entry.
    if (length > static_cast<size_t>(limit - p)) return 0;
    AddUTF8Char(std::string(p, length));
    p += length;
  }
  return static_cast<unsigned int>(p - start);
}

void VarintEncodingCompressor::Save(std::string* out) const {
  Varint::Append32(out, static_cast<uint32_t>(chars_.size()));
  // Writes repeated characters too; leaving one out would shift the index of every later entry.
  for (const std::string& ch : chars_) {
    Varint::Append32(out, static_cast<uint32_t>(ch.size()));
    out->append(ch);
  }
}

void VarintEncodingCompressor::AddUTF8Char(const std::string& ch) {
  std::string code;
  // The code is the size before the push, that is, the index the character is about to get. Index
  // 200 becomes the bytes C8 01.
  Varint::Append32(&code, static_cast<uint32_t>(chars_.size()));
  chars_.push_back(ch);
  // insert leaves an existing key alone, which is how a repeated character keeps its first code.
  codes_.insert(std::make_pair(ch, code));
}

bool VarintEncodingCompressor::Compress(const std::string& word,
                                        std::string* out) const {
  out->clear();
  if (!UniLib::IsStructurallyValid(word.data(), static_cast<int>(word.size()))) {
    return false;
  }
  std::string ch;
  for (size_t pos = 0; pos < word.size();) {
    const size_t len = CharLength(word, pos);
    ch.assign(word, pos, len);
    auto it = codes_.find(ch);
    if (it == codes_.end()) return false;
    out->append(it->second);
    pos += len;
  }
  return true;
}

bool VarintEncodingCompressor::Decompress(const std::string& code,
                                          std::string* out) const {
  out->clear();
  const char* p = code.data();
  const char* const limit = p + code.size();
  // A successful parse moves p forward by at least one byte, so the loop ends.
  while (p < limit) {
    uint32_t index = 0;
    p = Varint::Parse32WithLimit(p, limit, &index);
    if (p == nullptr) return false;
    if (index >= chars_.size()) return false;
    out->append(chars_[index]);
  }
  return true;
}

// The whole word is validated before the loop, so an invalid word adds no characters to the table.
bool VarintEncodingCompressor::CompressUpdate(const std::string& word,
                                              std::string* out) {
  out->clear();
  if (!UniLib::IsStructurallyValid(word.data(), static_cast<int>(word.size()))) {
    return false;
  }
  std::string ch;
  for (size_t pos = 0; pos < word.size();) {
    const size_t len = CharLength(word, pos);
    ch.assign(word, pos, len);
    auto it = codes_.find(ch);
    if (it == codes_.end()) {
      AddUTF8Char(ch);
      // Looks the character up again because the earlier iterator is end() and AddUTF8Char does
      // not return the new entry.
      it = codes_.find(ch);
    }
    out->append(it->second);
    pos += len;
  }
  return true;
}

VarintEncodingCompressor* VarintEncodingCompressor::CreateAndBatchCompress(
    const std::vector<std::string>& words, std::vector<std::string>* codes) {
  codes->clear();
  __gnu_cxx::hash_map<std::string, int64_t> counts;
  std::string ch;
  for (const std::string& word : words) {
    if (!UniLib::IsStructurallyValid(word.data(),
                                     static_cast<int>(word.size()))) {
      logging::LogMessage(kLogFile, __LINE__, logging::INFO).stream()
          << "valid utf8 string to compress: " << word;
      // No compressor has been allocated yet, and codes is already empty.
      return nullptr;
    }
    for (size_t pos = 0; pos < word.size();) {
      const size_t len = CharLength(word, pos);
      ch.assign(word, pos, len);
      ++counts[ch];
      pos += len;
    }
  }
  // Ascending by count, then by the character's bytes (unsigned).
  std::vector<std::pair<int64_t, std::string>> order;
  order.reserve(counts.size());
  for (const auto& entry : counts) {
    order.push_back(std::make_pair(entry.second, entry.first));
  }
  // The characters are distinct, so no two pairs compare equal and the result does not depend on
  // the order in which the hash map was walked.
  std::sort(order.begin(), order.end());
  VarintEncodingCompressor* compressor = new VarintEncodingCompressor;
  // Walking backwards puts the highest count first and, among equal counts, the greater bytes
  // first. Counts of a 4, b 2, c 2 and d 1 give the table a, c, b, d.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    compressor->AddUTF8Char(it->second);
  }
  codes->resize(words.size());
  for (size_t k = 0; k < words.size(); ++k) {
    // Each character of these words was counted and added above, so a failure here is not
    // expected.
    if (!compressor->Compress(words[k], &(*codes)[k])) {
      logging::LogMessage(kLogFile, __LINE__, logging::ERROR).stream()
          << "Unexpectedly failed to compress " << words[k];
      delete compressor;
      return nullptr;
    }
  }
  return compressor;
}

}  // namespace t13n
}  // namespace engine
}  // namespace i18n_input
