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

// The rows of kNativeMethods that belong to each class, in the order the
// classes are registered.
struct NativeClassRows {
  const char* class_name;
  int first;
  int count;
};
const NativeClassRows kNativeClassRows[3] = {
    {kDecoderFactoryClassName, 0, 5},
    {kDecoderImplClassName, 5, 1},
    {kDataManagerImplClassName, 6, 2},
};

// Deletes the global reference *clazz (when set) and clears it.
void DropGlobalClass(JNIEnv* env, jclass* clazz) {
  if (*clazz != nullptr) env->DeleteGlobalRef(*clazz);
  *clazz = nullptr;
}

// Undoes a load that failed after InitCommonLib began: the natives of the
// first `registered` classes of kNativeClassRows are unbound again (the
// JVM unmaps the library after a failed load, so a native left bound would
// jump into unmapped code; unbound, a call raises UnsatisfiedLinkError),
// and every global reference taken so far is deleted. The exception that
// the failed look-up left pending is set aside for the JNI calls and then
// raised again, so that the loader still reports it.
void UndoFailedLoad(JNIEnv* env, int registered) {
  jthrowable pending = env->ExceptionOccurred();
  if (pending != nullptr) env->ExceptionClear();
  for (int i = 0; i < registered; ++i) {
    jclass clazz = env->FindClass(kNativeClassRows[i].class_name);
    if (clazz == nullptr) {
      env->ExceptionClear();
      continue;
    }
    env->UnregisterNatives(clazz);
    env->DeleteLocalRef(clazz);
  }
  DropGlobalClass(env, &g_jni_ids.candidate_type_class);
  DropGlobalClass(env, &g_jni_ids.decode_candidate_class);
  DropGlobalClass(env, &g_jni_ids.candidate_list_class);
  DropGlobalClass(env, &g_jni_ids.decode_response_class);
  ReleaseCommonLib(env);
  if (pending != nullptr) {
    env->Throw(pending);
    env->DeleteLocalRef(pending);
  }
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
  if (!jni::InitCommonLib(env)) {
    jni::UndoFailedLoad(env, 0);
    return -1;
  }

  int registered = 0;
  for (const jni::NativeClassRows& rows : jni::kNativeClassRows) {
    if (!jni::RegisterNativeMethods(env, rows.class_name,
                                    &jni::kNativeMethods[rows.first],
                                    rows.count)) {
      jni::UndoFailedLoad(env, registered);
      return -1;
    }
    ++registered;
  }

  bool found = jni::FindFields(env, jni::kNativeHandleFieldStubs, 3);
  if (found && !jni::FindFields(env, &jni::kNativeHandleFieldStubs[3], 1)) {
    // Not Android's FileDescriptor: the desktop JDK names the field "fd".
    env->ExceptionClear();
    found = jni::FindFields(env, &jni::kDesktopFileDescriptorFieldStub, 1);
  }
  if (!found || !jni::FindMethods(env, jni::kEnumNameMethodStubs, 2) ||
      !jni::FindFields(env, jni::kDecodeRequestFieldStubs, 5) ||
      !jni::FindFields(env, jni::kSourceSegmentFieldStubs, 4)) {
    jni::UndoFailedLoad(env, registered);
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
      jni::UndoFailedLoad(env, registered);
      return -1;
    }
  }
  g_jni_ids.candidate_type_class = classes[0];
  g_jni_ids.decode_candidate_class = classes[1];
  g_jni_ids.candidate_list_class = classes[2];
  g_jni_ids.decode_response_class = classes[3];

  if (!jni::FindMethods(env, jni::kResponseConstructorStubs, 4)) {
    jni::UndoFailedLoad(env, registered);
    return -1;
  }
  return JNI_VERSION_1_4;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm,
                                               void* /*reserved*/) {
  JNIEnv* env = nullptr;
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) != JNI_OK) {
    return;
  }
  jni::DropGlobalClass(env, &g_jni_ids.candidate_type_class);
  jni::DropGlobalClass(env, &g_jni_ids.decode_candidate_class);
  jni::DropGlobalClass(env, &g_jni_ids.candidate_list_class);
  jni::DropGlobalClass(env, &g_jni_ids.decode_response_class);
  jni::ReleaseCommonLib(env);
}
