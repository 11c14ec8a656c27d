// Test support for the JNI bridge: one Java VM per test process, created on
// first use inside the test binary (libjvm), with the classes of the
// engine's Java host on its class path when the build names them. The
// environment variable NORVEX_TEST_JAVA_CLASS_PATH, when set, names the
// class path instead (a test over a host that lacks a class).

#ifndef I18N_INPUT_ENGINE_T13N_ANDROID_JNI_TEST_VM_H_
#define I18N_INPUT_ENGINE_T13N_ANDROID_JNI_TEST_VM_H_

#include <jni.h>

namespace i18n_input {
namespace engine {
namespace android {

// The environment of the calling (main) thread in the process's Java VM;
// null when the VM cannot be created. The VM lives until the process ends.
JNIEnv* TestJniEnv();

}  // namespace android
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_ANDROID_JNI_TEST_VM_H_
