// Speed of the user dictionary's main paths at 10,000 and 40,000 keys:
// inserting, an exact look-up, a prefix look-up's first page, and a walk of
// every entry. The walk must grow linearly with the key count, and a prefix
// look-up's first page must cost no more than a few exact look-ups.

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchmark/benchmark.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"
#include "i18n/input/engine/t13n/internal/storage/da_trie_based_dictionary.h"

namespace {

using i18n_input::engine::t13n::DATrieBasedDictionary;
using i18n_input::engine::t13n::DictionaryFactory;
using i18n_input::engine::t13n::DictionaryInterface;
using i18n_input::engine::t13n::UserDictionary;
using i18n_input::engine::t13n::UserDictionaryEntryProto;

// The i-th of a sequence of distinct six-letter sources: i times an odd
// multiplier that shares no factor with 26^6, written in base 26. Their
// three-letter prefixes are shared by a few sources each.
std::string SourceOf(int i) {
  constexpr uint64_t kSpace = 26ull * 26 * 26 * 26 * 26 * 26;
  uint64_t code = (static_cast<uint64_t>(i) * 2654435761ull) % kSpace;
  std::string source(6, 'a');
  for (int k = 5; k >= 0; --k) {
    source[k] = static_cast<char>('a' + code % 26);
    code /= 26;
  }
  return source;
}

std::string TargetOf(int i) { return "w" + std::to_string(i); }

// User dictionaries of n keys, one entry each, built once per size.
UserDictionary* UserDictionaryOf(int n) {
  static std::map<int, std::unique_ptr<UserDictionary>>* built =
      new std::map<int, std::unique_ptr<UserDictionary>>;
  std::unique_ptr<UserDictionary>& slot = (*built)[n];
  if (slot == nullptr) {
    slot.reset(new UserDictionary);
    slot->Initialize();
    for (int i = 0; i < n; ++i) {
      slot->Insert(SourceOf(i), TargetOf(i), 1 + i % 7);
    }
  }
  return slot.get();
}

// The trie-based dictionary under a user dictionary, with the same entries,
// for the page-level look-ups the user dictionary makes.
DATrieBasedDictionary* TrieDictionaryOf(int n) {
  static std::map<int, std::unique_ptr<DATrieBasedDictionary>>* built =
      new std::map<int, std::unique_ptr<DATrieBasedDictionary>>;
  std::unique_ptr<DATrieBasedDictionary>& slot = (*built)[n];
  if (slot == nullptr) {
    slot.reset(DictionaryFactory::CreateDATrieBasedDictionary(
        UserDictionary::kSourceAlphabet, UserDictionary::kWildcard));
    for (int i = 0; i < n; ++i) {
      slot->Add(SourceOf(i), TargetOf(i), -1 - i % 7);
    }
  }
  return slot.get();
}

void BM_Insert(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  for (auto _ : state) {
    UserDictionary dictionary;
    dictionary.Initialize();
    for (int i = 0; i < n; ++i) {
      benchmark::DoNotOptimize(
          dictionary.Insert(SourceOf(i), TargetOf(i), 1 + i % 7));
    }
  }
  state.SetItemsProcessed(state.iterations() * n);
}

void BM_ExactSearch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  UserDictionary* dictionary = UserDictionaryOf(n);
  std::vector<UserDictionaryEntryProto> entries;
  int i = 0;
  for (auto _ : state) {
    entries.clear();
    benchmark::DoNotOptimize(dictionary->Search(SourceOf(i), &entries));
    i = (i + 7919) % n;
  }
}

// A prefix look-up's first page: the iterator the look-up returns, holding
// up to 20 results of the keys that start with a three-letter prefix.
void BM_PrefixFirstPage(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  DATrieBasedDictionary* dictionary = TrieDictionaryOf(n);
  int i = 0;
  for (auto _ : state) {
    std::unique_ptr<DictionaryInterface::Iterator> it(dictionary->Lookup(
        SourceOf(i).substr(0, 3), DictionaryInterface::kPrefixLookup));
    benchmark::DoNotOptimize(it->GetValue());
    i = (i + 7919) % n;
  }
}

// The same through the user dictionary: every entry under a three-letter
// prefix (a few keys, so one page).
void BM_PrefixSearch(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  UserDictionary* dictionary = UserDictionaryOf(n);
  std::vector<UserDictionaryEntryProto> entries;
  int i = 0;
  for (auto _ : state) {
    entries.clear();
    benchmark::DoNotOptimize(
        dictionary->PrefixSearch(SourceOf(i).substr(0, 3), &entries));
    i = (i + 7919) % n;
  }
}

// Every entry, in key order (a prefix look-up of the empty query).
void BM_WalkAll(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  UserDictionary* dictionary = UserDictionaryOf(n);
  std::vector<UserDictionaryEntryProto> entries;
  for (auto _ : state) {
    entries.clear();
    benchmark::DoNotOptimize(dictionary->Dump(&entries));
  }
  if (static_cast<int>(entries.size()) != n) state.SkipWithError("short walk");
  state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_Insert)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExactSearch)->Arg(10000)->Arg(40000);
BENCHMARK(BM_PrefixFirstPage)->Arg(10000)->Arg(40000);
BENCHMARK(BM_PrefixSearch)->Arg(10000)->Arg(40000);
BENCHMARK(BM_WalkAll)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
