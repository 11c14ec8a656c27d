// Build tool: turns a readable word list into a word-dictionary model file
// (the format read by WordDictionaryReader).
//
//   word_dictionary_writer <words.tsv> <output file>
//
// The list holds one "word<TAB>score" a line (UTF-8 word, decimal 32-bit
// score); empty lines and lines starting with '#' are skipped. A malformed
// line, a repeated word or a word that is not valid UTF-8 fails the run with
// one line naming the input line, and no output file is written. The output
// is written beside its final name and renamed into place, so an interrupted
// build never leaves a half-written model.

#include <errno.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>

#include "testing/word_dictionary_image.h"
#include "util/utf8/internal/unilib.h"

namespace {

int Fail(const std::string& message) {
  fprintf(stderr, "word_dictionary_writer: %s\n", message.c_str());
  return 1;
}

// Parses a decimal score that fits in 32 bits, sign allowed.
bool ParseScore(const std::string& text, int* score) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long long value = strtoll(text.c_str(), &end, 10);
  if (errno != 0 || end != text.c_str() + text.size()) return false;
  if (value < INT32_MIN || value > INT32_MAX) return false;
  *score = static_cast<int>(value);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    return Fail("usage: word_dictionary_writer <words.tsv> <output file>");
  }
  const std::string input_path = argv[1];
  const std::string output_path = argv[2];
  std::ifstream input(input_path);
  if (!input) return Fail("cannot read " + input_path);

  testing_support::WordScoreList words;
  std::set<std::string> seen;
  std::string line;
  int line_number = 0;
  while (std::getline(input, line)) {
    ++line_number;
    const std::string where = input_path + ":" + std::to_string(line_number);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || tab == 0) {
      return Fail(where + ": expected word<TAB>score");
    }
    const std::string word = line.substr(0, tab);
    int score = 0;
    if (!ParseScore(line.substr(tab + 1), &score)) {
      return Fail(where + ": bad score");
    }
    if (word.size() > static_cast<size_t>(INT32_MAX) ||
        !UniLib::IsStructurallyValid(word.data(), static_cast<int>(word.size()))) {
      return Fail(where + ": the word is not valid UTF-8");
    }
    if (!seen.insert(word).second) return Fail(where + ": repeated word");
    words.emplace_back(word, score);
  }
  if (input.bad()) return Fail("cannot read " + input_path);

  std::string image;
  if (!testing_support::BuildWordDictionaryImage(words, &image)) {
    return Fail(input_path + ": a word is not valid UTF-8");
  }
  const std::string temporary = output_path + ".tmp";
  {
    std::ofstream output(temporary, std::ios::binary | std::ios::trunc);
    output.write(image.data(), static_cast<std::streamsize>(image.size()));
    output.close();
    if (!output) {
      remove(temporary.c_str());
      return Fail("cannot write " + temporary);
    }
  }
  if (rename(temporary.c_str(), output_path.c_str()) != 0) {
    const std::string reason = strerror(errno);
    remove(temporary.c_str());
    return Fail("cannot rename " + temporary + ": " + reason);
  }
  return 0;
}
