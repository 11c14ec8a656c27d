// libFuzzer target over model locations as they come from Java, through
// the registry. Input: a byte that picks the model, a byte whose low bit
// picks the form, then
//   descriptor form (bit set): the offset and the length, each a 32-bit
//     little-endian int, of a range of a descriptor of the model bundle
//     (the test models one after the other, as in a package), enrolled with
//     EnrollDataByFileDescriptor;
//   path form: the path, enrolled with EnrollData; in it '%' stands for the
//     directory of the test model files and '@' for the number of the
//     descriptor above (a path that reads like a descriptor location is
//     still a path).
// The model is requested for two languages enrolled with the same location:
// it must be one object, or null both times. The registry must close the
// descriptor it was handed, and never one that a path merely names.
// Paths outside the model directory are skipped, except relative ones
// starting with "[FD]" and holding no '/', which name no file.

#include <fcntl.h>
#include <stddef.h>
#include <stdint.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/model_names.h"

namespace {

using i18n_input::engine::t13n::DataManager;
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
  if (size < 2 || size > 4096) return 0;
  const int kind = data[0] % 8;
  const bool descriptor = (data[1] & 1) != 0;
  if (descriptor && size < 10) return 0;
  const int bundle = BundleDescriptor();
  if (bundle < 0) __builtin_trap();
  const int fd = fcntl(bundle, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) __builtin_trap();

  std::string path;
  int32_t offset = 0, length = 0;
  if (descriptor) {
    memcpy(&offset, data + 2, 4);
    memcpy(&length, data + 6, 4);
  } else {
    for (size_t i = 2; i < size; ++i) {
      const char c = static_cast<char>(data[i]);
      if (c == '@') {
        path += std::to_string(fd);
      } else if (c == '%') {
        path += kModelDir;
      } else {
        path += c;
      }
    }
    const bool inside =
        path.compare(0, sizeof(kModelDir) - 1, kModelDir) == 0 &&
        path.find("..") == std::string::npos;
    const bool no_file =
        path.compare(0, 4, "[FD]") == 0 && path.find('/') == std::string::npos;
    if (!inside && !no_file) {
      close(fd);
      return 0;
    }
  }

  {
    DataManager registry;
    const char* name = kModelNames[kind];
    const bool enrolled =
        descriptor
            ? registry.EnrollDataByFileDescriptor("xx", name, fd, offset,
                                                  length) &&
                  registry.EnrollDataByFileDescriptor("yy", name, fd, offset,
                                                      length)
            : registry.EnrollData("xx", name, path) &&
                  registry.EnrollData("yy", name, path);
    if (enrolled != (descriptor || !path.empty())) __builtin_trap();
    if (enrolled) {
      const void* first = Request(&registry, kind, "xx");
      const void* second = Request(&registry, kind, "yy");
      if (first != second) __builtin_trap();
      if (Request(&registry, kind, "zz") != nullptr) __builtin_trap();
    }
  }
  // Handed over, the descriptor is closed by now; named by a path, it is
  // still open.
  const bool open_now = fcntl(fd, F_GETFD) != -1;
  if (open_now != !descriptor) __builtin_trap();
  if (open_now) close(fd);
  return 0;
}
