// The JNI utilities: id tables, handle fields, string conversions and the
// look-up of linked-in data files.

#include "i18n/input/engine/t13n/android/jni_util.h"

#include <dlfcn.h>

#include <cstdint>
#include <limits>

namespace i18n_input {
namespace engine {
namespace android {

namespace {

// Global reference to java.lang.String; null outside InitCommonLib ..
// ReleaseCommonLib.
jclass g_string_class = nullptr;
jmethodID g_string_constructor = nullptr;  // String(byte[])
jmethodID g_string_get_bytes = nullptr;    // byte[] getBytes()

}  // namespace

const MethodStub kStringMethodStubs[2] = {
    {"java/lang/String", "<init>", "([B)V", &g_string_constructor},
    {"java/lang/String", "getBytes", "()[B", &g_string_get_bytes},
};

jclass GetJClass(JNIEnv* env, const char* name) {
  jclass local = env->FindClass(name);
  if (local == nullptr) return nullptr;
  return static_cast<jclass>(env->NewGlobalRef(local));
}

bool FindFields(JNIEnv* env, const FieldStub* rows, int count) {
  for (int i = 0; i < count; ++i) {
    jclass clazz = env->FindClass(rows[i].class_name);
    if (clazz == nullptr) return false;
    jfieldID id = env->GetFieldID(clazz, rows[i].name, rows[i].signature);
    if (id == nullptr) return false;
    *rows[i].out = id;
  }
  return true;
}

bool FindMethods(JNIEnv* env, const MethodStub* rows, int count) {
  for (int i = 0; i < count; ++i) {
    jclass clazz = env->FindClass(rows[i].class_name);
    if (clazz == nullptr) return false;
    jmethodID id = env->GetMethodID(clazz, rows[i].name, rows[i].signature);
    if (id == nullptr) return false;
    *rows[i].out = id;
  }
  return true;
}

jlong GetNativeObjectPointer(JNIEnv* env, jobject object, jfieldID field) {
  return env->GetLongField(object, field);
}

jstring JStringFromString(JNIEnv* env, const std::string& text) {
  // A Java array holds at most 2^31 - 1 bytes.
  if (text.size() >
      static_cast<size_t>(std::numeric_limits<jsize>::max())) {
    return nullptr;
  }
  if (g_string_class == nullptr || g_string_constructor == nullptr) {
    return nullptr;
  }
  // With an exception pending the JNI allows no call into Java.
  if (env->ExceptionCheck()) return nullptr;
  if (env->EnsureLocalCapacity(2) < 0) return nullptr;
  const jsize length = static_cast<jsize>(text.size());
  jbyteArray bytes = env->NewByteArray(length);
  if (bytes == nullptr) return nullptr;
  env->SetByteArrayRegion(bytes, 0, length,
                          reinterpret_cast<const jbyte*>(text.data()));
  jstring result = static_cast<jstring>(
      env->NewObject(g_string_class, g_string_constructor, bytes));
  env->DeleteLocalRef(bytes);
  return result;
}

void StringFromJString(JNIEnv* env, jstring text, std::string* out) {
  if (text == nullptr || g_string_get_bytes == nullptr) return;
  // An exception left pending by an earlier call (for instance the
  // conversion of a previous argument) forbids calling getBytes(): the
  // output stays as it was and the exception stays pending.
  if (env->ExceptionCheck()) return;
  if (env->EnsureLocalCapacity(2) < 0) return;
  jbyteArray bytes = static_cast<jbyteArray>(
      env->CallObjectMethod(text, g_string_get_bytes));
  jthrowable exception = env->ExceptionOccurred();
  if (exception != nullptr) {
    // Left pending: it is thrown into Java when the native returns.
    env->DeleteLocalRef(exception);
    if (bytes != nullptr) env->DeleteLocalRef(bytes);
    return;
  }
  if (bytes == nullptr) return;
  const jsize length = env->GetArrayLength(bytes);
  out->resize(static_cast<size_t>(length));
  if (length > 0) {
    env->GetByteArrayRegion(bytes, 0, length,
                            reinterpret_cast<jbyte*>(&(*out)[0]));
  }
  env->DeleteLocalRef(bytes);
}

bool InitCommonLib(JNIEnv* env) {
  g_string_class = GetJClass(env, "java/lang/String");
  if (g_string_class == nullptr) return false;
  return FindMethods(env, kStringMethodStubs, 2);
}

void ReleaseCommonLib(JNIEnv* env) {
  if (g_string_class != nullptr) env->DeleteGlobalRef(g_string_class);
  g_string_class = nullptr;
}

const unsigned char* LoadBuiltInDataFile(const std::string& name,
                                         unsigned* size) {
  const std::string start_name = "_binary_" + name + "_start";
  const std::string end_name = "_binary_" + name + "_end";
  void* start = dlsym(RTLD_DEFAULT, start_name.c_str());
  void* end = dlsym(RTLD_DEFAULT, end_name.c_str());
  if (start == nullptr || end == nullptr) return nullptr;
  const uintptr_t begin_address = reinterpret_cast<uintptr_t>(start);
  const uintptr_t end_address = reinterpret_cast<uintptr_t>(end);
  // Reversed bounds, or a distance that an unsigned cannot hold, name no
  // file.
  if (end_address < begin_address ||
      end_address - begin_address > std::numeric_limits<unsigned>::max()) {
    return nullptr;
  }
  if (size != nullptr) {
    *size = static_cast<unsigned>(end_address - begin_address);
  }
  return static_cast<const unsigned char*>(start);
}

}  // namespace android
}  // namespace engine
}  // namespace i18n_input
