// Writes the seeds of the word-dictionary fuzz target at build time:
//   word_dictionary_seed_writer <seed dir> <word lists...>
// Each word list ("word<TAB>score" lines, '#' comments) gives whole
// word-dictionary files built by the project's own builder: the list
// itself, its first word alone, and every two of its words joined (a larger
// trie whose keys share prefixes and suffixes, so that its image has links,
// a tail and a used cache). An empty file, the dictionary without words,
// is written too. Exit status 0 when every seed was written.

#include <stdlib.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <utility>

#include "testing/file_bytes.h"
#include "testing/word_dictionary_image.h"

namespace {

using testing_support::ReadFileBytes;
using testing_support::ReadWordScoreList;
using testing_support::WordScoreList;
using testing_support::WriteFileBytes;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool WriteDictionary(const std::string& path, const WordScoreList& words) {
  std::string bytes;
  if (!testing_support::BuildWordDictionaryImage(words, &bytes) ||
      !WriteFileBytes(path, bytes)) {
    fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: %s <seed dir> <word lists...>\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  bool ok = WriteFileBytes(dir + "/empty.dict", "");
  for (int i = 2; i < argc; ++i) {
    WordScoreList words;
    if (!ReadWordScoreList(argv[i], &words)) {
      fprintf(stderr, "cannot read word list %s\n", argv[i]);
      return 1;
    }
    const std::string stem = dir + "/" + BaseName(argv[i]);
    WordScoreList pairs;
    for (const auto& a : words) {
      for (const auto& b : words) {
        if (&a != &b) pairs.emplace_back(a.first + b.first, a.second + b.second);
      }
    }
    ok = WriteDictionary(stem + ".dict", words) &&
         WriteDictionary(stem + "_first.dict", WordScoreList(1, words[0])) &&
         WriteDictionary(stem + "_pairs.dict", pairs) && ok;
  }
  return ok ? 0 : 1;
}
