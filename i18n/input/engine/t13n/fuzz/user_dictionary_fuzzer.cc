// libFuzzer target over UserDictionary::LoadFromMMap: the input is a flag
// byte and the whole user-dictionary file. When the flag byte is odd the
// file's checksums are re-signed first, so that the checks behind them are
// reached as a damaged but signed file reaches them. Whatever loads is
// searched, changed, written out and loaded again; the written file must
// load back with the same entries.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/callback.h"
#include "i18n/input/engine/lib/internal/mmap.h"
#include "i18n/input/engine/t13n/internal/models/user_dictionary.h"
#include "testing/heap_mmap.h"
#include "testing/resign.h"
#include "testing/string_persister.h"

namespace {

using i18n_input::engine::MMap;
using i18n_input::engine::t13n::UserDictionary;
using i18n_input::engine::t13n::UserDictionaryEntryProto;
using testing_support::HeapMMap;
using testing_support::ResignUserDictionaryFile;
using testing_support::StringPersister;

class Counter : public Callback1<const UserDictionaryEntryProto&> {
 public:
  bool IsRepeatable() const override { return true; }
  void Run(const UserDictionaryEntryProto& entry) override {
    total += entry.source().size() + entry.target().size() + entry.count();
  }
  uint64_t total = 0;
};

std::string Serialize(const std::vector<UserDictionaryEntryProto>& entries) {
  std::string out;
  for (const UserDictionaryEntryProto& e : entries) {
    out += e.source() + '\0' + e.target() + '\0' +
           std::to_string(e.count()) + (e.is_modified() ? "m" : "u") + '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > (1u << 20)) return 0;
  std::string file(reinterpret_cast<const char*>(data) + 1, size - 1);
  if ((data[0] & 1) != 0) ResignUserDictionaryFile(&file);
  UserDictionary d;
  if (!d.LoadFromMMap(new HeapMMap(file, nullptr, MMap::kReadWrite))) {
    __builtin_trap();
  }

  std::vector<UserDictionaryEntryProto> all;
  d.Dump(&all);
  Counter counter;
  d.Traverse(&counter);
  std::vector<UserDictionaryEntryProto> found;
  for (size_t i = 0; i < all.size() && i < 8; ++i) {
    d.Search(all[i].source(), &found);
    d.PrefixSearch(all[i].source().substr(0, 1), &found);
    UserDictionaryEntryProto entry;
    d.Search(all[i].source(), all[i].target(), &entry);
  }
  d.Search("a*", &found);
  d.PrefixSearch("", &found);

  // Changes on the loaded dictionary copy its sections out of the mapping.
  d.Increment("fuzz", "target", 3);
  if (!all.empty()) {
    d.Increase(all[0].source(), all[0].target(), 1);
    d.Update(all.back().source(), all.back().target(), 0);
    d.Remove(all[0].source());
  }
  d.Insert("zz", "y", 1);

  StringPersister persister;
  if (d.Persist(&persister)) {
    std::vector<UserDictionaryEntryProto> before;
    d.Dump(&before);
    UserDictionary reloaded;
    reloaded.LoadFromMMap(
        new HeapMMap(persister.bytes, nullptr, MMap::kReadWrite));
    std::vector<UserDictionaryEntryProto> after;
    reloaded.Dump(&after);
    if (Serialize(before) != Serialize(after)) __builtin_trap();
  }
  return counter.total == 0xffffffffffffffffull ? 1 : 0;
}
