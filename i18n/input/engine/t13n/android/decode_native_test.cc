// Tests of the decode native inside a real Java VM, over the Java host
// classes: the bridge is loaded by calling JNI_OnLoad directly, and a
// recording decoder stands behind the DecoderImpl handle so that the request
// as read and the response as built can both be checked.

#include <jni.h>

#include <cmath>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "i18n/input/engine/t13n/android/jni_bindings.h"
#include "i18n/input/engine/t13n/android/jni_test_vm.h"
#include "i18n/input/engine/t13n/android/t13n_natives.h"
#include "i18n/input/engine/t13n/internal/decoder/decoder_interface.h"

// The VM normally calls these two when it loads and unloads a native library. They are declared
// here so that the tests can call them by hand.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" void JNI_OnUnload(JavaVM* vm, void* reserved);

namespace i18n_input {
namespace engine {
namespace android {
namespace {

using t13n::DecodeRequest;
using t13n::DecodeResponse;

// Joins with the neighbouring string literals at compile time, giving a class name with slashes as
// FindClass wants it; with "L" before and ";" after, it forms a field signature.
#define PKG NORVEX_T13N_JAVA_PACKAGE "/"

// Remembers the last request and answers with a fixed response.
class RecordingDecoder : public t13n::DecoderInterface {
 public:
  // The interface declares Decode const, which is why the two recording fields below are mutable.
  // The request is copied because the caller's record is a local of NativeDecode and is gone once
  // that returns.
  void Decode(const DecodeRequest& request,
              DecodeResponse* response) const override {
    ++calls;
    last_request = request;
    *response = answer;
  }
  mutable int calls = 0;
  mutable DecodeRequest last_request;
  // Set by a test before the call; left alone, it is a response without lists.
  DecodeResponse answer;
};

// Loads the bridge once for the suite and gives each test its own frame of local references. The
// helpers build Java objects by reflection-like lookups through the JNI, so class, field and
// signature strings must match the Java classes exactly.
class DecodeNativeTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    JNIEnv* env = TestJniEnv();
    ASSERT_NE(env, nullptr);
    JavaVM* vm = nullptr;
    ASSERT_EQ(env->GetJavaVM(&vm), 0);
    // Fills the global g_jni_ids that NativeDecode reads, so it has to run before the first test.
    ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
  }

  void SetUp() override {
    env_ = TestJniEnv();
    // References made by a test and its helpers belong to this frame and go when TearDown pops it,
    // which is why most helpers delete nothing. 64 is the capacity asked for, so loops over big
    // responses must still clean up after themselves.
    ASSERT_EQ(env_->PushLocalFrame(64), 0);
    request_class_ = env_->FindClass(PKG "DecodeRequest");
    segment_class_ = env_->FindClass(PKG "DecodeRequest$SourceSegment");
    accuracy_class_ = env_->FindClass(PKG "DecodeRequest$Accuracy");
    impl_class_ = env_->FindClass(PKG "DecoderImpl");
    ASSERT_TRUE(request_class_ && segment_class_ && accuracy_class_ &&
                impl_class_);
  }
  void TearDown() override {
    // Each test must end without a pending exception, including those that expect null. The check
    // comes before the clear, which would hide the evidence; the clear keeps one failure from
    // spreading to the next test.
    EXPECT_FALSE(env_->ExceptionCheck());
    env_->ExceptionClear();
    // Null means that no reference is carried over into the outer frame.
    env_->PopLocalFrame(nullptr);
  }

  // The numbers are the suggestion count and then the completion count, so 5, 2 arrives as
  // num_suggestions 5 and num_completions 2. A null text stays null in the Java object, which
  // makes a malformed segment.
  jobject Segment(const char* text, bool is_context, int n, int c) {
    jmethodID init = env_->GetMethodID(segment_class_, "<init>",
                                       "(Ljava/lang/String;ZII)V");
    jstring jtext = text == nullptr ? nullptr : env_->NewStringUTF(text);
    return env_->NewObject(segment_class_, init, jtext,
                           static_cast<jboolean>(is_context), n, c);
  }
  // A null entry leaves a null slot in the array. The constructor receives the segments alone;
  // tests that set nothing else rely on the Java class supplying a usable accuracy and scheme of
  // its own.
  jobject Request(const std::vector<jobject>& segments) {
    jobjectArray array = env_->NewObjectArray(
        static_cast<jsize>(segments.size()), segment_class_, nullptr);
    for (size_t i = 0; i < segments.size(); ++i) {
      env_->SetObjectArrayElement(array, static_cast<jsize>(i), segments[i]);
    }
    jmethodID init = env_->GetMethodID(request_class_, "<init>",
                                       "([L" PKG "DecodeRequest$SourceSegment;)V");
    return env_->NewObject(request_class_, init, array);
  }
  // Enum constants are static fields of their own class, so the name is looked up as a field.
  jobject Accuracy(const char* name) {
    jfieldID field = env_->GetStaticFieldID(accuracy_class_, name,
                                            "L" PKG "DecodeRequest$Accuracy;");
    return env_->GetStaticObjectField(accuracy_class_, field);
  }
  void SetObject(jobject object, const char* name, const char* signature,
                 jobject value) {
    env_->SetObjectField(
        object, env_->GetFieldID(env_->GetObjectClass(object), name, signature),
        value);
  }
  void SetBoolean(jobject object, const char* name, bool value) {
    env_->SetBooleanField(
        object, env_->GetFieldID(env_->GetObjectClass(object), name, "Z"),
        static_cast<jboolean>(value));
  }
  // The parameter has the interface type so that the pointer is converted before it becomes a
  // number; NativeDecode turns the number back into that same type. The decoder stays with the
  // test and must outlive the calls made through the handle.
  jobject Impl(const t13n::DecoderInterface* decoder) {
    jmethodID init = env_->GetMethodID(impl_class_, "<init>", "(J)V");
    return env_->NewObject(impl_class_, init, HandleFromPointer(decoder));
  }

  // Reads a DecodeResponse into the engine's record (type from ordinal()).
  DecodeResponse Read(jobject response) {
    // Works for a non-null response; the tests that call it assert that first or have a response
    // that was checked.
    DecodeResponse out;
    jclass response_class = env_->GetObjectClass(response);
    jobjectArray lists = static_cast<jobjectArray>(env_->GetObjectField(
        response, env_->GetFieldID(response_class, "candidateLists",
                                   "[L" PKG "DecodeResponse$CandidateList;")));
    for (jsize i = 0; i < env_->GetArrayLength(lists); ++i) {
      jobject list = env_->GetObjectArrayElement(lists, i);
      jclass list_class = env_->GetObjectClass(list);
      DecodeResponse::CandidateList native_list;
      native_list.segment_index =
          env_->GetIntField(list, env_->GetFieldID(list_class, "segmentIndex", "I"));
      jobjectArray candidates = static_cast<jobjectArray>(env_->GetObjectField(
          list, env_->GetFieldID(list_class, "candidates",
                                 "[L" PKG "DecodeResponse$DecodeCandidate;")));
      for (jsize j = 0; j < env_->GetArrayLength(candidates); ++j) {
        jobject candidate = env_->GetObjectArrayElement(candidates, j);
        jclass candidate_class = env_->GetObjectClass(candidate);
        DecodeResponse::Candidate c;
        // The Java field is a float, although the constructor call in MakeCandidateList passes the
        // score as a double.
        c.score = env_->GetFloatField(
            candidate, env_->GetFieldID(candidate_class, "score", "F"));
        jstring text = static_cast<jstring>(env_->GetObjectField(
            candidate,
            env_->GetFieldID(candidate_class, "text", "Ljava/lang/String;")));
        const char* chars = env_->GetStringUTFChars(text, nullptr);
        // Copied into the string before the characters are released on the next line.
        c.text = chars;
        env_->ReleaseStringUTFChars(text, chars);
        jobject type = env_->GetObjectField(
            candidate, env_->GetFieldID(candidate_class, "type",
                                        "L" PKG "DecodeResponse$CandidateType;"));
        jclass enum_class = env_->FindClass("java/lang/Enum");
        // ordinal() is declared in java.lang.Enum, so its method ID is taken from there. It gives
        // back the number that MakeCandidateList passed to the constructor.
        c.type = env_->CallIntMethod(
            type, env_->GetMethodID(enum_class, "ordinal", "()I"));
        EXPECT_FALSE(env_->ExceptionCheck());
        native_list.candidates.push_back(c);
        // Five references are made per candidate. For the 5000 candidates of the large test that
        // would be 25000 in a frame requested for 64, so they are dropped in each pass.
        env_->DeleteLocalRef(candidate);
        env_->DeleteLocalRef(text);
        env_->DeleteLocalRef(type);
        env_->DeleteLocalRef(candidate_class);
        env_->DeleteLocalRef(enum_class);
      }
      out.candidate_lists.push_back(native_list);
      env_->DeleteLocalRef(list);
      env_->DeleteLocalRef(list_class);
      env_->DeleteLocalRef(candidates);
    }
    return out;
  }

  JNIEnv* env_ = nullptr;
  jclass request_class_ = nullptr;
  jclass segment_class_ = nullptr;
  jclass accuracy_class_ = nullptr;
  jclass impl_class_ = nullptr;
};

// Follows each request field from Java into the decoder's record. The two segments differ in text,
// flag and counts, so a swapped order or mixed-up fields would show.
TEST_F(DecodeNativeTest, RequestFieldsReachTheDecoder) {
  RecordingDecoder decoder;
  jobject request = Request({Segment("ctx", true, 1, 0),
                             Segment("namaste", false, 5, 2)});
  SetObject(request, "requestedAccuracy", "L" PKG "DecodeRequest$Accuracy;",
            Accuracy("ACCURACY_HIGH"));
  SetObject(request, "canonicalSchemeId", "Ljava/lang/String;",
            env_->NewStringUTF("scheme"));
  SetBoolean(request, "suggestCustomTokenCandidates", true);
  SetBoolean(request, "enableUserDictionary", true);
  jobject response = NativeDecode(env_, Impl(&decoder), request);
  ASSERT_NE(response, nullptr);
  ASSERT_EQ(decoder.calls, 1);
  const DecodeRequest& seen = decoder.last_request;
  ASSERT_EQ(seen.source_segments.size(), 2u);
  EXPECT_EQ(seen.source_segments[0].current_text, "ctx");
  EXPECT_TRUE(seen.source_segments[0].is_context);
  EXPECT_EQ(seen.source_segments[1].current_text, "namaste");
  EXPECT_FALSE(seen.source_segments[1].is_context);
  EXPECT_EQ(seen.source_segments[1].num_suggestions, 5);
  EXPECT_EQ(seen.source_segments[1].num_completions, 2);
  // The engine's number for ACCURACY_HIGH, reached through the name table.
  EXPECT_EQ(seen.requested_accuracy, 2);
  EXPECT_EQ(seen.canonical_scheme_id, "scheme");
  EXPECT_TRUE(seen.suggest_custom_token_candidates);
  EXPECT_TRUE(seen.enable_user_dictionary);
  // ReadRequest sets this to false itself, whatever the Java request holds.
  EXPECT_FALSE(seen.enable_user_cache);
  // The decoder's answer was left empty, and an empty response comes back as an object with no
  // lists, not as null.
  EXPECT_TRUE(Read(response).candidate_lists.empty());
}

TEST_F(DecodeNativeTest, ResponseCarriesTextsScoresTypesAndIndices) {
  RecordingDecoder decoder;
  decoder.answer.candidate_lists.resize(2);
  decoder.answer.candidate_lists[0].segment_index = 1;
  // The samples cover text beyond ASCII (two characters of three UTF-8 bytes each), a negative
  // score, a fraction with no exact binary form, and the lowest and highest valid types, 0 and 5.
  // The third number in each row is not passed to Java and is not compared below.
  decoder.answer.candidate_lists[0].candidates = {
      {"\xE0\xA4\xA8\xE0\xA4\xAE", 0.5f, 7.0f, 0},
      {"b", 1e-3f, 0.0f, 5},
      {"c", -2.25f, 0.0f, 0}};
  // This list has an index but no candidates; it must arrive as an empty list and not be dropped.
  decoder.answer.candidate_lists[1].segment_index = 3;
  jobject response =
      NativeDecode(env_, Impl(&decoder), Request({Segment("a", false, 1, 0)}));
  ASSERT_NE(response, nullptr);
  DecodeResponse read = Read(response);
  ASSERT_EQ(read.candidate_lists.size(), 2u);
  EXPECT_EQ(read.candidate_lists[0].segment_index, 1);
  EXPECT_EQ(read.candidate_lists[1].segment_index, 3);
  EXPECT_TRUE(read.candidate_lists[1].candidates.empty());
  const auto& candidates = read.candidate_lists[0].candidates;
  ASSERT_EQ(candidates.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& want = decoder.answer.candidate_lists[0].candidates[i];
    EXPECT_EQ(candidates[i].text, want.text);
    EXPECT_EQ(candidates[i].score, want.score);  // exact: float to float
    EXPECT_EQ(candidates[i].type, want.type);
  }
}

// Pins down that a candidate's type is a new object for each candidate, though it carries the name
// of a real constant. Both candidates use type 2 so that sharing between them would be noticed.
TEST_F(DecodeNativeTest, CandidateTypesAreFreshObjects) {
  RecordingDecoder decoder;
  decoder.answer.candidate_lists.resize(1);
  decoder.answer.candidate_lists[0].candidates = {{"a", 1, 0, 2}, {"b", 1, 0, 2}};
  jobject response =
      NativeDecode(env_, Impl(&decoder), Request({Segment("a", false, 2, 0)}));
  ASSERT_NE(response, nullptr);
  jclass response_class = env_->GetObjectClass(response);
  jobjectArray lists = static_cast<jobjectArray>(env_->GetObjectField(
      response, env_->GetFieldID(response_class, "candidateLists",
                                 "[L" PKG "DecodeResponse$CandidateList;")));
  jobject list = env_->GetObjectArrayElement(lists, 0);
  jobjectArray candidates = static_cast<jobjectArray>(env_->GetObjectField(
      list, env_->GetFieldID(env_->GetObjectClass(list), "candidates",
                             "[L" PKG "DecodeResponse$DecodeCandidate;")));
  jobject first = env_->GetObjectArrayElement(candidates, 0);
  jobject second = env_->GetObjectArrayElement(candidates, 1);
  jfieldID type_field = env_->GetFieldID(
      env_->GetObjectClass(first), "type", "L" PKG "DecodeResponse$CandidateType;");
  jobject first_type = env_->GetObjectField(first, type_field);
  jobject second_type = env_->GetObjectField(second, type_field);
  EXPECT_FALSE(env_->IsSameObject(first_type, second_type));
  jclass type_class = env_->FindClass(PKG "DecodeResponse$CandidateType");
  jobject constant = env_->GetStaticObjectField(
      type_class, env_->GetStaticFieldID(type_class, "CANDIDATE_CUSTOMTOKEN",
                                         "L" PKG "DecodeResponse$CandidateType;"));
  // Identity with the static constant fails as well, so Java callers have to go by name() or
  // ordinal().
  EXPECT_FALSE(env_->IsSameObject(first_type, constant));
  jmethodID name = env_->GetMethodID(env_->FindClass("java/lang/Enum"), "name",
                                     "()Ljava/lang/String;");
  jstring text = static_cast<jstring>(env_->CallObjectMethod(first_type, name));
  ASSERT_FALSE(env_->ExceptionCheck());
  const char* chars = env_->GetStringUTFChars(text, nullptr);
  EXPECT_STREQ(chars, "CANDIDATE_CUSTOMTOKEN");
  env_->ReleaseStringUTFChars(text, chars);
}

TEST_F(DecodeNativeTest, UnknownCandidateTypeGivesNull) {
  // With valid types 0 to 5, 6 is the first value past the end, -1 lies just below the start and
  // 1000 is far outside.
  for (int type : {6, -1, 1000}) {
    RecordingDecoder decoder;
    decoder.answer.candidate_lists.resize(1);
    // The valid candidate comes first, so the array already holds an element when the bad type is
    // met; the result must still be null and not a partial list.
    decoder.answer.candidate_lists[0].candidates = {{"a", 1, 0, 0},
                                                    {"b", 1, 0, type}};
    EXPECT_EQ(NativeDecode(env_, Impl(&decoder),
                           Request({Segment("a", false, 2, 0)})),
              nullptr)
        << type;
    // The decoder did run: this failure arises while its answer is being converted, not while the
    // request is read.
    EXPECT_EQ(decoder.calls, 1);
  }
}

// Each request has a single defect, so each refusal is tested apart from the others.
TEST_F(DecodeNativeTest, MalformedRequestsNeverReachTheDecoder) {
  RecordingDecoder decoder;
  jobject impl = Impl(&decoder);
  jobject no_accuracy = Request({Segment("a", false, 1, 0)});
  SetObject(no_accuracy, "requestedAccuracy", "L" PKG "DecodeRequest$Accuracy;",
            nullptr);
  jobject no_scheme = Request({Segment("a", false, 1, 0)});
  SetObject(no_scheme, "canonicalSchemeId", "Ljava/lang/String;", nullptr);
  jobject no_segments = Request({});
  SetObject(no_segments, "sourceSegments",
            "[L" PKG "DecodeRequest$SourceSegment;", nullptr);
  // In order: null accuracy, null scheme, null segment array, a null segment after a good one, a
  // segment with null text, and no request at all. The last is turned away by NativeDecode before
  // ReadRequest runs.
  const jobject kBad[] = {
      no_accuracy, no_scheme, no_segments,
      Request({Segment("a", false, 1, 0), nullptr}),
      Request({Segment(nullptr, false, 1, 0)}),
      nullptr,
  };
  for (jobject request : kBad) {
    EXPECT_EQ(NativeDecode(env_, impl, request), nullptr);
  }
  // One decoder serves the whole loop, so a single zero covers all six requests.
  EXPECT_EQ(decoder.calls, 0);
  // A zero handle: null after the request was read.
  EXPECT_EQ(NativeDecode(env_, Impl(nullptr), Request({Segment("a", false, 1, 0)})),
            nullptr);
}

// Builds 50 lists of 100 candidates. Each candidate needs four local references (name, type, text,
// object), 20000 in total, which would far exceed the test's frame if they were not released pass
// by pass.
TEST_F(DecodeNativeTest, LargeResponsesStayWithinLocalReferences) {
  RecordingDecoder decoder;
  decoder.answer.candidate_lists.resize(50);
  for (auto& list : decoder.answer.candidate_lists) {
    for (int j = 0; j < 100; ++j) {
      // The types cycle through 0 to 5, so the last candidate, x99, has type 99 % 6 = 3.
      list.candidates.push_back({"x" + std::to_string(j), 1.0f * j, 0, j % 6});
    }
  }
  jobject response =
      NativeDecode(env_, Impl(&decoder), Request({Segment("a", false, 1, 0)}));
  ASSERT_NE(response, nullptr);
  DecodeResponse read = Read(response);
  ASSERT_EQ(read.candidate_lists.size(), 50u);
  // The last element of the last list shows that the conversion ran to the end.
  EXPECT_EQ(read.candidate_lists[49].candidates[99].text, "x99");
  EXPECT_EQ(read.candidate_lists[49].candidates[99].type, 99 % 6);
}

// Runs last: unloading drops the class references, and a second load takes
// them again.
TEST_F(DecodeNativeTest, UnloadThenLoadAgain) {
  JavaVM* vm = nullptr;
  ASSERT_EQ(env_->GetJavaVM(&vm), 0);
  // Clears the shared g_jni_ids. The classes held by the fixture are its own local references and
  // do not depend on it.
  JNI_OnUnload(vm, nullptr);
  EXPECT_EQ(g_jni_ids.candidate_type_class, nullptr);
  EXPECT_EQ(g_jni_ids.decode_response_class, nullptr);
  // Also leaves the bridge loaded again, as SetUpTestSuite had it.
  ASSERT_EQ(JNI_OnLoad(vm, nullptr), JNI_VERSION_1_4);
  EXPECT_NE(g_jni_ids.decode_response_class, nullptr);
  RecordingDecoder decoder;
  // A whole call shows that the second load restored usable IDs, beyond the one class reference
  // checked above.
  EXPECT_NE(NativeDecode(env_, Impl(&decoder), Request({Segment("a", false, 1, 0)})),
            nullptr);
}

}  // namespace
}  // namespace android
}  // namespace engine
}  // namespace i18n_input
