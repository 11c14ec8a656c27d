// libFuzzer target over model locations as they come from Java: the first
// byte picks the model, the rest is the location enrolled for it, a path
// or "[FD]" with a descriptor, an offset and a length. In the location '@'
// stands for a descriptor of the model bundle (the test models one after
// the other, as in a package) and '%' for the directory of the test model
// files. The model is requested twice for two languages enrolled with the
// same location: it must be one object, or null both times.
//
// The registry closes the descriptors it was given, so every input gets a
// fresh duplicate; a location naming any other descriptor is skipped, as is
// a path outside the model directory.

#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <string>

#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace {

using i18n_input::engine::t13n::DataManager;
using i18n_input::engine::t13n::ParseFileDescriptorLocation;
namespace t13n = i18n_input::engine::t13n;

const char kModelDir[] = NORVEX_FUZZ_MODELS_DIR;

const char* const kModelNames[] = {
    t13n::kSourceAlphabetModel, t13n::kTargetAlphabetModel,
    t13n::kSegmentMappingsModel, t13n::kSoundexerModel,
    t13n::kWordDictionary, t13n::kLookupDictionary,
    t13n::kLoanWordsDictionary, t13n::kPhoneticMappings,
};

const void* Request(DataManager* registry, int kind,
                    const std::string& language) {
  switch (kind) {
    case 0: return registry->GetSourceLangAlphabet(language);
    case 1: return registry->GetTargetLangAlphabet(language);
    case 2: return registry->GetSegmentMappingsReader(language);
    case 3: return registry->GetSoundexer(language);
    case 4: return registry->GetWordDictionaryReader(language);
    case 5: return registry->GetLookupDictionary(language);
    case 6: return registry->GetLoanWordsDictionary(language);
    default: return registry->GetPhoneticMappings(language);
  }
}

int BundleDescriptor() {
  static const int fd =
      open((std::string(kModelDir) + "/bundle").c_str(), O_RDONLY | O_CLOEXEC);
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 4096) return 0;
  const int kind = data[0] % 8;
  const int bundle = BundleDescriptor();
  if (bundle < 0) __builtin_trap();
  const int fd = fcntl(bundle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) __builtin_trap();

  std::string location;
  for (size_t i = 1; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '@') {
      location += std::to_string(fd);
    } else if (c == '%') {
      location += kModelDir;
    } else {
      location += c;
    }
  }
  int parsed_fd = -1, offset = 0, length = 0;
  const bool descriptor =
      ParseFileDescriptorLocation(location, &parsed_fd, &offset, &length);
  const bool allowed =
      descriptor
          ? parsed_fd == fd
          : location.compare(0, sizeof(kModelDir) - 1, kModelDir) == 0 &&
                location.find("..") == std::string::npos;
  if (!allowed) {
    close(fd);
    return 0;
  }

  {
    DataManager registry;
    const char* name = kModelNames[kind];
    if (!registry.EnrollData("xx", name, location) ||
        !registry.EnrollData("yy", name, location)) {
      __builtin_trap();
    }
    if (registry.GetModelLocation("xx", name) != location) __builtin_trap();
    const void* first = Request(&registry, kind, "xx");
    const void* second = Request(&registry, kind, "yy");
    if (first != second) __builtin_trap();
    if (Request(&registry, kind, "zz") != nullptr) __builtin_trap();
  }
  // A descriptor location hands the descriptor to the registry, which
  // closes it; a path location leaves it here.
  if (!descriptor) close(fd);
  return 0;
}
