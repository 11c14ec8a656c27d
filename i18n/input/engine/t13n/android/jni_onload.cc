// JNI_OnLoad and JNI_OnUnload of the engine's shared library: registration
// of the eight natives and the one-time look-up of every id the natives use.

#include <jni.h>

#include "i18n/input/engine/t13n/android/jni_bindings.h"
#include "i18n/input/engine/t13n/android/jni_util.h"
#include "i18n/input/engine/t13n/android/t13n_natives.h"

namespace i18n_input {
namespace engine {
namespace android {

namespace {

#define NORVEX_T13N_TYPE(simple_name) \
  "L" NORVEX_T13N_JAVA_PACKAGE "/" simple_name ";"

// Rows 0-4 belong to DecoderFactory, row 5 to DecoderImpl, rows 6-7 to
// DataManagerImpl.
const JNINativeMethod kNativeMethods[8] = {
    {const_cast<char*>("nativeGetDecoderFactory"), const_cast<char*>("()J"),
     reinterpret_cast<void*>(&NativeGetDecoderFactory)},
    {const_cast<char*>("nativeReleaseDecoderFactory"),
     const_cast<char*>("()V"),
     reinterpret_cast<void*>(&NativeReleaseDecoderFactory)},
    {const_cast<char*>("nativeGetDataManager"), const_cast<char*>("()J"),
     reinterpret_cast<void*>(&NativeGetDataManager)},
    {const_cast<char*>("nativeCreateDecoder"),
     const_cast<char*>("(Ljava/lang/String;" NORVEX_T13N_TYPE(
         "DecoderFactory$DecodingMethod") ")J"),
     reinterpret_cast<void*>(&NativeCreateDecoder)},
    {const_cast<char*>("nativeReleaseDecoder"), const_cast<char*>("(J)V"),
     reinterpret_cast<void*>(&NativeReleaseDecoder)},
    {const_cast<char*>("nativeDecode"),
     const_cast<char*>("(" NORVEX_T13N_TYPE("DecodeRequest") ")" NORVEX_T13N_TYPE(
         "DecodeResponse")),
     reinterpret_cast<void*>(&NativeDecode)},
    {const_cast<char*>("nativeEnrollDataFile"),
     const_cast<char*>(
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Z"),
     reinterpret_cast<void*>(&NativeEnrollDataFile)},
    {const_cast<char*>("nativeEnrollDataFd"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;"
                       "Ljava/io/FileDescriptor;II)Z"),
     reinterpret_cast<void*>(&NativeEnrollDataFd)},
};

bool RegisterNativeMethods(JNIEnv* env, const char* class_name,
                           const JNINativeMethod* methods, int count) {
  jclass clazz = env->FindClass(class_name);
  if (clazz == nullptr) return false;
  return env->RegisterNatives(clazz, methods, count) >= 0;
}

}  // namespace

}  // namespace android
}  // namespace engine
}  // namespace i18n_input

using i18n_input::engine::android::g_jni_ids;
namespace jni = i18n_input::engine::android;

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    return -1;
  }
  if (!jni::InitCommonLib(env)) return -1;

  if (!jni::RegisterNativeMethods(env, jni::kDecoderFactoryClassName,
                                  &jni::kNativeMethods[0], 5) ||
      !jni::RegisterNativeMethods(env, jni::kDecoderImplClassName,
                                  &jni::kNativeMethods[5], 1) ||
      !jni::RegisterNativeMethods(env, jni::kDataManagerImplClassName,
                                  &jni::kNativeMethods[6], 2)) {
    return -1;
  }

  if (!jni::FindFields(env, jni::kNativeHandleFieldStubs, 3)) return -1;
  if (!jni::FindFields(env, &jni::kNativeHandleFieldStubs[3], 1)) {
    // Not Android's FileDescriptor: the desktop JDK names the field "fd".
    env->ExceptionClear();
    if (!jni::FindFields(env, &jni::kDesktopFileDescriptorFieldStub, 1)) {
      return -1;
    }
  }
  if (!jni::FindMethods(env, jni::kEnumNameMethodStubs, 2) ||
      !jni::FindFields(env, jni::kDecodeRequestFieldStubs, 5) ||
      !jni::FindFields(env, jni::kSourceSegmentFieldStubs, 4)) {
    return -1;
  }

  // The four response classes, all or none.
  const char* const kResponseClassNames[4] = {
      jni::kCandidateTypeClassName, jni::kDecodeCandidateClassName,
      jni::kCandidateListClassName, jni::kDecodeResponseClassName};
  jclass classes[4] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < 4; ++i) {
    jclass local = env->FindClass(kResponseClassNames[i]);
    if (local != nullptr) {
      classes[i] = static_cast<jclass>(env->NewGlobalRef(local));
    }
    if (classes[i] == nullptr) {
      for (int j = 0; j < i; ++j) env->DeleteGlobalRef(classes[j]);
      return -1;
    }
  }
  g_jni_ids.candidate_type_class = classes[0];
  g_jni_ids.decode_candidate_class = classes[1];
  g_jni_ids.candidate_list_class = classes[2];
  g_jni_ids.decode_response_class = classes[3];

  if (!jni::FindMethods(env, jni::kResponseConstructorStubs, 4)) return -1;
  return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm,
                                               void* /*reserved*/) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    return;
  }
  jclass* const classes[4] = {
      &g_jni_ids.candidate_type_class, &g_jni_ids.decode_candidate_class,
      &g_jni_ids.candidate_list_class, &g_jni_ids.decode_response_class};
  for (jclass* clazz : classes) {
    if (*clazz != nullptr) env->DeleteGlobalRef(*clazz);
    *clazz = nullptr;
  }
  jni::ReleaseCommonLib(env);
}
