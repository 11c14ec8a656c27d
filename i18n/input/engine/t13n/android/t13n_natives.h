// The eight native methods of the Java classes DecoderFactory, DecoderImpl
// and DataManagerImpl, registered by JNI_OnLoad (jni_onload.cc).
//
// Native objects travel to Java as handles (jni_bindings.h): the factory in
// DecoderFactory.mNativeDecoderFactory, its registry in
// DataManagerImpl.mNativeDataManager (valid exactly as long as the factory),
// a decoder in DecoderImpl.mNativeDecoder. Decoders must be released before
// their factory. Failures are reported only by a null, 0 or false result:
// nothing is logged and no Java exception of the natives' own is raised.
// Not thread-safe: the Java side serialises all calls that reach one
// factory, its registry and its decoders.

#ifndef I18N_INPUT_ENGINE_T13N_ANDROID_T13N_NATIVES_H_
#define I18N_INPUT_ENGINE_T13N_ANDROID_T13N_NATIVES_H_

#include <jni.h>

namespace i18n_input {
namespace engine {
namespace android {

// static long DecoderFactory.nativeGetDecoderFactory(): a new factory with
// its registry and creators; the caller owns it through the handle.
jlong NativeGetDecoderFactory(JNIEnv* env, jclass clazz);
// void DecoderFactory.nativeReleaseDecoderFactory(): deletes the factory of
// mNativeDecoderFactory (if any) and sets the field to 0.
void NativeReleaseDecoderFactory(JNIEnv* env, jobject thiz);
// long DecoderFactory.nativeGetDataManager(): the handle of the factory's
// registry; 0 without a factory.
jlong NativeGetDataManager(JNIEnv* env, jobject thiz);
// long DecoderFactory.nativeCreateDecoder(String, DecodingMethod): a new
// decoder owned by the caller through the handle; 0 without a factory, for
// a null or unknown method, or when the factory makes none.
jlong NativeCreateDecoder(JNIEnv* env, jobject thiz, jstring language,
                          jobject decoding_method);
// void DecoderFactory.nativeReleaseDecoder(long): deletes the decoder of a
// non-zero handle. DecoderImpl.mNativeDecoder is not touched.
void NativeReleaseDecoder(JNIEnv* env, jobject thiz, jlong decoder);
// DecodeResponse DecoderImpl.nativeDecode(DecodeRequest): decodes with the
// decoder of mNativeDecoder; null for a malformed request or a zero handle.
jobject NativeDecode(JNIEnv* env, jobject thiz, jobject request);
// boolean DataManagerImpl.nativeEnrollDataFile(String, String, String).
jboolean NativeEnrollDataFile(JNIEnv* env, jobject thiz, jstring language,
                              jstring model_name, jstring path);
// boolean DataManagerImpl.nativeEnrollDataFd(String, String,
// FileDescriptor, int, int): enrols a duplicate of the descriptor, which the
// registry then owns; the duplicate is closed again when enrolment fails.
jboolean NativeEnrollDataFd(JNIEnv* env, jobject thiz, jstring language,
                            jstring model_name, jobject file_descriptor,
                            jint offset, jint length);

}  // namespace android
}  // namespace engine
}  // namespace i18n_input

#endif  // I18N_INPUT_ENGINE_T13N_ANDROID_T13N_NATIVES_H_
