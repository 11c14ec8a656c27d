// DecoderImpl.nativeDecode: reads a Java DecodeRequest into the engine's
// request record, runs the decoder of the handle, and builds a new Java
// DecodeResponse from the result.

#include <jni.h>

#include <limits>
#include <string>

#include "i18n/input/engine/t13n/android/jni_bindings.h"
#include "i18n/input/engine/t13n/android/jni_util.h"
#include "i18n/input/engine/t13n/android/t13n_natives.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_request.h"
#include "i18n/input/engine/t13n/internal/decoder/decode_response.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"

namespace i18n_input {
namespace engine {
namespace android {

namespace {

using t13n::DecodeRequest;
using t13n::DecodeResponse;
using t13n::DecoderInterface;

// Deletes a local reference when it goes out of scope.
class ScopedLocalRef {
 public:
  // Takes over a local reference that the caller has just obtained; it may be null. get() merely
  // lends it, so the borrower must not delete it or use it after this object's scope ends.
  ScopedLocalRef(JNIEnv* env, jobject object) : env_(env), object_(object) {}
  ~ScopedLocalRef() {
    // DeleteLocalRef is among the few JNI calls permitted while an exception is pending, so the
    // early returns after an ExceptionCheck may still unwind through here.
    if (object_ != nullptr) env_->DeleteLocalRef(object_);
  }
  // A copy would delete the same reference a second time.
  ScopedLocalRef(const ScopedLocalRef&) = delete;
  ScopedLocalRef& operator=(const ScopedLocalRef&) = delete;
  jobject get() const { return object_; }

 private:
  JNIEnv* const env_;
  jobject const object_;
};

// Reads the Java request into *out; false for anything missing or unknown,
// and when a Java call left an exception pending (the JNI then allows no
// further calls but a return).
bool ReadRequest(JNIEnv* env, jobject request, DecodeRequest* out) {
  const CachedJniIds& ids = g_jni_ids;
  ScopedLocalRef segments(
      env, env->GetObjectField(request, ids.request_source_segments));
  // Null is refused, but an array of length zero is accepted: the loop below is skipped and the
  // decoder gets a request without segments.
  if (segments.get() == nullptr) return false;
  const jobjectArray array = static_cast<jobjectArray>(segments.get());
  // No reserve from the array's length: the segments grow as real elements
  // are read, so a huge array of nulls costs nothing before it is refused.
  const jsize count = env->GetArrayLength(array);
  for (jsize j = 0; j < count; ++j) {
    // The element and its text are released at the end of each pass, so the number of live
    // references does not grow with the length of the array.
    ScopedLocalRef element(env, env->GetObjectArrayElement(array, j));
    if (element.get() == nullptr) return false;
    ScopedLocalRef text(
        env, env->GetObjectField(element.get(), ids.segment_current_text));
    if (text.get() == nullptr) return false;
    DecodeRequest::SourceSegment segment;
    StringFromJString(env, static_cast<jstring>(text.get()),
                      &segment.current_text);
    // Must come before the field reads below, which are not permitted with an exception pending.
    if (env->ExceptionCheck()) return false;
    segment.is_context =
        env->GetBooleanField(element.get(), ids.segment_is_context) != 0;
    segment.num_suggestions =
        env->GetIntField(element.get(), ids.segment_num_suggestions);
    segment.num_completions =
        env->GetIntField(element.get(), ids.segment_num_completions);
    out->source_segments.push_back(std::move(segment));
  }

  ScopedLocalRef accuracy(
      env, env->GetObjectField(request, ids.request_requested_accuracy));
  if (accuracy.get() == nullptr) return false;
  ScopedLocalRef accuracy_name(
      env, env->CallObjectMethod(accuracy.get(), ids.accuracy_name));
  // name() runs Java code and may throw; its result means nothing until this check has passed.
  if (env->ExceptionCheck()) return false;
  std::string name;
  StringFromJString(env, static_cast<jstring>(accuracy_name.get()), &name);
  if (env->ExceptionCheck()) return false;
  // The engine's value is found by the constant's name, not by its ordinal, so the order of the
  // Java constants does not matter here. ACCURACY_HIGH, for example, becomes 2. A name outside the
  // three rows refuses the request.
  const EnumNameEntry* row = FindEnumByName(kAccuracyNames, 3, name);
  if (row == nullptr) return false;
  out->requested_accuracy = row->value;

  ScopedLocalRef scheme(
      env, env->GetObjectField(request, ids.request_canonical_scheme_id));
  if (scheme.get() == nullptr) return false;
  StringFromJString(env, static_cast<jstring>(scheme.get()),
                    &out->canonical_scheme_id);
  if (env->ExceptionCheck()) return false;

  out->suggest_custom_token_candidates =
      env->GetBooleanField(request,
                           ids.request_suggest_custom_token_candidates) != 0;
  out->enable_user_dictionary =
      env->GetBooleanField(request, ids.request_enable_user_dictionary) != 0;
  // A Java request has no user-cache switch.
  out->enable_user_cache = false;
  return true;
}

// A new Java CandidateList for `list`, or null.
jobject MakeCandidateList(JNIEnv* env,
                          const DecodeResponse::CandidateList& list) {
  const CachedJniIds& ids = g_jni_ids;
  // jsize is a signed 32-bit type; without this bound the cast below could yield a negative or
  // shortened length.
  if (list.candidates.size() >
      static_cast<size_t>(std::numeric_limits<jsize>::max())) {
    return nullptr;
  }
  const jsize count = static_cast<jsize>(list.candidates.size());
  // The slots start out null. Each failure below gives up the whole list, so Java does not get an
  // array with gaps in it.
  ScopedLocalRef candidates(
      env, env->NewObjectArray(count, ids.decode_candidate_class, nullptr));
  if (candidates.get() == nullptr) return nullptr;
  for (jsize j = 0; j < count; ++j) {
    const DecodeResponse::Candidate& candidate =
        list.candidates[static_cast<size_t>(j)];
    // The six rows cover the types 0 to 5. A type such as 6 or -1 has no row and makes the whole
    // response null.
    const EnumNameEntry* row =
        FindEnumByValue(kCandidateTypeNames, 6, candidate.type);
    if (row == nullptr) return nullptr;
    ScopedLocalRef name(env, JStringFromString(env, row->name));
    if (name.get() == nullptr) return nullptr;
    // Builds a new enum object from the name and the value, which serves as the ordinal, instead
    // of fetching the static constant. Java code that compares it with the constant by identity
    // therefore gets false, even though name() and ordinal() agree.
    ScopedLocalRef type(
        env, env->NewObject(ids.candidate_type_class,
                            ids.candidate_type_constructor, name.get(),
                            static_cast<jint>(row->value)));
    if (type.get() == nullptr) return nullptr;
    ScopedLocalRef text(env, JStringFromString(env, candidate.text));
    if (text.get() == nullptr) return nullptr;
    // A float travels through the variable argument list as a double.
    ScopedLocalRef object(
        env, env->NewObject(ids.decode_candidate_class,
                            ids.decode_candidate_constructor, text.get(),
                            static_cast<jdouble>(candidate.score),
                            type.get()));
    if (object.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(static_cast<jobjectArray>(candidates.get()), j,
                               object.get());
    // Storing into an object array can throw, and the next pass may not start with an exception
    // pending.
    if (env->ExceptionCheck()) return nullptr;
  }
  // The result is a plain local reference that passes to the caller; the scoped ones made above
  // are released on return.
  return env->NewObject(ids.candidate_list_class,
                        ids.candidate_list_constructor, candidates.get(),
                        static_cast<jint>(list.segment_index));
}

// A new Java DecodeResponse for `response`, or null.
jobject MakeResponse(JNIEnv* env, const DecodeResponse& response) {
  const CachedJniIds& ids = g_jni_ids;
  if (response.candidate_lists.size() >
      static_cast<size_t>(std::numeric_limits<jsize>::max())) {
    return nullptr;
  }
  const jsize count = static_cast<jsize>(response.candidate_lists.size());
  ScopedLocalRef lists(
      env, env->NewObjectArray(count, ids.candidate_list_class, nullptr));
  if (lists.get() == nullptr) return nullptr;
  for (jsize i = 0; i < count; ++i) {
    // Each finished list leaves one reference, dropped at the end of the pass. At the deepest
    // point six scoped references are alive (lists, candidates, name, type, text, object),
    // whatever the size of the response.
    ScopedLocalRef list(
        env, MakeCandidateList(
                 env, response.candidate_lists[static_cast<size_t>(i)]));
    if (list.get() == nullptr) return nullptr;
    env->SetObjectArrayElement(static_cast<jobjectArray>(lists.get()), i,
                               list.get());
    if (env->ExceptionCheck()) return nullptr;
  }
  return env->NewObject(ids.decode_response_class,
                        ids.decode_response_constructor, lists.get());
}

}  // namespace

// Returns null for each failure: a missing object, a refused request, a zero handle or a response
// that cannot be built. An exception raised on the way stays pending for the Java caller.
jobject NativeDecode(JNIEnv* env, jobject thiz, jobject request) {
  if (thiz == nullptr || request == nullptr) return nullptr;
  DecodeRequest native_request;
  if (!ReadRequest(env, request, &native_request)) return nullptr;
  const DecoderInterface* decoder = PointerFromHandle<DecoderInterface>(
      GetNativeObjectPointer(env, thiz, g_jni_ids.decoder_handle));
  // Tested after the request has been read, so a malformed request is refused before the handle is
  // looked at.
  if (decoder == nullptr) return nullptr;
  DecodeResponse native_response;
  decoder->Decode(native_request, &native_response);
  // Decode reports no status. A response left without lists still becomes a Java object, holding
  // an empty array.
  return MakeResponse(env, native_response);
}

}  // namespace android
}  // namespace engine
}  // namespace i18n_input
