// libFuzzer target: CustomTokenDictionary::LoadFromMMap over arbitrary bytes
// in a region of exactly their size, mapped read-only and writable. A loaded
// dictionary is read through its whole surface, edited, written back and
// loaded again; the written region must hold the same entries.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/storage/custom_token_dictionary.h"

namespace {

using i18n_input::engine::MMap;
using i18n_input::engine::MMapBase;
using i18n_input::engine::t13n::CustomTokenDictionary;

typedef std::vector<std::pair<std::string, std::string>> Pairs;

// A region over bytes the caller keeps.
class BorrowedRegion : public MMapBase {
 public:
  BorrowedRegion(char* data, size_t size, AccessAttribute access) {
    base_ = data;
    size_ = static_cast<uint32_t>(size);
    access_ = access;
  }
};

class Collector
    : public Callback2<const std::string&, const std::string&> {
 public:
  bool IsRepeatable() const override { return true; }
  void Run(const std::string& source, const std::string& target) override {
    seen.emplace_back(source, target);
  }
  Pairs seen;
};

Pairs All(const CustomTokenDictionary& dict) {
  Collector c;
  dict.Traverse(0, ~0u, &c);
  return c.seen;
}

void Exercise(const CustomTokenDictionary& dict) {
  const Pairs all = All(dict);
  if (static_cast<int>(all.size()) != dict.NumItems()) __builtin_trap();
  std::vector<std::string> targets;
  for (size_t i = 0; i < all.size() && i < 64; ++i) {
    dict.Get(all[i].first, &targets);
    if (targets.empty()) __builtin_trap();
    dict.Get(all[i].first + "x", &targets);
  }
  Collector c;
  dict.Traverse(1, 2, &c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  // Heap copies of exactly `size` bytes, so a read past the end is caught.
  std::vector<char> read_only(data, data + size);
  {
    CustomTokenDictionary dict;
    dict.LoadFromMMap(
        new BorrowedRegion(read_only.data(), size, MMap::kReadOnly));
    Exercise(dict);
    if (dict.Insert("a", "b") || dict.Persist()) __builtin_trap();
  }
  std::vector<char> writable(data, data + size);
  Pairs written;
  bool persisted = false;
  {
    CustomTokenDictionary dict;
    if (!dict.LoadFromMMap(
            new BorrowedRegion(writable.data(), size, MMap::kReadWrite))) {
      if (size != 0) __builtin_trap();
      return 0;
    }
    Exercise(dict);
    const Pairs all = All(dict);
    if (!all.empty()) dict.Remove(all[0].first, all[0].second);
    dict.Insert("ka", "\xE0\xA4\x95");
    const std::vector<char> before = writable;
    persisted = dict.Persist();
    if (!persisted && before != writable) __builtin_trap();
    written = All(dict);
  }
  if (persisted) {
    CustomTokenDictionary again;
    if (!again.LoadFromMMap(
            new BorrowedRegion(writable.data(), size, MMap::kReadOnly)) ||
        All(again) != written) {
      __builtin_trap();
    }
  }
  return 0;
}
