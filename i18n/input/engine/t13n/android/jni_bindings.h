// The bindings between the engine and its Java host: the names of the Java
// classes, the tables of fields, methods and constructors that JNI_OnLoad
// looks up once, the ids and class references it caches, the tables through
// which the three enum types cross the boundary by name, and the handle
// form in which native objects travel in Java long fields.
//
// The cached ids are process-wide, zero until JNI_OnLoad fills them; after
// a successful load the natives only read them.

#ifndef I18N_INPUT_ENGINE_T13N_ANDROID_JNI_BINDINGS_H_
#define I18N_INPUT_ENGINE_T13N_ANDROID_JNI_BINDINGS_H_

#include <jni.h>

#include <cstdint>
#include <string>

#include "i18n/input/engine/t13n/android/jni_util.h"

// The package of the engine's Java classes, slash-separated.
#define NORVEX_T13N_JAVA_PACKAGE "com/norvex/android/apps/inputmethod/libs/t13n"
// The full name of the package's class `simple_name` (a string literal,
// such as "DecodeResponse$CandidateType"), and its type signature.
#define NORVEX_T13N_CLASS(simple_name) NORVEX_T13N_JAVA_PACKAGE "/" simple_name
#define NORVEX_T13N_TYPE(simple_name) "L" NORVEX_T13N_CLASS(simple_name) ";"

namespace i18n_input {
namespace engine {
namespace android {

// Full slash-separated names of the Java classes the bridge binds to.
extern const char kDecoderFactoryClassName[];
extern const char kDecoderImplClassName[];
extern const char kDataManagerImplClassName[];
extern const char kDecodeRequestClassName[];
extern const char kSourceSegmentClassName[];
extern const char kAccuracyClassName[];
extern const char kDecodingMethodClassName[];
extern const char kDecodeResponseClassName[];
extern const char kCandidateListClassName[];
extern const char kDecodeCandidateClassName[];
extern const char kCandidateTypeClassName[];

// The ids and class references that JNI_OnLoad caches; zero until set.
struct CachedJniIds {
  // kNativeHandleFieldStubs.
  jfieldID decoder_factory_handle;  // DecoderFactory.mNativeDecoderFactory
  jfieldID decoder_handle;          // DecoderImpl.mNativeDecoder
  jfieldID data_manager_handle;     // DataManagerImpl.mNativeDataManager
  jfieldID file_descriptor;         // java.io.FileDescriptor.descriptor
  // kEnumNameMethodStubs: the name() of both enums.
  jmethodID accuracy_name;
  jmethodID decoding_method_name;
  // kDecodeRequestFieldStubs.
  jfieldID request_source_segments;
  jfieldID request_requested_accuracy;
  jfieldID request_canonical_scheme_id;
  jfieldID request_suggest_custom_token_candidates;
  jfieldID request_enable_user_dictionary;
  // kSourceSegmentFieldStubs.
  jfieldID segment_current_text;
  jfieldID segment_is_context;
  jfieldID segment_num_suggestions;
  jfieldID segment_num_completions;
  // Global references to the four response classes.
  jclass candidate_type_class;
  jclass decode_candidate_class;
  jclass candidate_list_class;
  jclass decode_response_class;
  // kResponseConstructorStubs.
  jmethodID candidate_type_constructor;
  jmethodID decode_candidate_constructor;
  jmethodID candidate_list_constructor;
  jmethodID decode_response_constructor;
};
extern CachedJniIds g_jni_ids;

extern const MethodStub kEnumNameMethodStubs[2];
extern const FieldStub kDecodeRequestFieldStubs[5];
extern const FieldStub kNativeHandleFieldStubs[4];
extern const FieldStub kSourceSegmentFieldStubs[4];
// The descriptor of java.io.FileDescriptor is "descriptor" on Android and
// "fd" on the desktop JDK; JNI_OnLoad falls back to this row when the
// first is missing.
extern const FieldStub kDesktopFileDescriptorFieldStub;
extern const MethodStub kResponseConstructorStubs[4];

// A Java enum constant's name() and the engine's value for it. In every
// table a row's value equals its position.
struct EnumNameEntry {
  const char* name;
  int value;
};
extern const EnumNameEntry kDecodingMethodNames[4];
extern const EnumNameEntry kAccuracyNames[3];
extern const EnumNameEntry kCandidateTypeNames[6];

// The row whose name equals `name` exactly (case-sensitive, whole bytes);
// null when none does.
const EnumNameEntry* FindEnumByName(const EnumNameEntry* table, int count,
                                    const std::string& name);
// The row whose value equals `value`; null when none does.
const EnumNameEntry* FindEnumByValue(const EnumNameEntry* table, int count,
                                     int value);

// Native objects travel to Java as handles in long fields; 0 means no
// object. A handle holds the object's whole address, so it reads back to
// the same pointer on any word size.
inline jlong HandleFromPointer(const void* object) {
  return static_cast<jlong>(reinterpret_cast<intptr_t>(object));
}
template <class T>
T* PointerFromHandle(jlong handle) {
  return reinterpret_cast<T*>(static_cast<intptr_t>(handle));
}

}  // namespace android
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_ANDROID_JNI_BINDINGS_H_
