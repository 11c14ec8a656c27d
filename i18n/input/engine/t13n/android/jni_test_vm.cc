// The Java VM of the JNI tests.

#include "i18n/input/engine/t13n/android/jni_test_vm.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace i18n_input {
namespace engine {
namespace android {

JNIEnv* TestJniEnv() {
  static JNIEnv* env = [] {
    // Strings cross the bridge in the default charset: pinned to UTF-8,
    // the encoding of the engine, whatever the locale.
    std::vector<std::string> texts = {"-Xcheck:jni", "-Xrs",
                                      "-Dfile.encoding=UTF-8"};
    const char* class_path = std::getenv("NORVEX_TEST_JAVA_CLASS_PATH");
#ifdef NORVEX_JAVA_CLASSES_DIR
    if (class_path == nullptr) class_path = NORVEX_JAVA_CLASSES_DIR;
#endif
    if (class_path != nullptr) {
      texts.push_back(std::string("-Djava.class.path=") + class_path);
    }
    std::vector<JavaVMOption> options(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
      options[i].optionString = const_cast<char*>(texts[i].c_str());
      options[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args;
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* created = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&created), &args) !=
        JNI_OK) {
      return static_cast<JNIEnv*>(nullptr);
    }
    return created;
  }();
  return env;
}

}  // namespace android
}  // namespace engine
}  // namespace i18n_input
