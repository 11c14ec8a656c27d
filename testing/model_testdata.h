// Test support for the model tests: the paths of the encoded test models
// that the build writes into the directory NORVEX_MODELS_TESTDATA_DIR (a
// compile definition the models' CMake gives their tests), and read-only
// mappings of files through FileMMapFactory, made as the model registry
// makes them. Shared so that every model test finds and maps its data the
// same way.
//
// Header-only; its users link gtest and the storage library.

#ifndef TESTING_MODEL_TESTDATA_H_
#define TESTING_MODEL_TESTDATA_H_

#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/lib/internal/mmap.h"

namespace testing_support {

#ifdef NORVEX_MODELS_TESTDATA_DIR
// The path of the built test model file `name`.
inline std::string TestDataPath(const std::string& name) {
  return std::string(NORVEX_MODELS_TESTDATA_DIR) + "/" + name;
}
#endif

// Maps the existing file at `path` read-only through the factory, expecting
// it to report kOpened. The region, or null when the mapping failed.
inline i18n_input::engine::MMap* MapFileReadOnly(const std::string& path) {
  using i18n_input::engine::FileMMapFactory;
  using i18n_input::engine::MMap;
  FileMMapFactory::Status status = FileMMapFactory::kUnknownStatus;
  MMap* mmap =
      FileMMapFactory::Create(path, MMap::kReadOnly, false, 0, &status);
  EXPECT_EQ(FileMMapFactory::kOpened, status) << path;
  return mmap;
}

}  // namespace testing_support

#endif  // TESTING_MODEL_TESTDATA_H_
