// The factory, decoder and enrolment natives of DecoderFactory and
// DataManagerImpl.

#include <jni.h>
#include <unistd.h>

#include <string>

#include "i18n/input/engine/t13n/android/jni_bindings.h"
#include "i18n/input/engine/t13n/android/jni_util.h"
#include "i18n/input/engine/t13n/android/t13n_natives.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_factory.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_options.h"
#include "i18n/input/engine/t13n/internal/models/data_manager.h"
#include "i18n/input/engine/t13n/internal/models/data_manager_interface.h"

namespace i18n_input {
namespace engine {
namespace android {

namespace {

using t13n::DataManagerInterface;
using t13n::DecoderFactory;
using t13n::DecoderInterface;
using t13n::DecoderOptions;

// The factory of `thiz` (a DecoderFactory object); null for none.
DecoderFactory* FactoryOf(JNIEnv* env, jobject thiz) {
  // Reads the handle afresh from the Java object on each call, so once the field has been set to
  // zero the factory is no longer found.
  if (thiz == nullptr) return nullptr;
  return PointerFromHandle<DecoderFactory>(GetNativeObjectPointer(
      env, thiz, g_jni_ids.decoder_factory_handle));
}

// The registry of `thiz` (a DataManagerImpl object); null for none.
DataManagerInterface* DataManagerOf(JNIEnv* env, jobject thiz) {
  if (thiz == nullptr) return nullptr;
  return PointerFromHandle<DataManagerInterface>(GetNativeObjectPointer(
      env, thiz, g_jni_ids.data_manager_handle));
}

}  // namespace

// The new factory belongs to whoever holds the returned handle, until NativeReleaseDecoderFactory
// deletes it.
jlong NativeGetDecoderFactory(JNIEnv* /*env*/, jclass /*clazz*/) {
  return HandleFromPointer(new DecoderFactory());
}

void NativeReleaseDecoderFactory(JNIEnv* env, jobject thiz) {
  if (thiz == nullptr) return;
  // The handle has to be read before it is zeroed on the next line. With the field at zero, a
  // second release finds null, and deleting null does nothing.
  delete FactoryOf(env, thiz);
  env->SetLongField(thiz, g_jni_ids.decoder_factory_handle, 0);
}

jlong NativeGetDataManager(JNIEnv* env, jobject thiz) {
  DecoderFactory* factory = FactoryOf(env, thiz);
  if (factory == nullptr) return 0;
  // The handle holds the registry as the interface the enrolment natives
  // read it back as.
  DataManagerInterface* data_manager = factory->GetDataManager();
  // The registry is lent by the factory: no native here deletes it.
  return HandleFromPointer(data_manager);
}

// Returns 0 when there is no factory, no decoding method, no row for the method's name, or an
// exception pending. Otherwise the decoder behind the handle belongs to the caller, who gives it
// back through NativeReleaseDecoder.
jlong NativeCreateDecoder(JNIEnv* env, jobject thiz, jstring language,
                          jobject decoding_method) {
  DecoderFactory* factory = FactoryOf(env, thiz);
  if (factory == nullptr || decoding_method == nullptr) return 0;
  jobject method_name = env->CallObjectMethod(
      decoding_method, g_jni_ids.decoding_method_name);
  // name() may throw, and its result must not be read in that case.
  if (env->ExceptionCheck()) return 0;
  std::string name;
  StringFromJString(env, static_cast<jstring>(method_name), &name);
  if (method_name != nullptr) env->DeleteLocalRef(method_name);
  // Matched by the constant's name, so the Java ordinal plays no part in the choice.
  const EnumNameEntry* row = FindEnumByName(kDecodingMethodNames, 4, name);
  if (row == nullptr) return 0;
  std::string language_key;
  StringFromJString(env, language, &language_key);
  // With an exception pending the result never reaches Java: make nothing.
  if (env->ExceptionCheck()) return 0;
  DecoderOptions options;
  options.decoding_method = row->value;
  return HandleFromPointer(factory->CreateDecoder(language_key, options));
}

// Takes the handle as an argument and cannot clear the caller's copy, so the caller must not use
// or release that handle again.
void NativeReleaseDecoder(JNIEnv* /*env*/, jobject /*thiz*/, jlong decoder) {
  delete PointerFromHandle<DecoderInterface>(decoder);
}

jboolean NativeEnrollDataFile(JNIEnv* env, jobject thiz, jstring language,
                              jstring model_name, jstring path) {
  DataManagerInterface* data_manager = DataManagerOf(env, thiz);
  if (data_manager == nullptr) return JNI_FALSE;
  std::string language_key, model, location;
  StringFromJString(env, language, &language_key);
  StringFromJString(env, model_name, &model);
  StringFromJString(env, path, &location);
  // One check covers the three conversions. It stands before the registry call so that nothing is
  // enrolled under a string that was not read.
  if (env->ExceptionCheck()) return JNI_FALSE;
  return data_manager->EnrollData(language_key, model, location) ? JNI_TRUE
                                                                 : JNI_FALSE;
}

jboolean NativeEnrollDataFd(JNIEnv* env, jobject thiz, jstring language,
                            jstring model_name, jobject file_descriptor,
                            jint offset, jint length) {
  DataManagerInterface* data_manager = DataManagerOf(env, thiz);
  if (data_manager == nullptr || file_descriptor == nullptr) return JNI_FALSE;
  const int descriptor =
      env->GetIntField(file_descriptor, g_jni_ids.file_descriptor);
  // A negative descriptor (a closed FileDescriptor holds -1) names nothing
  // to duplicate; the registry rejects -1 as well.
  const int duplicate = descriptor < 0 ? -1 : dup(descriptor);
  std::string language_key, model;
  StringFromJString(env, language, &language_key);
  StringFromJString(env, model_name, &model);
  bool ok = false;
  // A pending exception leaves ok false, so the duplicate is closed below without the registry
  // having seen it.
  if (!env->ExceptionCheck()) {
    ok = data_manager->EnrollDataByFileDescriptor(language_key, model,
                                                  duplicate, offset, length);
  }
  // On success the duplicate stays open and is the registry's concern; on failure it is still ours
  // and would leak if not closed. With -1 there is nothing to close.
  if (!ok && duplicate >= 0) close(duplicate);
  return ok ? JNI_TRUE : JNI_FALSE;
}

}  // namespace android
}  // namespace engine
}  // namespace i18n_input
