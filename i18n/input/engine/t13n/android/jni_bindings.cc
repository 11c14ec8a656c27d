// The binding tables of the JNI bridge and the ids they fill.

#include "i18n/input/engine/t13n/android/jni_bindings.h"

#include <cstring>
#include <string>

namespace i18n_input {
namespace engine {
namespace android {

// Ties the engine to its Java host through constant tables: class names, rows that pair a Java
// member with the slot of g_jni_ids for its id, and name/value rows for three enums. JNI_OnLoad
// hands the member rows to FindFields and FindMethods, which look each one up and store the id
// through the row's last pointer. Enum values cross by name instead, through two linear searches
// that return a pointer into the table they were given, or null.
const char kDecoderFactoryClassName[] = NORVEX_T13N_CLASS("DecoderFactory");
const char kDecoderImplClassName[] = NORVEX_T13N_CLASS("DecoderImpl");
const char kDataManagerImplClassName[] = NORVEX_T13N_CLASS("DataManagerImpl");
const char kDecodeRequestClassName[] = NORVEX_T13N_CLASS("DecodeRequest");
// JNI separates a nested class from its outer class with '$'; FindClass would not find it under a
// dot.
const char kSourceSegmentClassName[] =
    NORVEX_T13N_CLASS("DecodeRequest$SourceSegment");
const char kAccuracyClassName[] = NORVEX_T13N_CLASS("DecodeRequest$Accuracy");
const char kDecodingMethodClassName[] =
    NORVEX_T13N_CLASS("DecoderFactory$DecodingMethod");
const char kDecodeResponseClassName[] = NORVEX_T13N_CLASS("DecodeResponse");
const char kCandidateListClassName[] =
    NORVEX_T13N_CLASS("DecodeResponse$CandidateList");
const char kDecodeCandidateClassName[] =
    NORVEX_T13N_CLASS("DecodeResponse$DecodeCandidate");
const char kCandidateTypeClassName[] =
    NORVEX_T13N_CLASS("DecodeResponse$CandidateType");

// Zeroed so that undoing a load that fails early finds null class references and deletes nothing.
CachedJniIds g_jni_ids = {};

const MethodStub kEnumNameMethodStubs[2] = {
    {kAccuracyClassName, "name", "()Ljava/lang/String;",
     &g_jni_ids.accuracy_name},
    {kDecodingMethodClassName, "name", "()Ljava/lang/String;",
     &g_jni_ids.decoding_method_name},
};

// The leading "[" joins the next literal to form an array type, "[L...;". JNI_OnLoad passes the
// row count as a literal 5, so an added row also needs that call changed.
const FieldStub kDecodeRequestFieldStubs[5] = {
    {kDecodeRequestClassName, "sourceSegments",
     "[" NORVEX_T13N_TYPE("DecodeRequest$SourceSegment"),
     &g_jni_ids.request_source_segments},
    {kDecodeRequestClassName, "requestedAccuracy",
     NORVEX_T13N_TYPE("DecodeRequest$Accuracy"),
     &g_jni_ids.request_requested_accuracy},
    {kDecodeRequestClassName, "canonicalSchemeId", "Ljava/lang/String;",
     &g_jni_ids.request_canonical_scheme_id},
    {kDecodeRequestClassName, "suggestCustomTokenCandidates", "Z",
     &g_jni_ids.request_suggest_custom_token_candidates},
    {kDecodeRequestClassName, "enableUserDictionary", "Z",
     &g_jni_ids.request_enable_user_dictionary},
};

// The FileDescriptor row must stay last: JNI_OnLoad looks up the first three together and index 3
// alone, so that only a miss there leads to the fallback.
const FieldStub kNativeHandleFieldStubs[4] = {
    {kDecoderFactoryClassName, "mNativeDecoderFactory", "J",
     &g_jni_ids.decoder_factory_handle},
    {kDecoderImplClassName, "mNativeDecoder", "J", &g_jni_ids.decoder_handle},
    {kDataManagerImplClassName, "mNativeDataManager", "J",
     &g_jni_ids.data_manager_handle},
    {"java/io/FileDescriptor", "descriptor", "I", &g_jni_ids.file_descriptor},
};

// Fills the same slot as the row it replaces, so readers of the id need not know which field name
// was found.
const FieldStub kDesktopFileDescriptorFieldStub = {
    "java/io/FileDescriptor", "fd", "I", &g_jni_ids.file_descriptor};

const FieldStub kSourceSegmentFieldStubs[4] = {
    {kSourceSegmentClassName, "currentText", "Ljava/lang/String;",
     &g_jni_ids.segment_current_text},
    {kSourceSegmentClassName, "isContext", "Z",
     &g_jni_ids.segment_is_context},
    {kSourceSegmentClassName, "numSuggestions", "I",
     &g_jni_ids.segment_num_suggestions},
    {kSourceSegmentClassName, "numCompletions", "I",
     &g_jni_ids.segment_num_completions},
};

// The String and int of the first row are the name and ordinal that the Java compiler puts in
// front of an enum constructor's own parameters.
const MethodStub kResponseConstructorStubs[4] = {
    {kCandidateTypeClassName, "<init>", "(Ljava/lang/String;I)V",
     &g_jni_ids.candidate_type_constructor},
    {kDecodeCandidateClassName, "<init>",
     "(Ljava/lang/String;F" NORVEX_T13N_TYPE("DecodeResponse$CandidateType") ")V",
     &g_jni_ids.decode_candidate_constructor},
    {kCandidateListClassName, "<init>",
     "([" NORVEX_T13N_TYPE("DecodeResponse$DecodeCandidate") "I)V",
     &g_jni_ids.candidate_list_constructor},
    {kDecodeResponseClassName, "<init>",
     "([" NORVEX_T13N_TYPE("DecodeResponse$CandidateList") ")V",
     &g_jni_ids.decode_response_constructor},
};

const EnumNameEntry kDecodingMethodNames[4] = {
    {"DM_CANONICAL", 0},
    {"DM_STATISTICAL_MACHINE_LEARNING", 1},
    {"DM_STATISTICAL_RULE_BASED", 2},
    {"DM_COMPLETION", 3},
};

const EnumNameEntry kAccuracyNames[3] = {
    {"ACCURACY_DEFAULT", 0},
    {"ACCURACY_LOW", 1},
    {"ACCURACY_HIGH", 2},
};

// CANDIDATE_USERDICTIONARY (24 bytes) is a prefix of the last name (35 bytes); the length check in
// FindEnumByName keeps the two apart.
const EnumNameEntry kCandidateTypeNames[6] = {
    {"CANDIDATE_NORMAL", 0},
    {"CANDIDATE_AUTOCOMPLETION", 1},
    {"CANDIDATE_CUSTOMTOKEN", 2},
    {"CANDIDATE_USERCACHE", 3},
    {"CANDIDATE_USERDICTIONARY", 4},
    {"CANDIDATE_USERDICTIONARY_COMPLETION", 5},
};

const EnumNameEntry* FindEnumByName(const EnumNameEntry* table, int count,
                                    const std::string& name) {
  for (int i = 0; i < count; ++i) {
    // Whole-byte comparison: a name with an embedded zero byte matches
    // no row.
    if (name.size() == strlen(table[i].name) &&
        memcmp(name.data(), table[i].name, name.size()) == 0) {
      return &table[i];
    }
  }
  return nullptr;
}

// Searches rather than indexes, so a value outside the table, such as -1 or 6 for
// kCandidateTypeNames, gives null instead of a read out of bounds.
const EnumNameEntry* FindEnumByValue(const EnumNameEntry* table, int count,
                                     int value) {
  for (int i = 0; i < count; ++i) {
    if (table[i].value == value) return &table[i];
  }
  return nullptr;
}

}  // namespace android
}  // namespace engine
}  // namespace i18n_input
