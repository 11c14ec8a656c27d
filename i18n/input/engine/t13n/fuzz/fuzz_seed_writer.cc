// Writes the seed corpora of the fuzz targets at build time:
//   fuzz_seed_writer <seed dir> <model dir> <model files...>
// makes <seed dir>/<target>/ for every target seeded here and fills it with
// inputs made by the engine's own writers (phrase and range tables, tries,
// dictionary images, the user-dictionary file, the custom-token region, the
// codecs), so that the seeds always match the formats the loaders read.
// Targets whose first input byte is a flag get seeds with the flag clear
// (load the bytes as they are) and set (re-sign them after mutation).
//
// <model dir> receives the models that the decode and model-location
// targets load: the encoded model files given (copied under their names),
// a word dictionary "<name>.dict" built from each given "<name>.tsv" word
// list ("word<TAB>score" lines, '#' comments), and "bundle", the files of
// kBundle one after the other as a descriptor range would find them inside
// a package. The model-location seeds name those ranges.
// Exit status 0 when every seed was written.

#include <stddef.h>
#include <stdint.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/lib/internal/phrase_table.h"
#include "i18n/input/engine/lib/internal/range_table.h"
#include "i18n/input/engine/lib/internal/section_format.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie_based_dictionary.h"
#include "i18n/input/engine/t13n/internal/storage/encoding_compressor.h"
#include "i18n/input/engine/t13n/internal/storage/score_vector.h"
#include "i18n/input/engine/t13n/internal/storage/varint_encoding_compressor.h"
#include "testing/file_bytes.h"
#include "testing/string_persister.h"
#include "testing/word_dictionary_image.h"

namespace {

using i18n_input::engine::MMap;
using i18n_input::engine::PhraseTable;
using i18n_input::engine::RangeTable;
using i18n_input::engine::t13n::CustomTokenDictionary;
using i18n_input::engine::t13n::DATrie;
using i18n_input::engine::t13n::DATrieBasedDictionary;
using i18n_input::engine::t13n::DictionaryFactory;
using i18n_input::engine::t13n::EncodingCompressor;
using i18n_input::engine::t13n::ScoreVector;
using i18n_input::engine::t13n::UserDictionary;
using i18n_input::engine::t13n::VarintEncodingCompressor;
using testing_support::StringPersister;
using testing_support::ReadFileBytes;
using testing_support::ReadWordScoreList;
using testing_support::WordScoreList;
using testing_support::WriteFileBytes;

const char kLetters[] = "abcdefghijklmnopqrstuvwxyz";

// Hindi words and their Latin spellings: the pairs the dictionaries hold.
const char* const kPairs[][2] = {
    {"ka", "\xE0\xA4\x95"},
    {"kaa", "\xE0\xA4\x95\xE0\xA4\xBE"},
    {"kam", "\xE0\xA4\x95\xE0\xA4\xAE"},
    {"kamal", "\xE0\xA4\x95\xE0\xA4\xAE\xE0\xA4\xB2"},
    {"namaste",
     "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5"
     "\x87"},
    {"ghar", "\xE0\xA4\x98\xE0\xA4\xB0"},
    {"pani", "\xE0\xA4\xAA\xE0\xA4\xBE\xE0\xA4\xA8\xE0\xA5\x80"},
    {"dil", "\xE0\xA4\xA6\xE0\xA4\xBF\xE0\xA4\xB2"},
};
constexpr size_t kPairCount = sizeof(kPairs) / sizeof(kPairs[0]);

// A writable region over bytes the caller keeps, so that what a dictionary
// writes into it can be read back.
class BorrowedRegion : public i18n_input::engine::MMapBase {
 public:
  BorrowedRegion(char* data, size_t size, AccessAttribute access) {
    base_ = data;
    size_ = static_cast<uint32_t>(size);
    access_ = access;
  }
};

class SeedWriter {
 public:
  explicit SeedWriter(const std::string& root) : root_(root) {
    mkdir(root_.c_str(), 0755);
  }

  // Writes <root>/<target>/<name>; a flagged target gets the bytes twice,
  // behind a clear and behind a set flag byte.
  void Write(const std::string& target, const std::string& name,
             const std::string& bytes, bool flagged = false) {
    const std::string dir = root_ + "/" + target;
    mkdir(dir.c_str(), 0755);
    if (bytes.empty()) Fail(target + "/" + name + " is empty");
    if (!flagged) {
      Put(dir + "/" + name, bytes);
      return;
    }
    Put(dir + "/" + name, std::string(1, '\0') + bytes);
    Put(dir + "/" + name + ".resign", std::string(1, '\1') + bytes);
  }

  void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz_seed_writer: %s\n", what.c_str());
    ok_ = false;
  }

  bool ok() const { return ok_; }

 private:
  void Put(const std::string& path, const std::string& bytes) {
    if (!WriteFileBytes(path, bytes)) Fail("cannot write " + path);
  }

  std::string root_;
  bool ok_ = true;
};

template <class T>
std::string Persisted(const T& object) {
  StringPersister persister;
  if (!object.Persist(&persister)) return std::string();
  return persister.bytes;
}

void WritePhraseTables(SeedWriter* w) {
  PhraseTable empty;
  if (empty.Initialize()) w->Write("phrase_table_fuzzer", "empty", Persisted(empty), true);
  PhraseTable table;
  if (!table.Initialize()) return w->Fail("phrase table");
  for (size_t i = 0; i < kPairCount; ++i) {
    int id = 0;
    table.AddPhrase(kPairs[i][1], static_cast<unsigned>(strlen(kPairs[i][1])),
                    &id);
  }
  w->Write("phrase_table_fuzzer", "eight", Persisted(table), true);
}

void WriteRangeTables(SeedWriter* w) {
  RangeTable empty;
  if (empty.Initialize()) w->Write("range_table_fuzzer", "empty", Persisted(empty), true);
  // Ranges of several lengths with a freed one between them, so the image
  // holds used runs and free runs of length 1, 2 and more.
  RangeTable table;
  if (!table.Initialize()) return w->Fail("range table");
  std::vector<RangeTable::Range> ranges;
  for (int r = 0; r < 6; ++r) {
    RangeTable::Range range;
    if (!table.Insert(100 * r, &range)) return w->Fail("range insert");
    for (int i = 1; i <= r; ++i) {
      if (!table.Insert(100 * r + i, i, &range)) return w->Fail("range grow");
    }
    ranges.push_back(range);
  }
  table.Free(&ranges[1]);
  table.Free(&ranges[3]);
  if (!table.IsValid()) return w->Fail("range table not valid");
  w->Write("range_table_fuzzer", "ranges", Persisted(table), true);
}

void WriteTries(SeedWriter* w) {
  DATrie empty;
  if (empty.Initialize(kLetters, '?')) {
    w->Write("da_trie_fuzzer", "empty", Persisted(empty), true);
  }
  DATrie trie;
  if (!trie.Initialize(kLetters, '?')) return w->Fail("trie");
  for (size_t i = 0; i < kPairCount; ++i) {
    trie.AddKeyValue(kPairs[i][0], static_cast<int>(i + 1));
  }
  w->Write("da_trie_fuzzer", "eight", Persisted(trie), true);
}

// The dictionary with the pairs, some keys holding two values.
std::unique_ptr<DATrieBasedDictionary> PairDictionary() {
  std::unique_ptr<DATrieBasedDictionary> d(
      DictionaryFactory::CreateDATrieBasedDictionary(kLetters, '?'));
  if (d == nullptr) return d;
  for (size_t i = 0; i < kPairCount; ++i) {
    d->Add(kPairs[i][0], kPairs[i][1], static_cast<int>(10 * i + 1));
    if (i % 3 == 0) d->Add(kPairs[i][0], kPairs[(i + 1) % kPairCount][1], 2);
  }
  return d;
}

void WriteDictionaries(SeedWriter* w) {
  std::unique_ptr<DATrieBasedDictionary> empty(
      DictionaryFactory::CreateDATrieBasedDictionary(kLetters, '?'));
  if (empty != nullptr) {
    w->Write("da_trie_based_dictionary_fuzzer", "empty", Persisted(*empty),
             true);
  }
  std::unique_ptr<DATrieBasedDictionary> d = PairDictionary();
  if (d == nullptr) return w->Fail("dictionary");
  w->Write("da_trie_based_dictionary_fuzzer", "pairs", Persisted(*d), true);
}

void WriteUserDictionaries(SeedWriter* w) {
  UserDictionary empty;
  empty.Initialize();
  empty.SetTimestamp(1234567890);
  w->Write("user_dictionary_fuzzer", "empty", Persisted(empty), true);
  UserDictionary d;
  d.Initialize();
  d.SetTimestamp(1234567890);
  for (size_t i = 0; i < kPairCount; ++i) {
    d.Insert(kPairs[i][0], kPairs[i][1], static_cast<unsigned>(i + 1));
  }
  d.Insert("ka", kPairs[1][1], 7);
  w->Write("user_dictionary_fuzzer", "pairs", Persisted(d), true);
}

// The custom-token region: a 4-byte length and the rule set, written by the
// dictionary itself into a zeroed region. The message-region target reads
// the same layout.
void WriteCustomTokenRegions(SeedWriter* w) {
  std::string region(2048, '\0');
  {
    CustomTokenDictionary dict;
    if (!dict.LoadFromMMap(
            new BorrowedRegion(&region[0], region.size(), MMap::kReadWrite))) {
      return w->Fail("custom-token region");
    }
    for (size_t i = 0; i < kPairCount; ++i) {
      dict.Insert(kPairs[i][0], kPairs[i][1]);
    }
    dict.Insert("ka", kPairs[2][1]);
    if (!dict.Persist()) return w->Fail("custom-token persist");
  }
  const uint32_t length = i18n_input::engine::LoadLittleEndian32(region.data());
  if (length == 0 || length + 4 > region.size()) {
    return w->Fail("custom-token length");
  }
  // Exactly the message, and with room for the target's edits.
  w->Write("custom_token_dictionary_fuzzer", "tokens", region.substr(0, length + 4));
  w->Write("custom_token_dictionary_fuzzer", "tokens_room",
           region.substr(0, length + 68));
  w->Write("message_region_fuzzer", "rule_set", region.substr(0, length + 4));
}

void WriteScoreVectors(SeedWriter* w) {
  const std::vector<std::vector<int>> lists = {
      {7},
      {5, 5, 5, 5},
      {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17},
      {0, 1000000, -3, 42, 42, 65535, 7, 1 << 30},
  };
  for (size_t i = 0; i < lists.size(); ++i) {
    ScoreVector v;
    v.LoadFromVector(lists[i]);
    std::string image;
    v.AppendToString(&image);
    w->Write("score_vector_fuzzer", "scores" + std::to_string(i), image);
  }
}

void WriteCompressors(SeedWriter* w) {
  std::vector<std::string> words;
  for (size_t i = 0; i < kPairCount; ++i) words.push_back(kPairs[i][1]);
  std::vector<std::string> codes;
  std::unique_ptr<VarintEncodingCompressor> varint(
      VarintEncodingCompressor::CreateAndBatchCompress(words, &codes));
  if (varint == nullptr || codes.size() != words.size()) {
    return w->Fail("varint compressor");
  }
  std::string table;
  varint->Save(&table);
  w->Write("varint_encoding_compressor_fuzzer", "table", table);
  w->Write("varint_encoding_compressor_fuzzer", "table_code", table + codes[4]);

  EncodingCompressor encoding;
  std::basic_string<unsigned char> compressed;
  std::string text;
  for (size_t i = 0; i < kPairCount; ++i) text += kPairs[i][1];
  if (!encoding.CompressUpdate(text, &compressed)) {
    return w->Fail("encoding compressor");
  }
  std::string saved;
  if (!encoding.Save(&saved)) return w->Fail("encoding compressor save");
  w->Write("encoding_compressor_fuzzer", "table", saved);
  w->Write("encoding_compressor_fuzzer", "table_codes",
           saved + std::string(compressed.begin(), compressed.end()));
}

// The model-location target's kinds (its first input byte) and the model
// each reads from the bundle, in bundle order.
const char* const kBundle[] = {
    "hi_alphabet.bin",        // source and target alphabet (kinds 0, 1)
    "segment_mappings.bin",   // kind 2
    "soundex.bin",            // kind 3
    "hi_words.dict",          // kind 4
    "lookup_dictionary.bin",  // lookup and loan words (kinds 5, 6)
    "phonetic_mappings.bin",  // kind 7
};
const int kBundleKinds[][2] = {{0, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 6}, {7, 7}};
// Bytes before the first model: a range never starts at 0 in a package.
constexpr size_t kBundleLead = 37;

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void WriteModels(SeedWriter* w, const std::string& model_dir, int count,
                 char** files) {
  mkdir(model_dir.c_str(), 0755);
  for (int i = 0; i < count; ++i) {
    const std::string path = files[i];
    std::string name = BaseName(path);
    std::string bytes;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".tsv") == 0) {
      WordScoreList words;
      if (!ReadWordScoreList(path, &words) ||
          !testing_support::BuildWordDictionaryImage(words, &bytes)) {
        return w->Fail("word list " + path);
      }
      name = name.substr(0, name.size() - 4) + ".dict";
    } else {
      bytes = ReadFileBytes(path);
      if (bytes.empty()) return w->Fail("cannot read " + path);
    }
    if (!WriteFileBytes(model_dir + "/" + name, bytes)) {
      return w->Fail("cannot write " + name);
    }
  }

  // The bundle and the location seeds: each model's exact range of the
  // bundle's descriptor, and its file by path ('%' stands for the model
  // directory), read by the right loader and by a wrong one; paths that
  // read like descriptor locations ('@' stands for the descriptor).
  std::string bundle(kBundleLead, 'z');
  const std::string target = "model_location_fuzzer";
  auto range = [](int kind, size_t offset, size_t length) {
    std::string bytes = {static_cast<char>(kind), '\1'};
    for (uint32_t v : {static_cast<uint32_t>(offset),
                       static_cast<uint32_t>(length)}) {
      for (int i = 0; i < 4; ++i) bytes += static_cast<char>(v >> (8 * i));
    }
    return bytes;
  };
  auto path = [](int kind, const std::string& text) {
    return std::string{static_cast<char>(kind), '\0'} + text;
  };
  for (size_t i = 0; i < sizeof(kBundle) / sizeof(kBundle[0]); ++i) {
    const std::string bytes = ReadFileBytes(model_dir + "/" + kBundle[i]);
    if (bytes.empty()) return w->Fail(std::string("bundle needs ") + kBundle[i]);
    const size_t offset = bundle.size();
    bundle += bytes;
    for (int kind : kBundleKinds[i]) {
      const std::string tag = std::to_string(kind);
      w->Write(target, "fd" + tag, range(kind, offset, bytes.size()));
      w->Write(target, "path" + tag, path(kind, std::string("%/") + kBundle[i]));
    }
    const int wrong = (kBundleKinds[i][0] + 3) % 8;
    w->Write(target, "fd_wrong" + std::to_string(i),
             range(wrong, offset, bytes.size()));
  }
  w->Write(target, "fd_rest", range(0, kBundleLead, 0));
  w->Write(target, "fd_negative", range(4, static_cast<size_t>(-1), 100));
  w->Write(target, "path_fd", path(2, "[FD]@.37.100"));
  if (!WriteFileBytes(model_dir + "/bundle", bundle)) {
    w->Fail("cannot write the bundle");
  }
}

// Decode requests in the decode target's form: kind, accuracy, switches,
// then segments, each {flags, N, C} and its text up to a line feed.
void WriteDecodeRequests(SeedWriter* w) {
  struct Segment {
    int flags;  // 1: context
    int n;
    int c;
    const char* text;
  };
  struct Request {
    const char* name;
    int kind;
    int accuracy;
    int switches;
    std::vector<Segment> segments;
  };
  const Request kRequests[] = {
      {"hi_one", 0, 0, 0, {{0, 5, 2, "kamal"}}},
      {"hi_context", 0, 1, 3, {{1, 3, 0, "namaste"}, {0, 8, 3, "ghar"}}},
      {"hi_number", 0, 2, 0, {{0, 4, 0, "2026"}, {0, 4, 1, "Ka"}}},
      {"ml_one", 1, 0, 1, {{0, 10, 2, "kaan"}}},
      {"ml_high", 1, 2, 2, {{0, 12, 0, "pani"}, {0, 3, 3, "dil"}}},
      {"ru_case", 2, 0, 0, {{0, 6, 1, "Privet"}}},
      {"hi_completion", 3, 0, 0, {{0, 6, 4, "\xE0\xA4\x95"}}},
      {"ml_completion", 4, 1, 0, {{0, 6, 6, "\xE0\xA4\x95"}, {1, 1, 1, "a"}}},
      {"hi_huge_n", 0, 0, 3, {{0, 255, 254, "kam"}}},
  };
  for (const Request& r : kRequests) {
    std::string bytes;
    bytes += static_cast<char>(r.kind);
    bytes += static_cast<char>(r.accuracy);
    bytes += static_cast<char>(r.switches);
    for (const Segment& s : r.segments) {
      bytes += static_cast<char>(s.flags);
      bytes += static_cast<char>(s.n);
      bytes += static_cast<char>(s.c);
      bytes += s.text;
      bytes += '\n';
    }
    w->Write("decode_fuzzer", r.name, bytes);
  }
}

// The bytes of a literal that may hold NULs.
template <size_t N>
std::string Bytes(const char (&literal)[N]) {
  return std::string(literal, N - 1);
}

// Text buffers as files hold them: each byte-order mark, line ends of every
// kind, text that is not valid UTF-8, odd UTF-16 lengths.
void WriteTextBuffers(SeedWriter* w) {
  const std::string kHindi = kPairs[4][1];
  const struct {
    const char* name;
    std::string bytes;
  } kBuffers[] = {
      {"utf8_lines", "ka\t" + kHindi + "\r\nkam\rkamal\n\nlast"},
      {"utf8_mark", "\xEF\xBB\xBFx\ny\n"},
      {"invalid", std::string("ab\xFF" "c\xC0\xAF\xED\xA0\x80\xF4\x90\x80\x80"
                              "\xEF\xBF\xBE\xC2\x80z")},
      {"utf16le", Bytes("\xFF\xFE" "a\0\r\0\n\0" "b\0\x3D\xD8\x00\xDE"
                              "\n\0\0\xD8" "c")},
      {"utf16be", Bytes("\xFE\xFF\0a\0\r\0b\xD8\x3D\xDE\x00\0\n\xDC\0")},
      {"utf32le", Bytes("\xFF\xFE\0\0a\0\0\0")},
      {"utf32be", Bytes("\0\0\xFE\xFF\0\0\0a")},
  };
  for (const auto& b : kBuffers) {
    w->Write("buffer_line_reader_fuzzer", b.name, b.bytes);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: fuzz_seed_writer <seed dir> <model dir> <models...>\n");
    return 2;
  }
  SeedWriter w(argv[1]);
  WritePhraseTables(&w);
  WriteRangeTables(&w);
  WriteTries(&w);
  WriteDictionaries(&w);
  WriteUserDictionaries(&w);
  WriteCustomTokenRegions(&w);
  WriteScoreVectors(&w);
  WriteCompressors(&w);
  WriteModels(&w, argv[2], argc - 3, argv + 3);
  WriteDecodeRequests(&w);
  WriteTextBuffers(&w);
  return w.ok() ? 0 : 1;
}
