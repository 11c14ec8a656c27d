// Build-time helper of the Java host tests: turns readable word and pair
// lists into the three model files that have no text-format source, so
// that a decode through the JVM can have every model kind enrolled.
//
//   java_test_models WORDS.tsv WORD_DICTIONARY USER.tsv USER_DICTIONARY
//                    TOKENS.tsv CUSTOM_TOKENS
//
// WORDS.tsv: "word<TAB>score" lines -> a word-dictionary file.
// USER.tsv: "source<TAB>target<TAB>count" lines -> a user-dictionary file.
// TOKENS.tsv: "source<TAB>target" lines -> a custom-token file (a 4-byte
// little-endian length, then the serialised rule set).
// Empty lines and lines starting with '#' are skipped. Exits non-zero, with
// a message on stderr, when an input cannot be read or an output written.

#include <stdint.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"
#include "i18n/input/engine/t13n/proto/ruleset.pb.h"
#include "testing/string_persister.h"
#include "testing/word_dictionary_image.h"

namespace {

// The tab-separated fields of every data line of `path`; false when the
// file cannot be read or a line has not `fields` fields.
bool ReadTable(const std::string& path, size_t fields,
               std::vector<std::vector<std::string>>* rows) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> row;
    std::stringstream split(line);
    std::string field;
    while (std::getline(split, field, '\t')) row.push_back(field);
    if (row.size() != fields) return false;
    rows->push_back(row);
  }
  return true;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}

bool WordDictionary(const std::string& in, std::string* image) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(in, 2, &rows)) return false;
  testing_support::WordScoreList words;
  for (const auto& row : rows) {
    words.emplace_back(row[0], std::atoi(row[1].c_str()));
  }
  return testing_support::BuildWordDictionaryImage(words, image);
}

bool UserDictionary(const std::string& in, std::string* image) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(in, 3, &rows)) return false;
  i18n_input::engine::t13n::UserDictionary dictionary;
  if (!dictionary.Initialize()) return false;
  for (const auto& row : rows) {
    const long count = std::atol(row[2].c_str());  // NOLINT
    if (count <= 0 ||
        !dictionary.Insert(row[0], row[1], static_cast<unsigned>(count))) {
      return false;
    }
  }
  // A fixed time keeps the file the same from build to build.
  dictionary.SetTimestamp(1);
  testing_support::StringPersister persister;
  if (!dictionary.Persist(&persister)) return false;
  *image = persister.bytes;
  return true;
}

bool CustomTokens(const std::string& in, std::string* image) {
  std::vector<std::vector<std::string>> rows;
  if (!ReadTable(in, 2, &rows)) return false;
  i18n_input::engine::t13n::T13NRuleSetProto rules;
  for (const auto& row : rows) {
    i18n_input::engine::t13n::T13NRuleProto* rule = rules.add_rule();
    rule->set_source(row[0]);
    rule->set_target(row[1]);
  }
  std::string message;
  if (!rules.SerializeToString(&message)) return false;
  const uint32_t length = static_cast<uint32_t>(message.size());
  image->clear();
  for (int i = 0; i < 4; ++i) {
    image->push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  }
  *image += message;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::cerr << "usage: " << argv[0]
              << " WORDS.tsv WORD_DICTIONARY USER.tsv USER_DICTIONARY"
                 " TOKENS.tsv CUSTOM_TOKENS\n";
    return 2;
  }
  struct Job {
    bool (*build)(const std::string&, std::string*);
    const char* in;
    const char* out;
  };
  const Job jobs[] = {{&WordDictionary, argv[1], argv[2]},
                      {&UserDictionary, argv[3], argv[4]},
                      {&CustomTokens, argv[5], argv[6]}};
  for (const Job& job : jobs) {
    std::string image;
    if (!job.build(job.in, &image)) {
      std::cerr << job.in << ": cannot be read or encoded\n";
      return 1;
    }
    if (!WriteFile(job.out, image)) {
      std::cerr << job.out << ": cannot be written\n";
      return 1;
    }
  }
  return 0;
}
