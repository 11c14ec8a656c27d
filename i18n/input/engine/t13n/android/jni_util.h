// Small helpers the JNI bridge is built on: table-driven look-up of field
// and method ids, reading a native handle out of a Java long field, the two
// conversions between Java strings and UTF-8 byte strings, the one class
// reference those conversions need, and the look-up of a data file linked
// into the process.
//
// Strings cross the boundary as bytes: a Java String becomes the bytes of
// its getBytes() and bytes become a Java String through String(byte[]);
// both use the platform's default charset, UTF-8 on the target.
//
// The String class reference and ids are written once by InitCommonLib (at
// library load) and dropped by ReleaseCommonLib (at unload); in between any
// thread with a JNI environment may use the conversions.

#ifndef I18N_INPUT_ENGINE_T13N_ANDROID_JNI_UTIL_H_
#define I18N_INPUT_ENGINE_T13N_ANDROID_JNI_UTIL_H_

#include <jni.h>

#include <string>

namespace i18n_input {
namespace engine {
namespace android {

// One row of a field-id table: the class (slash-separated full name), the
// field's name and type signature, and the global that receives the id.
struct FieldStub {
  const char* class_name;
  const char* name;
  const char* signature;
  jfieldID* out;
};

// One row of a method-id table (constructors are named "<init>").
struct MethodStub {
  const char* class_name;
  const char* name;
  const char* signature;
  jmethodID* out;
};

// The rows that look up String(byte[]) ("<init>" "([B)V") and getBytes()
// ("()[B") of "java/lang/String" for the string conversions.
extern const MethodStub kStringMethodStubs[2];

// FindClass(name), then a global reference to it; null if either fails.
// The local reference is left to the caller's frame.
jclass GetJClass(JNIEnv* env, const char* name);

// For each of the first `count` rows in order: finds the class and the
// member and stores the id through the row's pointer. False at the first
// class or member that is missing (a Java exception is then pending); ids
// found before stay stored. True for count <= 0.
bool FindFields(JNIEnv* env, const FieldStub* rows, int count);
bool FindMethods(JNIEnv* env, const MethodStub* rows, int count);

// The value of the long field `field` of `object`.
jlong GetNativeObjectPointer(JNIEnv* env, jobject object, jfieldID field);

// A new Java String made from the bytes of `text` (embedded zero bytes
// included); null on failure or while a Java exception is pending. Needs
// InitCommonLib.
jstring JStringFromString(JNIEnv* env, const std::string& text);

// Replaces *out with the bytes of text.getBytes(). A null `text`, a Java
// exception pending on entry, or a failure (a Java exception then stays
// pending) leaves *out unchanged.
// Needs InitCommonLib.
void StringFromJString(JNIEnv* env, jstring text, std::string* out);

// Takes the global reference to java.lang.String and looks up its
// constructor String(byte[]) and getBytes(); false on failure.
bool InitCommonLib(JNIEnv* env);
// Drops the String class reference taken by InitCommonLib.
void ReleaseCommonLib(JNIEnv* env);

// The bytes of the data file `name` linked into the process, bounded by the
// symbols "_binary_<name>_start" and "_binary_<name>_end"; sets *size (when
// `size` is not null) to their distance. Null, size untouched, when either
// symbol is missing or the bounds are reversed.
const unsigned char* LoadBuiltInDataFile(const std::string& name,
                                         unsigned* size);

}  // namespace android
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_ANDROID_JNI_UTIL_H_
