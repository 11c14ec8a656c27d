// Test support: assembles word-dictionary images (the format described in
// i18n/input/engine/t13n/internal/models/word_dictionary_reader.h) from
// (word, score) lists, so that the word dictionary's tests and those of its
// users build the dictionaries they need the same way: character table, u32
// little-endian trie length, marisa trie of the coded words, score vector.
//
// Header-only; its users link the models library (marisa, the storage
// codecs).

#ifndef TESTING_WORD_DICTIONARY_IMAGE_H_
#define TESTING_WORD_DICTIONARY_IMAGE_H_

#include <stdint.h>
#include <stdlib.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <marisa/iostream.h>
#include <marisa/keyset.h>
#include <marisa/trie.h>

#include "i18n/input/engine/t13n/internal/storage/score_vector.h"
#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"
#include "testing/file_bytes.h"

namespace testing_support {

typedef std::vector<std::pair<std::string, int> > WordScoreList;

// Replaces *image with the word-dictionary file of `words` (UTF-8 words, no
// repeats): the character table built from the words, the marisa trie of
// their coded forms and their scores in trie key-id order. False when a word
// is not valid UTF-8. An empty list gives a dictionary without words.
inline bool BuildWordDictionaryImage(const WordScoreList& words,
                                     std::string* image) {
  using i18n_input::engine::t13n::ScoreVector;
  using i18n_input::engine::t13n::VarintEncodingCompressor;
  image->clear();
  std::vector<std::string> texts;
  for (const auto& word : words) texts.push_back(word.first);
  std::vector<std::string> codes;
  std::unique_ptr<VarintEncodingCompressor> compressor(
      VarintEncodingCompressor::CreateAndBatchCompress(texts, &codes));
  if (compressor == nullptr || codes.size() != words.size()) return false;

  marisa::Keyset keyset;
  for (const std::string& code : codes) {
    keyset.push_back(code.data(), code.size());
  }
  marisa::Trie trie;
  trie.build(keyset);
  std::vector<int> scores(trie.num_keys(), 0);
  for (size_t i = 0; i < keyset.size(); ++i) {
    scores[keyset[i].id()] = words[i].second;
  }
  std::ostringstream trie_image;
  marisa::write(trie_image, trie);
  ScoreVector score_vector;
  score_vector.LoadFromVector(scores);

  compressor->Save(image);
  const std::string trie_bytes = trie_image.str();
  const uint32_t trie_length = static_cast<uint32_t>(trie_bytes.size());
  for (int i = 0; i < 4; ++i) {
    image->push_back(static_cast<char>((trie_length >> (8 * i)) & 0xFF));
  }
  *image += trie_bytes;
  score_vector.AppendToString(image);
  return true;
}

// Appends to *words the (word, score) pairs of the word list at `path`:
// "word<TAB>score" lines, empty lines and '#' comments skipped. False when
// the file is missing or empty, a line has no tab, or the list holds no word.
inline bool ReadWordScoreList(const std::string& path, WordScoreList* words) {
  const std::string text = ReadFileBytes(path);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) return false;
    words->emplace_back(line.substr(0, tab), atoi(line.c_str() + tab + 1));
  }
  return !words->empty();
}

}  // namespace testing_support

#endif  // TESTING_WORD_DICTIONARY_IMAGE_H_
