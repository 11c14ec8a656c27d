// A library load that fails part-way, inside a Java VM over a Java host
// that lacks what the bridge binds to (NORVEX_TEST_JAVA_CLASS_PATH names
// the host, NORVEX_FAILED_LOAD the way it is broken):
//   "no_data_manager": no DataManagerImpl class, so the load fails after
//     the natives of DecoderFactory and DecoderImpl are registered;
//   "no_constructor": a DecodeCandidate without its constructor, so the
//     load fails at the last look-up, with the response classes held.
// Either way the natives must be unbound again, no global reference may
// stay behind, and the look-up's exception must be left for the loader.

#include <jni.h>

#include <cstdlib>
#include <string>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/android/jni_bindings.h"
#include "i18n/input/engine/t13n/android/jni_test_vm.h"
#include "i18n/input/engine/t13n/android/jni_util.h"

extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace i18n_input {
namespace engine {
namespace android {
namespace {

// Whether the pending exception is an instance of `class_name`; clears it.
bool TakeException(JNIEnv* env, const char* class_name) {
  jthrowable pending = env->ExceptionOccurred();
  if (pending == nullptr) return false;
  env->ExceptionClear();
  jclass clazz = env->FindClass(class_name);
  const bool is = clazz != nullptr && env->IsInstanceOf(pending, clazz);
  env->ExceptionClear();
  env->DeleteLocalRef(pending);
  if (clazz != nullptr) env->DeleteLocalRef(clazz);
  return is;
}

TEST(JniFailedLoadTest, UnbindsTheNativesAndKeepsNoReference) {
  const char* variant = std::getenv("NORVEX_FAILED_LOAD");
  ASSERT_NE(variant, nullptr);
  const std::string kind = variant;
  ASSERT_TRUE(kind == "no_data_manager" || kind == "no_constructor") << kind;
  JNIEnv* env = TestJniEnv();
  ASSERT_NE(env, nullptr);
  JavaVM* vm = nullptr;
  ASSERT_EQ(env->GetJavaVM(&vm), 0);
  ASSERT_EQ(env->PushLocalFrame(32), 0);

  // Twice: a failed load undoes itself wholly, so a second one fails alike.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    EXPECT_EQ(JNI_OnLoad(vm, nullptr), -1);
    EXPECT_TRUE(TakeException(env, kind == "no_data_manager"
                                       ? "java/lang/NoClassDefFoundError"
                                       : "java/lang/NoSuchMethodError"))
        << "the look-up's exception stays pending for the loader";

    EXPECT_EQ(g_jni_ids.candidate_type_class, nullptr);
    EXPECT_EQ(g_jni_ids.decode_candidate_class, nullptr);
    EXPECT_EQ(g_jni_ids.candidate_list_class, nullptr);
    EXPECT_EQ(g_jni_ids.decode_response_class, nullptr);
    // The String class reference is gone: no conversion is possible.
    EXPECT_EQ(JStringFromString(env, "x"), nullptr);
    EXPECT_FALSE(env->ExceptionCheck());

    // The natives registered before the failure are unbound: a call finds
    // no implementation instead of running the engine.
    jclass factory = env->FindClass(kDecoderFactoryClassName);
    ASSERT_NE(factory, nullptr);
    jmethodID get_factory =
        env->GetStaticMethodID(factory, "nativeGetDecoderFactory", "()J");
    ASSERT_NE(get_factory, nullptr);
    EXPECT_EQ(env->CallStaticLongMethod(factory, get_factory), 0);
    EXPECT_TRUE(TakeException(env, "java/lang/UnsatisfiedLinkError"))
        << "DecoderFactory.nativeGetDecoderFactory still bound";

    jclass impl = env->FindClass(kDecoderImplClassName);
    ASSERT_NE(impl, nullptr);
    jmethodID init = env->GetMethodID(impl, "<init>", "(J)V");
    jmethodID decode = env->GetMethodID(
        impl, "nativeDecode",
        "(" NORVEX_T13N_TYPE("DecodeRequest") ")" NORVEX_T13N_TYPE(
            "DecodeResponse"));
    ASSERT_TRUE(init != nullptr && decode != nullptr);
    jobject decoder = env->NewObject(impl, init, static_cast<jlong>(0));
    ASSERT_NE(decoder, nullptr);
    EXPECT_EQ(env->CallObjectMethod(decoder, decode, nullptr), nullptr);
    EXPECT_TRUE(TakeException(env, "java/lang/UnsatisfiedLinkError"))
        << "DecoderImpl.nativeDecode still bound";
    env->DeleteLocalRef(decoder);
    env->DeleteLocalRef(impl);
    env->DeleteLocalRef(factory);
  }
  env->PopLocalFrame(nullptr);
}

}  // namespace
}  // namespace android
}  // namespace engine
}  // namespace i18n_input
